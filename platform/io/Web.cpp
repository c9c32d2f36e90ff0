/*
 * Runs web requests on background threads and gives the results back on the thread that calls
 * Pump. Send puts a job in its queue and starts a Worker if one is needed; the Worker takes a job
 * that is due, calls Fetch without the lock, then either queues the job again or moves its result
 * to m_done for Pump. Until it is delivered or dropped, a request sits in one of q.jobs, m_running
 * and m_done and changes place under m_mutex, which is how Cancel and Pending can account for it.
 */
#include "platform/io/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace eng
{
namespace
{
void InitCurlOnce()
{
    // Initialising a static runs once even when several threads arrive together, so any number of
    // Web objects can be made.
    static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)rc; // a failed init shows up as an error on every request
}

// What the curl callbacks need from one Fetch. It points at that call's response body without
// owning it, so it must not outlive the call.
struct Transfer
{
    std::vector<std::uint8_t>* body;
    std::size_t maxBytes;
    bool tooLarge = false;
    std::function<bool()> shouldAbort;
};

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Tested before anything is stored, so the body never grows past the cap: with a cap of 10 and
    // 8 bytes held, a block of 3 is refused whole. The flag lets Fetch tell this from other write
    // errors.
    if (t->body->size() + n > t->maxBytes)
    {
        t->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    t->body->insert(t->body->end(), data, data + n);
    return n;
}

bool HasAllowedScheme(std::string_view url)
{
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos)
        return false;
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "file";
}

// Failures another try may not meet: the connection, not the answer, went wrong.
bool TransferMayMend(CURLcode code)
{
    // Codes not listed count as final, for instance a certificate that fails its check or a
    // transfer stopped by OnProgress.
    switch (code)
    {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return true;
    default:
        return false;
    }
}

// A result other than 0 makes curl abandon the transfer. The check goes through ShouldAbort, which
// locks m_mutex, so Fetch must run with that mutex free.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->shouldAbort() ? 1 : 0;
}
} // namespace

Web& Web::Get()
{
    static Web web;
    return web;
}

Web::Web(WebOptions options) : m_options(options)
{
    // With no workers allowed, Send would never start a thread and requests would wait forever.
    if (m_options.workers < 1)
        m_options.workers = 1;
    InitCurlOnce();
}

// The lock is released before joining because each Worker needs it to wake up and see m_stop.
// Setting the flag under the lock keeps a Worker from missing the signal between its check and its
// wait.
Web::~Web()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        if (t.joinable())
            t.join();
}

Web::RequestId Web::Download(std::string url, Handler onDone)
{
    return Send(WebRequest{.url = std::move(url)}, std::move(onDone));
}

std::string Web::QueueOf(const WebRequest& request)
{
    // The prefixes "service " and "host " keep a named queue apart from an address that happens to
    // have the same text.
    if (!request.queue.empty())
        return "service " + request.queue;
    // scheme://host:port, in lower case
    const std::string& url = request.url;
    const std::size_t colon = url.find("://");
    // Searching from colon + 3 steps over the slashes of "://", so the first match ends the host
    // part. An address without "://" gets the bare key "host ", shared by all such addresses, and
    // Fetch later refuses it.
    std::size_t end = colon == std::string::npos ? 0 : url.find_first_of("/?#", colon + 3);
    if (end == std::string::npos)
        end = url.size();
    std::string host = "host " + url.substr(0, end);
    for (char& c : host)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

Web::RequestId Web::Send(WebRequest request, Handler onDone)
{
    std::lock_guard lock(m_mutex);
    const RequestId id = m_nextId++;
    std::string name = QueueOf(request);
    Queue& q = m_queues[name];
    q.jobs.push_back(Job{id, std::move(request), std::move(onDone)});
    // Running jobs and waiting ones, the new one included. With two workers allowed, a first
    // request starts a thread and a second starts another only if the first is still unfinished; a
    // third waits. Threads stay until shutdown, so q.threads never goes down.
    const std::size_t busy = static_cast<std::size_t>(q.running) + q.jobs.size();
    if (q.threads < m_options.workers && busy > static_cast<std::size_t>(q.threads))
    {
        ++q.threads;
        m_threads.emplace_back([this, name = std::move(name)] { Worker(name); });
    }
    m_wake.notify_all(); // the threads of every queue wait on the one signal
    return id;
}

// A running request is only flagged: OnProgress sees the flag and stops curl, and Worker checks it
// again after Fetch, so even a transfer that has just completed is dropped. Otherwise the request
// is removed from the waiting jobs, retries included, or from the finished results. An unknown id
// changes nothing.
void Web::Cancel(RequestId id)
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_running.find(id); it != m_running.end())
    {
        it->second = true;
        return;
    }
    for (auto& [name, q] : m_queues)
        std::erase_if(q.jobs, [id](const Job& j) { return j.id == id; });
    std::erase_if(m_done, [id](const Done& d) { return d.id == id; });
}

int Web::Pump()
{
    // Only what has finished by now; requests made by the callbacks wait for the next Pump.
    std::size_t budget;
    {
        std::lock_guard lock(m_mutex);
        budget = m_done.size();
    }
    int ran = 0;
    for (; budget > 0; --budget)
    {
        Done done;
        {
            std::lock_guard lock(m_mutex);
            if (m_done.empty())
                break; // a callback cancelled the rest
            done = std::move(m_done.front());
            m_done.pop_front();
        }
        // Called without the lock, so a callback may itself use Send, Cancel or Pending.
        if (done.onDone)
            done.onDone(done.response);
        ++ran;
    }
    return ran;
}

// A cancelled transfer still counts until its Worker has come back from Fetch, while a request
// whose callback is running no longer does.
int Web::Pending() const
{
    std::lock_guard lock(m_mutex);
    std::size_t waiting = 0;
    for (const auto& [name, q] : m_queues)
        waiting += q.jobs.size();
    return static_cast<int>(waiting + m_done.size() + m_running.size());
}

long Web::RetryDelayMs(const WebRetry& retry, int failedAttempt)
{
    // Negative settings become 0, which also keeps the bounds of clamp in order. With the defaults
    // of 500 and 8000 ms, the delay is 500 after the first failure, 2000 after the third and 8000
    // from the fifth on.
    const long cap = std::max(retry.maxDelayMs, 0L);
    long delay = std::clamp(retry.firstDelayMs, 0L, cap);
    for (int i = 1; i < failedAttempt && delay < cap; ++i)
        delay = std::min(cap, delay * 2);
    // Somewhere in the later half, so many games failing together do not come back together.
    return std::uniform_int_distribution<long>(delay / 2, delay)(m_jitter);
}

bool Web::ShouldAbort(RequestId id) const
{
    std::lock_guard lock(m_mutex);
    if (m_stop)
        return true;
    auto it = m_running.find(id);
    return it != m_running.end() && it->second;
}

void Web::Worker(std::string name)
{
    // The lock is held through the whole loop except while waiting and during Fetch.
    std::unique_lock lock(m_mutex);
    Queue& q = m_queues[name]; // queues are never removed, so this stays valid
    for (;;)
    {
        if (m_stop)
            return;
        // The first request whose time has come; a retry waits out its delay.
        const Clock::time_point now = Clock::now();
        // Taking the first job that is due, not simply the front one, lets new requests pass a
        // retry that is still waiting.
        auto ready = std::find_if(q.jobs.begin(), q.jobs.end(), [now](const Job& j) { return j.notBefore <= now; });
        if (ready == q.jobs.end())
        {
            if (q.jobs.empty())
                m_wake.wait(lock);
            else
            {
                const auto next = std::min_element(
                    q.jobs.begin(), q.jobs.end(), [](const Job& a, const Job& b) { return a.notBefore < b.notBefore; });
                m_wake.wait_until(lock, next->notBefore);
            }
            // The wait gave up the lock, so the jobs may have changed and m_stop may be set;
            // everything is looked up afresh.
            continue;
        }
        Job job = std::move(*ready);
        q.jobs.erase(ready);
        // Entered under the same lock that took the job off the queue, so Cancel cannot miss it in
        // between.
        m_running[job.id] = false;
        ++q.running;
        lock.unlock();

        WebResponse response = Fetch(job.request, job.id);
        response.attempts = job.attempt;

        lock.lock();
        --q.running;
        const bool aborted = m_running[job.id];
        m_running.erase(job.id);
        // The result is dropped without a callback. When stopping, the check at the top of the
        // loop then ends the thread.
        if (aborted || m_stop)
            continue;
        // With attempts set to 3, failures of attempts 1 and 2 queue the job again and a failure
        // of attempt 3 is delivered. The responses of earlier attempts are discarded, so the
        // callback sees only the last.
        if (!response.ok && response.mayChange && job.attempt < job.request.retry.attempts)
        {
            job.notBefore = Clock::now() + std::chrono::milliseconds(RetryDelayMs(job.request.retry, job.attempt));
            ++job.attempt;
            q.jobs.push_back(std::move(job));
            m_wake.notify_all();
            continue;
        }
        m_done.push_back(Done{job.id, std::move(job.onDone), std::move(response)});
    }
}

WebResponse Web::Fetch(const WebRequest& request, RequestId id)
{
    const std::string& url = request.url;
    // Starts with ok and mayChange false, so the early returns below are failures that Worker does
    // not retry.
    WebResponse r;
    if (url.empty())
    {
        r.error = "no address given";
        return r;
    }
    if (!HasAllowedScheme(url))
    {
        // Said here rather than left to curl, which would guess http:// and look the name up.
        r.error = url + ": not an http://, https:// or file:// address";
        return r;
    }
    const bool sendsBody = !request.method.empty() && Upper(request.method) != "GET";
    if (sendsBody && url.rfind("file:", 0) == 0)
    {
        r.error = url + ": cannot send to a file address";
        return r;
    }
    CURL* curl = curl_easy_init();
    if (!curl)
    {
        r.error = "cannot start a web request";
        return r;
    }
    // Taking the smaller value means a request can tighten the downloader's limits but not loosen
    // them.
    const std::size_t maxBytes = std::min(request.maxBytes.value_or(m_options.maxBytes), m_options.maxBytes);
    const long timeoutMs = std::min(request.timeoutMs.value_or(m_options.timeoutMs), m_options.timeoutMs);
    Transfer t{.body = &r.bytes, .maxBytes = maxBytes, .shouldAbort = [this, id] { return ShouldAbort(id); }};
    char errorBuf[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // File addresses are left out here, so a web server cannot redirect a request to a local file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, m_options.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, m_options.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // required on a worker thread
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tovara");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // curl leaves progress reports off by default; without this OnProgress would not run and a
    // transfer could not be cancelled.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuf);
    if (sendsBody)
    {
        // curl keeps a pointer to this list and does not copy it, so it is freed only after the
        // handle has been cleaned up.
        headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, Upper(request.method).c_str());
        // The size must be set before the body is copied: it tells curl how many bytes to take, so
        // a body containing zero bytes is sent whole.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    char* type = nullptr;
    // The text belongs to the curl handle, so it is copied before the cleanup below.
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        r.contentType = type;
    curl_off_t retry = 0;
    if (curl_easy_getinfo(curl, CURLINFO_RETRY_AFTER, &retry) == CURLE_OK && retry > 0)
        r.retryAfterSeconds = static_cast<long>(std::min<curl_off_t>(retry, 7 * 24 * 3600));
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);

    // Tested first, since curl reports a refused block only as a general write error. The partial
    // body is cleared.
    if (t.tooLarge)
    {
        r.error = url + ": response larger than " + std::to_string(maxBytes) + " bytes";
        r.bytes.clear();
    }
    else if (code != CURLE_OK)
    {
        r.error = url + ": " + (errorBuf[0] ? std::string(errorBuf) : std::string(curl_easy_strerror(code)));
        r.bytes.clear();
        r.mayChange = url.rfind("file:", 0) != 0 && TransferMayMend(code);
    }
    else if (r.status >= 400)
    {
        r.error = url + ": HTTP " + std::to_string(r.status);
        r.mayChange = r.status == 408 || r.status == 500 || r.status == 502 || r.status == 503 || r.status == 504;
    }
    else if (r.status >= 300)
    {
        r.error = url + ": redirected more than " + std::to_string(m_options.maxRedirects) + " times";
    }
    else
    {
        r.ok = true;
    }
    return r;
}

} // namespace eng
