#include "platform/online/GamesClient.h"

#include "platform/core/MainThreadQueue.h"
#include "platform/core/OutsideJson.h"
#include "platform/core/Random.h"
#include "platform/io/FileSystem.h"
#include "platform/io/IoLog.h"
#include "platform/io/Settings.h"
#include "platform/io/Web.h"

#include <openssl/rand.h>

#include <cctype>

namespace eng
{
namespace
{
std::string RandomHex(int bytes)
{
    std::vector<unsigned char> b(static_cast<std::size_t>(bytes));
    if (RAND_bytes(b.data(), bytes) != 1)
        for (auto& c : b)
            c = static_cast<unsigned char>(Random::Range(0, 256));
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned char c : b)
    {
        s += hex[c >> 4];
        s += hex[c & 15];
    }
    return s;
}

std::string PercentEncode(const std::string& s)
{
    std::string out;
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : s)
    {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

void Later(std::function<void()> f) { MainThreadQueue::Get().Post(std::move(f)); }
} // namespace

GamesClient& GamesClient::Get()
{
    static GamesClient client(Web::Get());
    return client;
}

GamesClient::GamesClient(Web& web, GamesClientOptions options) : m_web(web), m_options(options) {}

std::string GamesClient::PlayerId() const
{
    Settings& s = Settings::Get();
    std::string id = s.GetString(PLAYER_SETTING);
    if (id.empty())
    {
        id = RandomHex(8);
        s.SetString(PLAYER_SETTING, id);
    }
    return id;
}

std::string GamesClient::PlayerName() const
{
    std::string name = Settings::Get().GetString(NAME_SETTING);
    return name.empty() ? "Player " + PlayerId().substr(0, 4) : name;
}

std::string GamesClient::Base() const
{
    std::string url = Settings::Get().GetString(URL_SETTING);
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

bool GamesClient::Remote() const { return !Base().empty(); }

void GamesClient::SignIn(bool silent, std::function<void(bool)> done)
{
    const std::uint64_t generation = ++m_generation;
    auto finish = [this, generation, done = std::move(done)](bool ok, std::string token)
    {
        if (generation != m_generation)
            return done(false); // signed out or signed in again meanwhile
        if (ok)
        {
            m_token = std::move(token);
            Settings::Get().SetInt(SIGNED_IN_BEFORE_SETTING, 1);
        }
        done(ok);
    };
    if (!Remote())
    {
        const bool refused = Settings::Get().GetString("games_sign_in") == "refuse";
        const bool known = Settings::Get().GetInt(SIGNED_IN_BEFORE_SETTING, 0) == 1;
        const bool ok = !refused && (!silent || known);
        Later([finish, ok] { finish(ok, ok ? "local" : ""); });
        return;
    }
    const nlohmann::json body = {{"player", PlayerId()}, {"name", PlayerName()}, {"silent", silent}};
    m_web.Send(WebRequest{.url = Base() + "/signin",
                          .method = "POST",
                          .body = body.dump(),
                          .timeoutMs = m_options.signInTimeoutMs,
                          .maxBytes = 4096,
                          .queue = QUEUE},
               [finish](const WebResponse& r)
               {
                   if (!r.ok)
                   {
                       IoLog("games: sign-in failed: " + r.error);
                       return finish(false, "");
                   }
                   const auto doc = ParseOutsideJson(r.Text());
                   if (!doc.is_object() || !doc.contains("token") || !doc["token"].is_string() ||
                       doc["token"].get<std::string>().empty())
                   {
                       IoLog("games: sign-in answer without a token");
                       return finish(false, "");
                   }
                   finish(true, doc["token"].get<std::string>());
               });
}

void GamesClient::SignOut()
{
    m_token.clear();
    ++m_generation;
}

bool GamesClient::ReadLocal(LeaderboardBook& book) const
{
    const std::string path = DataPath(LOCAL_FILE);
    if (!Exists(path))
        return true;
    std::string text;
    if (!ReadText(path, text))
        return false;
    const auto doc = ParseOutsideJson(text);
    if (!book.FromJson(doc))
    {
        IoLog("games: " + path + " is not a leaderboard file; kept aside and started afresh");
        MoveAside(path);
    }
    return true;
}

bool GamesClient::WriteLocal(const LeaderboardBook& book) const
{
    const IoResult r = WriteAtomic(DataPath(LOCAL_FILE), book.ToJson().dump());
    if (!r)
        IoLog("games: " + r.error);
    return r.ok;
}

void GamesClient::ReportScore(const std::string& board, std::int64_t score, const std::string& submission,
                              std::function<void(bool, const std::string&)> done)
{
    if (!IsSignedIn())
    {
        Later([done] { done(false, "not signed in"); });
        return;
    }
    if (!Remote())
    {
        LeaderboardBook book;
        bool ok = ReadLocal(book);
        if (ok)
        {
            book.Submit(board, PlayerId(), PlayerName(), score, submission);
            ok = WriteLocal(book);
        }
        Later([done, ok] { done(ok, ok ? "" : "cannot write the local leaderboard file"); });
        return;
    }
    const nlohmann::json body = {{"token", m_token}, {"player", PlayerId()}, {"name", PlayerName()},
                                 {"board", board},   {"score", score},       {"submission", submission}};
    m_web.Send(WebRequest{.url = Base() + "/scores",
                          .method = "POST",
                          .body = body.dump(),
                          .timeoutMs = m_options.requestTimeoutMs,
                          .maxBytes = 4096,
                          .queue = QUEUE},
               [this, done](const WebResponse& r)
               {
                   if (r.status == 401)
                       m_token.clear(); // the server no longer knows the sign-in
                   done(r.ok, r.error);
               });
}

void GamesClient::LoadBoard(const std::string& board,
                            std::function<void(bool, const LeaderboardView&, const std::string&)> done)
{
    if (!Remote())
    {
        LeaderboardBook book;
        const bool ok = ReadLocal(book);
        LeaderboardView v = book.View(board, PlayerId());
        Later([done, ok, v] { done(ok, v, ok ? "" : "cannot read the local leaderboard file"); });
        return;
    }
    m_web.Send(WebRequest{.url = Base() + "/boards/" + PercentEncode(board) + "?player=" + PercentEncode(PlayerId()),
                          .timeoutMs = m_options.requestTimeoutMs,
                          .maxBytes = 256 * 1024,
                          .queue = QUEUE},
               [board, done](const WebResponse& r)
               {
                   LeaderboardView empty;
                   empty.board = board;
                   if (!r.ok)
                       return done(false, empty, r.error);
                   const auto v = LeaderboardBook::ViewFromJson(ParseOutsideJson(r.Text()));
                   if (!v)
                       return done(false, empty, "the leaderboard answer is not a board");
                   done(true, *v, "");
               });
}

} // namespace eng
