// Web requests for text and bytes. Requests run on a few worker threads; their results wait in
// a queue until Pump(), called once per frame on the main thread, hands them to their
// callbacks. So callbacks always run on the main thread, inside Pump, and nothing a request
// does (connecting, waiting, reading) ever holds up a frame.
//
// Every request is bounded: a connect timeout, a total timeout, a size cap on the body and a
// cap on redirects. https:// addresses are checked against the system's certificates (peer
// and host name); a request never falls back to an unchecked connection.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eng
{

struct WebResponse
{
    bool ok = false;
    long status = 0;                 // HTTP status; 0 for file:// or when nothing came back
    std::string error;               // empty when ok
    std::string contentType;         // as the server sent it, empty when it sent none
    long retryAfterSeconds = 0;      // the server's Retry-After (seconds), 0 when none
    std::vector<std::uint8_t> bytes; // the body; also kept for HTTP error replies

    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

struct WebOptions
{
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;                   // whole request
    std::size_t maxBytes = 64u * 1024 * 1024; // a longer body fails the request
    long maxRedirects = 5;
    int workers = 2; // requests in flight at once; more wait in order
};

struct WebRequest
{
    std::string url;
    // Empty for GET; otherwise the body is sent with this method (POST, PUT).
    std::string method;
    std::string body;
    std::string contentType = "application/json";
    // Tighter limits for this request; the downloader's own limits apply when unset or larger.
    std::optional<long> timeoutMs;
    std::optional<std::size_t> maxBytes;
};

class Web
{
  public:
    using RequestId = std::uint64_t;
    using Handler = std::function<void(const WebResponse&)>;

    // The process's downloader; the app pumps it every frame.
    static Web& Get();

    explicit Web(WebOptions options = {});
    // Stops the workers, aborting transfers in progress; undelivered results are dropped.
    ~Web();
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    // Fetches http://, https:// or file:// addresses; anything else fails with an error text.
    // A response is ok when the transfer completed and the HTTP status is below 400.
    RequestId Download(std::string url, Handler onDone);
    RequestId Send(WebRequest request, Handler onDone);
    // The callback will not run; a transfer in progress is aborted.
    void Cancel(RequestId id);

    // Runs the callbacks of finished requests; returns how many ran.
    int Pump();
    // Requests not yet delivered by Pump (queued, running or finished).
    int Pending() const;

    const WebOptions& options() const { return m_options; }

  private:
    friend struct WebFetchCallbacks; // the browser's fetch (platform/web/WebFetch.cpp)
    struct Job
    {
        RequestId id;
        WebRequest request;
        Handler onDone;
    };
    struct Done
    {
        RequestId id;
        Handler onDone;
        WebResponse response;
    };

    void Worker();
    WebResponse Fetch(const WebRequest& request, RequestId id);
    bool ShouldAbort(RequestId id) const;

    WebOptions m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::deque<Done> m_done;
    RequestId m_nextId = 1;
    std::map<RequestId, bool> m_running; // id -> abort asked
    bool m_stop = false;
    std::vector<std::thread> m_threads; // started as requests come
};

} // namespace eng
