/*
 * Signs the player in, reports scores and loads boards, either on a server reached through Web or,
 * when the stored address is empty, in a LeaderboardBook kept in a local file. SignIn fills
 * m_token and m_serverBests; ReportScore needs that token, while LoadBoard also works without one.
 * SignIn and SignOut both raise m_generation, and the callbacks compare the value they captured
 * with it, so a late answer does not bring back a session that has ended. The address is read from
 * the settings on each use, so it can change while a request is under way. Results that need no
 * server are posted through Later instead of being called in place.
 */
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
#include <filesystem>

namespace eng
{
namespace
{
// Two digits come out per byte, so RandomHex(8) gives 16 characters. When RAND_bytes does not
// return 1, the engine's own generator fills the buffer, so an id is made in either case.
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
    // Reading bytes as unsigned keeps the argument of isalnum in its allowed range and the shifts
    // below from going negative. A slash, 0x2f, becomes "%2F", so a board name stays one segment
    // of the path.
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
    // With a server the id exists only once an identity is stored for the current address; until
    // then the result is empty and callers must allow for that.
    if (Remote())
    {
        const auto identity = ReadIdentity();
        return identity ? identity->player : std::string();
    }
    Settings& s = Settings::Get();
    std::string id = s.GetString(PLAYER_SETTING);
    // The first call on a device without a server makes the id and stores it, even though the
    // method is const; later calls find the same one, which ties local scores to one player.
    if (id.empty())
    {
        id = RandomHex(8);
        s.SetString(PLAYER_SETTING, id);
    }
    return id;
}

std::string GamesClient::PlayerName() const
{
    std::string name = CleanPlayerName(Settings::Get().GetString(NAME_SETTING));
    // The stored name can be empty, or become empty by cleaning. The fallback takes the first four
    // characters of the id, so "3fa91c…" gives "Player 3fa9".
    if (name.empty())
    {
        const std::string id = PlayerId();
        name = id.empty() ? "Player" : "Player " + id.substr(0, 4);
    }
    return name;
}

std::string GamesClient::Base() const
{
    std::string url = Settings::Get().GetString(URL_SETTING);
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

bool GamesClient::Remote() const { return !Base().empty(); }

bool GamesClient::SafeAddress(const std::string& url)
{
    auto lower = [](std::string s)
    {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string u = lower(url);
    if (u.rfind("https://", 0) == 0)
        return u.size() > 8;
    if (u.rfind("http://", 0) != 0)
        return false;
    const std::string rest = u.substr(7);
    // The host part ends at the first slash, question mark or hash. Text before an '@' is user
    // information, not the host: "localhost:1@other" starts like this machine but names another,
    // hence the refusal below.
    const std::string host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.find('@') != std::string::npos)
        return false;
    for (const char* loopback : {"127.0.0.1", "localhost", "[::1]"})
    {
        const std::string l = loopback;
        // The name must match whole or be followed by a port: "localhost:8080" passes,
        // "localhost.example" does not.
        if (host == l || host.rfind(l + ":", 0) == 0)
            return true;
    }
    return false;
}

std::optional<GamesClient::Identity> GamesClient::ReadIdentity() const
{
    std::string text;
    const std::string path = DataPath(IDENTITY_FILE);
    // A missing file, an unreadable one and an entry of the wrong shape all come out as "no
    // identity", which SignIn treats as a player new to this server.
    if (!Exists(path) || !ReadText(path, text))
        return std::nullopt;
    const auto doc = ParseOutsideJson(text);
    // The document is const, and operator[] on a const json object must not be given a missing
    // key, so every lookup depends on the contains test before it.
    if (!doc.is_object() || !doc.contains("servers") || !doc["servers"].is_object() || !doc["servers"].contains(Base()))
        return std::nullopt;
    const auto& me = doc["servers"][Base()];
    if (!me.is_object() || !me.contains("player") || !me["player"].is_string() || !me.contains("secret") ||
        !me["secret"].is_string())
        return std::nullopt;
    return Identity{me["player"].get<std::string>(), me["secret"].get<std::string>()};
}

bool GamesClient::WriteIdentity(const std::optional<Identity>& identity) const
{
    const std::string path = DataPath(IDENTITY_FILE);
    std::string text;
    nlohmann::json doc;
    // The present document is loaded first because it holds one entry per server address; only the
    // entry for Base() is changed, and the others are written back with it.
    if (Exists(path) && ReadText(path, text))
        doc = ParseOutsideJson(text);
    if (!doc.is_object() || !doc.contains("servers") || !doc["servers"].is_object())
        doc = {{"servers", nlohmann::json::object()}};
    if (identity)
        doc["servers"][Base()] = {{"player", identity->player}, {"secret", identity->secret}};
    else
        doc["servers"].erase(Base());
    const IoResult r = WriteAtomic(path, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!r)
    {
        IoLog("games: cannot keep the player's identity: " + r.error);
        return false;
    }
    std::error_code ec;
    // Set after the write, since this needs the file to be in place. The error_code form reports a
    // failure without throwing, and the result does not affect the return value.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    return true;
}

void GamesClient::SignIn(bool silent, std::function<void(bool)> done)
{
    // Each attempt takes its own number. If this one gets 1 and SignOut then raises the counter to
    // 2, the answer to attempt 1 finds 1 != 2 and ends with false, leaving m_token alone.
    const std::uint64_t generation = ++m_generation;
    auto finish = [this, generation, done = std::move(done)](bool ok, std::string token)
    {
        if (generation != m_generation)
            return done(false); // signed out or signed in again meanwhile
        if (ok)
        {
            // The token is stored before done runs, so IsSignedIn() is already true inside the
            // callback.
            m_token = std::move(token);
            Settings::Get().SetInt(SIGNED_IN_BEFORE_SETTING, 1);
        }
        done(ok);
    };
    if (!Remote())
    {
        const bool refused = Settings::Get().GetString("games_sign_in") == "refuse";
        const bool known = Settings::Get().GetInt(SIGNED_IN_BEFORE_SETTING, 0) == 1;
        // An interactive sign-in passes unless it is refused; a silent one also needs the mark
        // that finish stores after a success. On a fresh device silent fails, interactive
        // succeeds, and silent succeeds from then on.
        const bool ok = !refused && (!silent || known);
        if (ok)
        {
            LeaderboardBook book;
            ReadLocal(book);
            m_serverBests.clear();
            for (const char* board : {"LB_TOP_STAR", "LB_TOP_CROWN", "LB_TOP_FIRE_MODE"})
                if (const auto best = book.Best(board, PlayerId()))
                    m_serverBests[board] = *best;
        }
        // The local token is only a non-empty marker, as IsSignedIn() tests for nothing more.
        Later([finish, ok] { finish(ok, ok ? "local" : ""); });
        return;
    }
    // This test comes before the identity is read and the body built, so the secret is not put
    // into a request for a refused address.
    if (!SafeAddress(Base()))
    {
        IoLog("games: the leaderboard address is plain HTTP to another machine; the game signs in only over "
              "HTTPS (or to this machine)");
        Later([finish] { finish(false, ""); });
        return;
    }
    const auto identity = ReadIdentity();
    if (silent && !identity)
    {
        Later([finish] { finish(false, ""); }); // never signed in to this server
        return;
    }
    // Player and secret are added only when stored; a body without them is how a new player
    // appears to the server.
    nlohmann::json body = {{"name", PlayerName()}, {"silent", silent}};
    if (identity)
    {
        body["player"] = identity->player;
        body["secret"] = identity->secret;
    }
    // Kept for comparison when the answer arrives: WriteIdentity files under the address in force
    // at that moment, so an answer from a former address must not touch the entry of the new one.
    const std::string base = Base();
    m_web.Send(WebRequest{.url = base + "/signin",
                          .method = "POST",
                          .body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                          .timeoutMs = m_options.signInTimeoutMs,
                          .maxBytes = 4096,
                          .queue = QUEUE},
               [this, finish, silent, hadIdentity = identity.has_value(), base](const WebResponse& r)
               {
                   if (r.status == 401 && hadIdentity && !silent && base == Base())
                   {
                       // This server does not know the player (its boards were started afresh):
                       // a new player, whose bests the game sends again.
                       IoLog("games: the leaderboard server does not know this player; signing up again");
                       WriteIdentity(std::nullopt);
                   }
                   if (!r.ok)
                   {
                       IoLog("games: sign-in failed: " + r.error);
                       return finish(false, "");
                   }
                   const auto doc = ParseOutsideJson(r.Text());
                   // Token and player must both be non-empty text. An empty token would look like
                   // being signed out, since m_token is the only record of the session.
                   if (!doc.is_object() || !doc.contains("token") || !doc["token"].is_string() ||
                       doc["token"].get<std::string>().empty() || !doc.contains("player") ||
                       !doc["player"].is_string() || doc["player"].get<std::string>().empty())
                   {
                       IoLog("games: sign-in answer without a token");
                       return finish(false, "");
                   }
                   // The secret is optional in the answer; without one the stored identity stays
                   // as it is.
                   if (doc.contains("secret") && doc["secret"].is_string() && base == Base())
                       WriteIdentity(Identity{doc["player"].get<std::string>(), doc["secret"].get<std::string>()});
                   // The bests are replaced whole, not merged, and before finish runs, so the
                   // callback can already read them through ServerBests(). At most 16 boards are
                   // kept, with names cut to 64 bytes.
                   m_serverBests.clear();
                   if (doc.contains("bests") && doc["bests"].is_object())
                       for (const auto& [board, best] : doc["bests"].items())
                           if (best.is_number_integer() && m_serverBests.size() < 16)
                               m_serverBests[CutUtf8(board, 64)] = best.get<std::int64_t>();
                   finish(true, doc["token"].get<std::string>());
               });
}

void GamesClient::SignOut()
{
    // The stored identity and the signed-in-before mark stay, so a later silent sign-in can still
    // succeed.
    m_token.clear();
    ++m_generation;
}

bool GamesClient::ReadLocal(LeaderboardBook& book) const
{
    const std::string path = DataPath(LOCAL_FILE);
    // No file yet counts as an empty book. A file that exists but cannot be read gives false
    // instead, which stops ReportScore from writing a nearly empty book over it.
    if (!Exists(path))
        return true;
    std::string text;
    if (!ReadText(path, text))
        return false;
    const auto doc = ParseOutsideJson(text);
    // FromJson leaves the book empty when it fails, so after the move the caller goes on with a
    // fresh one.
    if (!book.FromJson(doc))
    {
        IoLog("games: " + path + " is not a leaderboard file; kept aside and started afresh");
        MoveAside(path);
    }
    return true;
}

bool GamesClient::WriteLocal(const LeaderboardBook& book) const
{
    const IoResult r =
        WriteAtomic(DataPath(LOCAL_FILE), book.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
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
            // The result of Submit is not passed on: a report whose submission id was already
            // taken still ends with ok true, so a caller that repeats a report sees success.
            book.Submit(board, PlayerId(), PlayerName(), score, submission);
            ok = WriteLocal(book);
        }
        Later([done, ok] { done(ok, ok ? "" : "cannot write the local leaderboard file"); });
        return;
    }
    SendReport(board, score, submission, false, std::move(done));
}

void GamesClient::SendReport(const std::string& board, std::int64_t score, const std::string& submission, bool again,
                             std::function<void(bool, const std::string&)> done)
{
    // The body is built anew on each send, so the second try carries the token of the new session
    // but the same submission id, by which a book recognises a repeat.
    const nlohmann::json body = {{"token", m_token}, {"board", board}, {"score", score}, {"submission", submission}};
    const std::uint64_t generation = m_generation;
    m_web.Send(WebRequest{.url = Base() + "/scores",
                          .method = "POST",
                          .body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                          .timeoutMs = m_options.requestTimeoutMs,
                          .maxBytes = 4096,
                          .queue = QUEUE},
               [this, generation, again, board, score, submission, done](const WebResponse& r)
               {
                   // Only a 401 for the session still in force leads to a retry. If the player
                   // signed out or in again meanwhile, the answer is passed on and the newer token
                   // is left alone.
                   if (r.status != 401 || generation != m_generation)
                       return done(r.ok, r.error);
                   m_token.clear(); // the session ran out: sign in again, then send once more
                   // `again` limits this to one retry: first 401, silent sign-in, second send, and
                   // a second 401 ends here instead of looping.
                   if (again)
                       return done(false, r.error);
                   SignIn(true,
                          [this, board, score, submission, done](bool ok)
                          {
                              if (!ok)
                                  return done(false, "not signed in");
                              SendReport(board, score, submission, true, done);
                          });
               });
}

void GamesClient::LoadBoard(const std::string& board,
                            std::function<void(bool, const LeaderboardView&, const std::string&)> done)
{
    if (!Remote())
    {
        LeaderboardBook book;
        const bool ok = ReadLocal(book);
        // View fills in the board name even for an empty book, so a failed read still gives the
        // callback a view of the right board.
        LeaderboardView v = book.View(board, PlayerId());
        Later([done, ok, v] { done(ok, v, ok ? "" : "cannot read the local leaderboard file"); });
        return;
    }
    // Signed in, the answer also holds the player's rank and the entries nearby.
    WebRequest request{.url = Base() + "/boards/" + PercentEncode(board),
                       .timeoutMs = m_options.requestTimeoutMs,
                       .maxBytes = 256 * 1024,
                       .queue = QUEUE};
    if (IsSignedIn())
    {
        request.method = "POST";
        request.body = nlohmann::json{{"token", m_token}}.dump();
    }
    m_web.Send(std::move(request),
               [board, done](const WebResponse& r)
               {
                   LeaderboardView empty;
                   // Failures carry an empty view under the requested name, so the callback can
                   // tell which board it concerns.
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
