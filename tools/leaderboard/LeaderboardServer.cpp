#include "tools/leaderboard/LeaderboardServer.h"

#include "platform/io/FileSystem.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

namespace tools
{
namespace
{
void Json(httplib::Response& res, int status, const nlohmann::json& body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

std::string NewToken()
{
    static std::mutex m;
    static std::mt19937_64 rng{std::random_device{}()};
    std::lock_guard lock(m);
    std::ostringstream s;
    s << std::hex << rng() << rng();
    return s.str();
}

bool IsText(const nlohmann::json& doc, const char* key)
{
    return doc.contains(key) && doc[key].is_string() && !doc[key].get<std::string>().empty();
}
} // namespace

LeaderboardServer::LeaderboardServer(LeaderboardServerOptions options)
    : m_options(std::move(options)), m_server(std::make_unique<httplib::Server>())
{
    if (!m_options.file.empty())
    {
        std::string text;
        if (eng::ReadText(m_options.file, text))
        {
            nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
            m_book.FromJson(doc.is_object() && doc.contains("book") ? doc["book"] : doc);
            if (doc.is_object() && doc.contains("players") && doc["players"].is_array())
                for (const auto& p : doc["players"])
                    if (p.is_string())
                        m_knownPlayers.insert(p.get<std::string>());
        }
    }
    Routes();
}

LeaderboardServer::~LeaderboardServer() { Stop(); }

std::string LeaderboardServer::Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void LeaderboardServer::Save()
{
    if (m_options.file.empty())
        return;
    nlohmann::json doc = {{"book", m_book.ToJson()}, {"players", m_knownPlayers}};
    (void)eng::WriteAtomic(m_options.file, doc.dump());
}

void LeaderboardServer::Pause(int ms) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!m_stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void LeaderboardServer::Routes()
{
    httplib::Server& s = *m_server;
    s.set_payload_max_length(16 * 1024);
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    // The browser build's page comes from another origin: its requests (JSON bodies, so asked
    // first with OPTIONS) are allowed from any page; the boards hold nothing private.
    s.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    s.Options(R"(/.*)",
              [](const httplib::Request&, httplib::Response& res)
              {
                  res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
                  res.set_header("Access-Control-Allow-Headers", "Content-Type");
                  res.set_header("Access-Control-Max-Age", "600");
                  res.status = 204;
              });
    s.Post("/signin",
           [this](const httplib::Request& req, httplib::Response& res)
           {
               Pause(signInDelayMs);
               const auto doc = nlohmann::json::parse(req.body, nullptr, false);
               if (!doc.is_object() || !IsText(doc, "player"))
                   return Json(res, 400, {{"error", "a sign-in needs a player"}});
               const std::string player = doc["player"].get<std::string>();
               const bool silent = doc.contains("silent") && doc["silent"].is_boolean() && doc["silent"].get<bool>();
               std::lock_guard lock(m_mutex);
               if (refuseSignIn || (silent && !m_knownPlayers.count(player)))
                   return Json(res, 403, {{"error", "sign-in refused"}});
               m_knownPlayers.insert(player);
               const std::string token = NewToken();
               m_tokens.insert(token);
               Save();
               Json(res, 200, {{"token", token}});
           });
    s.Post("/scores",
           [this](const httplib::Request& req, httplib::Response& res)
           {
               Pause(reportDelayMs);
               if (failReports)
                   return Json(res, 500, {{"error", "the board is unavailable"}});
               const auto doc = nlohmann::json::parse(req.body, nullptr, false);
               if (!doc.is_object() || !IsText(doc, "player") || !IsText(doc, "board") || !doc.contains("score") ||
                   !doc["score"].is_number_integer() || doc["score"].get<std::int64_t>() < 0)
                   return Json(res, 400, {{"error", "a report needs a player, a board and a score"}});
               std::lock_guard lock(m_mutex);
               if (!IsText(doc, "token") || !m_tokens.count(doc["token"].get<std::string>()))
                   return Json(res, 401, {{"error", "not signed in"}});
               const std::string player = doc["player"].get<std::string>();
               const std::string board = doc["board"].get<std::string>();
               const bool taken =
                   m_book.Submit(board, player, IsText(doc, "name") ? doc["name"].get<std::string>() : "",
                                 doc["score"].get<std::int64_t>(),
                                 IsText(doc, "submission") ? doc["submission"].get<std::string>() : "");
               m_reports += taken;
               if (taken)
                   Save();
               Json(res, 200, {{"best", m_book.Best(board, player).value_or(0)}, {"taken", taken}});
           });
    s.Get(R"(/boards/([^/?]+))",
          [this](const httplib::Request& req, httplib::Response& res)
          {
              if (failBoards)
                  return Json(res, 500, {{"error", "the board is unavailable"}});
              const std::string board = req.matches[1];
              const std::string player = req.has_param("player") ? req.get_param_value("player") : "";
              std::lock_guard lock(m_mutex);
              Json(res, 200, eng::LeaderboardBook::ViewToJson(m_book.View(board, player)));
          });
}

bool LeaderboardServer::Start()
{
    m_port = m_options.port > 0 ? (m_server->bind_to_port("127.0.0.1", m_options.port) ? m_options.port : -1)
                                : m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        return false;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_server->is_running();
}

bool LeaderboardServer::Run()
{
    m_port = m_options.port > 0 ? (m_server->bind_to_port("127.0.0.1", m_options.port) ? m_options.port : -1)
                                : m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        return false;
    return m_server->listen_after_bind();
}

void LeaderboardServer::Stop()
{
    m_stopping = true;
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

int LeaderboardServer::ReportsTaken() const
{
    std::lock_guard lock(m_mutex);
    return m_reports;
}

eng::LeaderboardBook LeaderboardServer::Book() const
{
    std::lock_guard lock(m_mutex);
    return m_book;
}

} // namespace tools
