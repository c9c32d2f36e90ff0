// Web downloads of text and bytes. Requests run one after another on a worker thread; their
// results wait in a queue until Pump(), called once per frame on the main thread, hands them
// to their callbacks. So callbacks always run on the main thread, inside Pump.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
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
    std::vector<std::uint8_t> bytes; // the body; also kept for HTTP error replies

    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

struct WebOptions
{
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;                   // whole request
    std::size_t maxBytes = 64u * 1024 * 1024; // a longer body fails the request
};

class Web
{
  public:
    using RequestId = std::uint64_t;
    using Handler = std::function<void(const WebResponse&)>;

    // The process's downloader; the app pumps it every frame.
    static Web& Get();

    explicit Web(WebOptions options = {});
    // Stops the worker, aborting a transfer in progress; undelivered results are dropped.
    ~Web();
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    // Fetches http://, https:// or file:// addresses; anything else fails with an error text.
    // A response is ok when the transfer completed and the HTTP status is below 400.
    RequestId Download(std::string url, Handler onDone);
    // The callback will not run; a transfer in progress is aborted.
    void Cancel(RequestId id);

    // Runs the callbacks of finished requests; returns how many ran.
    int Pump();
    // Requests not yet delivered by Pump (queued, running or finished).
    int Pending() const;

  private:
    struct Job
    {
        RequestId id;
        std::string url;
        Handler onDone;
    };
    struct Done
    {
        RequestId id;
        Handler onDone;
        WebResponse response;
    };

    void Worker();
    WebResponse Fetch(const std::string& url);
    bool ShouldAbort() const;

    WebOptions m_options;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::deque<Done> m_done;
    RequestId m_nextId = 1;
    RequestId m_running = 0; // 0 when the worker is idle
    bool m_abortRunning = false;
    bool m_stop = false;
    std::thread m_thread; // started with the first request
};

} // namespace eng
