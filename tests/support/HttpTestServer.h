// A real HTTP server on 127.0.0.1 (an ephemeral port) for tests and benchmarks, serving answers
// set per path: good documents, slow answers, connections reset in the middle of the body,
// error statuses, oversized bodies, the wrong content. It never listens anywhere else, and
// every wait inside it is bounded and ends early when the server stops.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace httplib
{
class Server;
}

namespace testsupport
{

struct HttpAnswer
{
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    int delayMs = 0; // wait this long before answering (bounded by the server's stop)
    // Announce the whole body but close the connection after this many bytes of it.
    std::optional<std::size_t> resetAfter;
    // A body of this many bytes ('x' repeated) instead of `body`, sent in pieces.
    std::optional<std::size_t> generatedBytes;
    std::map<std::string, std::string> headers;
};

struct HttpRequestSeen
{
    std::string method;
    std::string path;
    std::string query; // "a=1&b=2" as it came, without the '?'
    std::string body;
};

class HttpTestServer
{
  public:
    using Handler = std::function<HttpAnswer(const HttpRequestSeen&)>;

    HttpTestServer();
    ~HttpTestServer(); // stops at once, cutting short any slow answer
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    bool Running() const { return m_port > 0; }
    int Port() const { return m_port; }
    std::string Url(const std::string& path) const;

    // Answers every method on `path` (no query) with `answer`; unknown paths get a 404.
    void Set(const std::string& path, HttpAnswer answer);
    // Answers by a function of the request (runs on a server thread).
    void Handle(const std::string& path, Handler handler);

    // Requests received so far, in order.
    std::vector<HttpRequestSeen> Seen() const;
    int Count(const std::string& path) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m;
    int m_port = 0;
};

} // namespace testsupport
