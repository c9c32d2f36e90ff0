// Web requests for text and bytes. Requests run on worker threads; their results wait in a
// queue until Pump(), called once per frame on the main thread, hands them to their callbacks.
// So callbacks always run on the main thread, inside Pump, and nothing a request does
// (connecting, waiting, reading) ever holds up a frame.
//
// Each service's requests wait in a line of their own (WebRequest::queue), served by threads of
// their own, so a host that hangs holds up only its own service. A request may be asked again
// after a failure that another try could mend (a lost connection, a timeout, a server error),
// later each time with a random share of the wait (back-off with jitter); an answer that cannot
// change (a 404, a 413, a body over the cap, a file address) is never asked again.
//
// Every request is bounded: a connect timeout, a total timeout, a size cap on the body and a
// cap on redirects. https:// addresses are checked against the system's certificates (peer
// and host name); a request never falls back to an unchecked connection.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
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
    // Whether asking again could give another answer: a failed connection, a timeout, a body
    // cut short, 408 or a server error (500, 502, 503, 504). Not for an answer the server meant
    // (404, 413, 429 ...), a body over the cap, a file address or an address refused outright.
    bool mayChange = false;
    int attempts = 0; // requests made for this answer (retries included)

    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

struct WebOptions
{
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;                   // whole request
    std::size_t maxBytes = 64u * 1024 * 1024; // a longer body fails the request
    long maxRedirects = 5;
    int workers = 2; // requests of one queue in flight at once; more wait in order
};

// How often and how patiently a failed request is asked again (only when the answer may change).
struct WebRetry
{
    int attempts = 1;        // requests in all, at most
    long firstDelayMs = 500; // before the second request; doubling after each further failure
    long maxDelayMs = 8000;  // the longest wait between two requests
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
    // The line this request waits in: one per service ("remote-config", "leaderboard" ...).
    // Empty: the address's scheme, host and port.
    std::string queue;
    WebRetry retry;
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

    // The queue a request waits in (its own, else its address's host).
    static std::string QueueOf(const WebRequest& request);

  private:
    using Clock = std::chrono::steady_clock;
    friend struct WebFetchCallbacks; // the browser's fetch (platform/web/WebFetch.cpp)
    struct Job
    {
        RequestId id;
        WebRequest request;
        Handler onDone;
        int attempt = 1;
        Clock::time_point notBefore{}; // a retry waits until then
    };
    struct Done
    {
        RequestId id;
        Handler onDone;
        WebResponse response;
    };
    struct Queue
    {
        std::deque<Job> jobs;
        int threads = 0;
        int running = 0;
    };

    void Worker(std::string queue);
    WebResponse Fetch(const WebRequest& request, RequestId id);
    bool ShouldAbort(RequestId id) const;
    long RetryDelayMs(const WebRetry& retry, int failedAttempt); // under m_mutex

    WebOptions m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<std::string, Queue> m_queues;
    std::deque<Done> m_done;
    RequestId m_nextId = 1;
    std::map<RequestId, bool> m_running; // id -> abort asked
    bool m_stop = false;
    std::mt19937 m_jitter{std::random_device{}()};
    std::vector<std::thread> m_threads; // started as requests come, per queue
};

} // namespace eng
