#include "platform/io/Web.h"

#include <curl/curl.h>

#include <cctype>
#include <string_view>

namespace eng
{
namespace
{
void InitCurlOnce()
{
    static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)rc; // a failed init shows up as an error on every request
}

struct Transfer
{
    std::vector<std::uint8_t>* body;
    std::size_t maxBytes;
    bool tooLarge = false;
    std::function<bool()> shouldAbort;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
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

Web::Web(WebOptions options) : m_options(options) { InitCurlOnce(); }

Web::~Web()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

Web::RequestId Web::Download(std::string url, Handler onDone)
{
    std::lock_guard lock(m_mutex);
    const RequestId id = m_nextId++;
    m_jobs.push_back(Job{id, std::move(url), std::move(onDone)});
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Worker(); });
    m_wake.notify_one();
    return id;
}

void Web::Cancel(RequestId id)
{
    std::lock_guard lock(m_mutex);
    if (id != 0 && id == m_running)
    {
        m_abortRunning = true;
        return;
    }
    std::erase_if(m_jobs, [id](const Job& j) { return j.id == id; });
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
        if (done.onDone)
            done.onDone(done.response);
        ++ran;
    }
    return ran;
}

int Web::Pending() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_jobs.size() + m_done.size()) + (m_running ? 1 : 0);
}

bool Web::ShouldAbort() const
{
    std::lock_guard lock(m_mutex);
    return m_stop || m_abortRunning;
}

void Web::Worker()
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = job.id;
        m_abortRunning = false;
        lock.unlock();

        WebResponse response = Fetch(job.url);

        lock.lock();
        if (!m_abortRunning && !m_stop)
            m_done.push_back(Done{job.id, std::move(job.onDone), std::move(response)});
        m_running = 0;
        m_abortRunning = false;
    }
}

WebResponse Web::Fetch(const std::string& url)
{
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
    CURL* curl = curl_easy_init();
    if (!curl)
    {
        r.error = "cannot start a web request";
        return r;
    }
    Transfer t{.body = &r.bytes, .maxBytes = m_options.maxBytes, .shouldAbort = [this] { return ShouldAbort(); }};
    char errorBuf[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, m_options.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // required on a worker thread
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tovara");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuf);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);

    if (t.tooLarge)
    {
        r.error = url + ": response larger than " + std::to_string(m_options.maxBytes) + " bytes";
        r.bytes.clear();
    }
    else if (code != CURLE_OK)
    {
        r.error = url + ": " + (errorBuf[0] ? std::string(errorBuf) : std::string(curl_easy_strerror(code)));
        r.bytes.clear();
    }
    else if (r.status >= 400)
    {
        r.error = url + ": HTTP " + std::to_string(r.status);
    }
    else
    {
        r.ok = true;
    }
    return r;
}

} // namespace eng
