/*
 * Runs an httplib server on a thread of its own and answers from a table that tests may change
 * while it runs. One function, Serve, takes GET, POST, PUT and DELETE on any path: it records the
 * request, looks up the handler by path, then sends the answer whole or piece by piece. The test's
 * thread and the server's threads share the table and the record under one mutex, while an atomic
 * flag tells waits and streamed bodies to end.
 */
#include "support/HttpTestServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace testsupport
{

struct HttpTestServer::Impl
{
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::map<std::string, Handler> handlers;
    std::vector<HttpRequestSeen> seen;

    // Sleeps up to `ms`, waking early when the server stops.
    void Delay(int ms) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    void Serve(const httplib::Request& req, httplib::Response& res)
    {
        HttpRequestSeen r{req.method, req.path, {}, req.body};
        // The query is cut from the raw target, so it stays undecoded: "/a?x=%20" gives "x=%20".
        if (const std::size_t q = req.target.find('?'); q != std::string::npos)
            r.query = req.target.substr(q + 1);
        Handler handler;
        {
            // The lock covers only recording and copying the handler. Holding it during the call
            // would deadlock a handler that uses Set or Seen, and a slow answer would block other
            // requests. A request is counted before its answer is sent.
            std::lock_guard lock(mutex);
            seen.push_back(r);
            if (auto it = handlers.find(req.path); it != handlers.end())
                handler = it->second;
        }
        HttpAnswer a =
            handler ? handler(r) : HttpAnswer{.status = 404, .body = "no such page", .contentType = "text/plain"};
        if (a.delayMs > 0)
            Delay(a.delayMs);
        res.status = a.status;
        for (const auto& [k, v] : a.headers)
            res.set_header(k, v);
        if (!a.resetAfter && !a.generatedBytes)
        {
            res.set_content(a.body, a.contentType);
            return;
        }
        // The provider below runs after Serve has returned and `a` is gone, so it shares ownership
        // of the body.
        auto body = std::make_shared<std::string>(a.generatedBytes ? std::string() : a.body);
        const std::size_t total = a.generatedBytes ? *a.generatedBytes : body->size();
        // With a 10-byte body and resetAfter 4, the header announces 10, four bytes go out, and
        // the call at offset 4 returns false.
        const std::size_t cut = a.resetAfter ? std::min(*a.resetAfter, total) : total;
        const bool generated = a.generatedBytes.has_value();
        res.set_content_provider(
            total, a.contentType,
            [this, body, cut, generated](std::size_t offset, std::size_t length, httplib::DataSink& sink)
            {
                if (stopping || offset >= cut)
                    return false; // closes the connection mid-body
                const std::size_t n = std::min({length, cut - offset, std::size_t{64 * 1024}});
                if (generated)
                {
                    const std::string chunk(n, 'x');
                    return sink.write(chunk.data(), n);
                }
                return sink.write(body->data() + offset, n);
            });
    }
};

HttpTestServer::HttpTestServer() : m(std::make_unique<Impl>())
{
    auto serve = [this](const httplib::Request& req, httplib::Response& res) { m->Serve(req, res); };
    m->server.Get(".*", serve);
    m->server.Post(".*", serve);
    m->server.Put(".*", serve);
    m->server.Delete(".*", serve);
    m->server.set_keep_alive_max_count(1);
    m->server.set_read_timeout(5, 0);
    m->server.set_write_timeout(5, 0);
    // Binding before the thread starts makes the port known here. On failure m_port stays 0, so
    // Running() is false and there is no thread to join.
    const int port = m->server.bind_to_any_port("127.0.0.1");
    if (port <= 0)
        return;
    m->thread = std::thread([this] { m->server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m->server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (m->server.is_running())
        m_port = port;
}

HttpTestServer::~HttpTestServer()
{
    // The flag goes up before the join, which would otherwise wait out the full delay of a slow
    // answer.
    m->stopping = true;
    m->server.stop();
    if (m->thread.joinable())
        m->thread.join();
}

std::string HttpTestServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void HttpTestServer::Set(const std::string& path, HttpAnswer answer)
{
    Handle(path, [answer](const HttpRequestSeen&) { return answer; });
}

void HttpTestServer::Handle(const std::string& path, Handler handler)
{
    std::lock_guard lock(m->mutex);
    m->handlers[path] = std::move(handler);
}

std::vector<HttpRequestSeen> HttpTestServer::Seen() const
{
    std::lock_guard lock(m->mutex);
    return m->seen;
}

int HttpTestServer::Count(const std::string& path) const
{
    std::lock_guard lock(m->mutex);
    int n = 0;
    // Paths are compared without their query, so "/a?x=1" counts towards "/a".
    for (const HttpRequestSeen& r : m->seen)
        n += r.path == path;
    return n;
}

} // namespace testsupport
