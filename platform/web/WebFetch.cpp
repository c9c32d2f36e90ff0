// Web requests in a browser: the page's own fetch (emscripten's fetch API) in place of libcurl on
// worker threads. A browser runs requests beside the page by itself, so there are no threads;
// a finished request waits in the queue until Pump hands it to its callback on the game's frame,
// exactly as on the desktop. The browser applies its own rules on top: https certificates,
// cross-origin requests only where the server allows them (CORS), no file:// addresses.
#include "platform/io/Web.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace eng
{
namespace
{

// One request in flight: what the browser's callbacks need to answer it.
struct InFlight
{
    Web* web = nullptr;
    Web::RequestId id = 0;
    Web::Handler onDone;
    std::size_t maxBytes = 0;
    std::string method;
    std::string body;
    std::string contentType;
    std::vector<const char*> headers;
    emscripten_fetch_t* fetch = nullptr;
};

std::map<Web::RequestId, InFlight*>& Flights()
{
    static std::map<Web::RequestId, InFlight*> flights;
    return flights;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One header's value from the raw "Name: value\r\n" block, empty when absent.
std::string HeaderValue(const std::string& raw, std::string_view name)
{
    const std::string lower = Lower(raw);
    const std::string key = Lower(std::string(name)) + ":";
    std::size_t at = 0;
    while ((at = lower.find(key, at)) != std::string::npos)
    {
        if (at == 0 || lower[at - 1] == '\n')
        {
            std::size_t start = at + key.size();
            std::size_t end = raw.find_first_of("\r\n", start);
            std::string v = raw.substr(start, end == std::string::npos ? std::string::npos : end - start);
            v.erase(0, v.find_first_not_of(" \t"));
            v.erase(v.find_last_not_of(" \t") + 1);
            return v;
        }
        ++at;
    }
    return {};
}

} // namespace

// The browser's callbacks reach the downloader through these.
struct WebFetchCallbacks
{
    static void Finish(emscripten_fetch_t* fetch, bool transferred)
    {
        auto* f = static_cast<InFlight*>(fetch->userData);
        WebResponse r;
        r.status = fetch->status;
        if (transferred)
        {
            std::string raw;
            if (const std::size_t n = emscripten_fetch_get_response_headers_length(fetch); n > 0)
            {
                raw.resize(n + 1);
                emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
                raw.resize(std::strlen(raw.c_str()));
            }
            r.contentType = HeaderValue(raw, "content-type");
            if (const std::string retry = HeaderValue(raw, "retry-after");
                !retry.empty() && std::all_of(retry.begin(), retry.end(), ::isdigit))
                r.retryAfterSeconds = std::min(std::stol(retry.substr(0, 9)), 7L * 24 * 3600);
            if (static_cast<std::size_t>(fetch->numBytes) > f->maxBytes)
                r.error =
                    std::string(fetch->url) + ": the answer is larger than " + std::to_string(f->maxBytes) + " bytes";
            else
                r.bytes.assign(fetch->data, fetch->data + fetch->numBytes);
            if (r.error.empty() && r.status >= 400)
                r.error = std::string(fetch->url) + ": HTTP " + std::to_string(r.status);
            r.ok = r.error.empty();
        }
        else
            r.error = std::string(fetch->url) +
                      (fetch->status == 0 ? ": no answer (offline, refused, timed out, or not allowed across origins)"
                                          : ": HTTP " + std::to_string(fetch->status));
        Web* web = f->web;
        {
            std::lock_guard lock(web->m_mutex);
            web->m_running.erase(f->id);
            web->m_done.push_back(Web::Done{f->id, std::move(f->onDone), std::move(r)});
        }
        Flights().erase(f->id);
        emscripten_fetch_close(fetch);
        delete f;
    }
    static void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, true); }
    static void OnError(emscripten_fetch_t* fetch)
    {
        // An HTTP error reply still has its status and body; no reply at all has status 0.
        Finish(fetch, fetch->status >= 400);
    }
};

Web& Web::Get()
{
    static Web web;
    return web;
}

Web::Web(WebOptions options) : m_options(options) {}

Web::~Web()
{
    for (auto it = Flights().begin(); it != Flights().end();)
    {
        InFlight* f = it->second;
        if (f->web != this)
        {
            ++it;
            continue;
        }
        it = Flights().erase(it);
        emscripten_fetch_close(f->fetch); // aborts it; its callbacks do not run
        delete f;
    }
}

Web::RequestId Web::Download(std::string url, Handler onDone)
{
    return Send(WebRequest{.url = std::move(url)}, std::move(onDone));
}

Web::RequestId Web::Send(WebRequest request, Handler onDone)
{
    const RequestId id = m_nextId++;
    const std::string scheme = Lower(request.url.substr(0, request.url.find("://")));
    std::string refusal;
    if (request.url.empty())
        refusal = "no address given";
    else if (request.url.find("://") == std::string::npos || (scheme != "http" && scheme != "https"))
        refusal = request.url + (scheme == "file" ? ": file addresses cannot be fetched in a browser"
                                                  : ": not an http:// or https:// address");
    if (!refusal.empty())
    {
        WebResponse r;
        r.error = refusal;
        m_done.push_back(Done{id, std::move(onDone), std::move(r)});
        return id;
    }
    auto* f = new InFlight;
    f->web = this;
    f->id = id;
    f->onDone = std::move(onDone);
    f->maxBytes = std::min(m_options.maxBytes, request.maxBytes.value_or(m_options.maxBytes));
    const long timeoutMs = std::min(m_options.timeoutMs, request.timeoutMs.value_or(m_options.timeoutMs));
    f->method = request.method.empty() ? std::string("GET") : Upper(request.method);
    f->body = std::move(request.body);
    f->contentType = request.contentType;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::snprintf(attr.requestMethod, sizeof attr.requestMethod, "%s", f->method.c_str());
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, timeoutMs));
    attr.userData = f;
    attr.onsuccess = &WebFetchCallbacks::OnSuccess;
    attr.onerror = &WebFetchCallbacks::OnError;
    if (f->method != "GET")
    {
        f->headers = {"Content-Type", f->contentType.c_str(), nullptr};
        attr.requestHeaders = f->headers.data();
        attr.requestData = f->body.data();
        attr.requestDataSize = f->body.size();
    }
    m_running[id] = false;
    Flights()[id] = f;
    f->fetch = emscripten_fetch(&attr, request.url.c_str());
    return id;
}

void Web::Cancel(RequestId id)
{
    if (auto it = Flights().find(id); it != Flights().end())
    {
        InFlight* f = it->second;
        Flights().erase(it);
        m_running.erase(id);
        emscripten_fetch_close(f->fetch); // aborts the transfer; no callback comes
        delete f;
    }
    std::erase_if(m_done, [id](const Done& d) { return d.id == id; });
}

int Web::Pump()
{
    // Only what has finished by now; requests made by the callbacks wait for the next Pump.
    std::size_t budget = m_done.size();
    int ran = 0;
    for (; budget > 0 && !m_done.empty(); --budget)
    {
        Done done = std::move(m_done.front());
        m_done.pop_front();
        if (done.onDone)
            done.onDone(done.response);
        ++ran;
    }
    return ran;
}

int Web::Pending() const { return static_cast<int>(m_done.size() + m_running.size()); }

} // namespace eng
