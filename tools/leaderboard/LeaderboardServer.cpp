/*
 * Serves the leaderboards over HTTP or HTTPS and keeps them in a LeaderboardStore. Start and Run
 * both go through Bind, which opens the store, creates the server, registers the routes and takes
 * the port; Start then listens on its own thread, Run on the caller's. A request first passes the
 * limit for its address and then its route. Signing in hands out a session token, which a score
 * report must carry and a board view may carry. Secrets and tokens reach the store only as SHA-256
 * hashes. Handlers use the store from the server's threads, so it must outlive them.
 */
#include "tools/leaderboard/LeaderboardServer.h"

#include "platform/core/OutsideJson.h"
#include "tools/leaderboard/DailyBoardRule.h"

#include "progress/LevelId.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sys/socket.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>

namespace tools
{
namespace
{
constexpr int kListenBacklog = 1024;
// Bounds the memory the rate limiter can take, since each new address or player adds a bucket.
constexpr std::size_t kMostBuckets = 100000;
constexpr std::int64_t kSubmissionDays = 30;

// System time, because session expiries are written to the database and must still mean the same
// after a restart.
std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Steady time, so that setting the system clock neither refills nor drains a bucket.
std::int64_t NowMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// By default dump throws on text that is not valid UTF-8. With the replace handler, such bytes
// become replacement characters and the reply still goes out.
void Json(httplib::Response& res, int status, const nlohmann::json& body)
{
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

// Two digits a byte, high half first: 0x3f becomes "3f".
std::string Hex(const unsigned char* b, std::size_t n)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
    {
        s += digits[b[i] >> 4];
        s += digits[b[i] & 15];
    }
    return s;
}

// Random bytes from OpenSSL's generator, as hex; empty when it cannot give any.
std::string RandomHex(int bytes)
{
    std::vector<unsigned char> b(static_cast<std::size_t>(bytes));
    if (RAND_bytes(b.data(), bytes) != 1)
        return {};
    return Hex(b.data(), b.size());
}

std::string Sha256(const std::string& s)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(s.data(), s.size(), digest, &n, EVP_sha256(), nullptr);
    return Hex(digest, n);
}

// The comparison takes the same time wherever the first difference lies, so the timing does not
// tell how much of a hash matched. Only the lengths are compared early.
bool SameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// A request body: a hostile one nested deeper than any request is turned away before anything
// recursive sees it.
nlohmann::json ParseBody(const std::string& body)
{
    // A body that cannot be parsed becomes null rather than a discarded value, so the routes need
    // only their is_object checks.
    const nlohmann::json doc = eng::ParseOutsideJson(body, nullptr, 4);
    return doc.is_discarded() ? nlohmann::json(nullptr) : doc;
}

// A missing key, a value that is not a string and a document that is not an object all read as
// empty text. With {"board": 5}, for instance, the board name is empty.
std::string Text(const nlohmann::json& doc, const char* key)
{
    if (!doc.is_object())
        return {};
    auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The header wins over the body. A GET has no parsed body, so the header is its only way to carry
// a token.
std::string BearerToken(const httplib::Request& req, const nlohmann::json& doc)
{
    const std::string header = req.get_header_value("Authorization");
    if (header.rfind("Bearer ", 0) == 0)
        return header.substr(7);
    return Text(doc, "token");
}

// Player ids are not sent: an entry carries only rank, name and score, and the asking player's own
// is marked with "you". "me" is null when the view has no such entry.
nlohmann::json ViewJson(const eng::LeaderboardView& v)
{
    auto entry = [](const eng::LeaderboardEntry& e)
    {
        nlohmann::json j = {{"rank", e.rank}, {"name", e.name}, {"score", e.score}};
        if (e.player == "you")
            j["you"] = true;
        return j;
    };
    nlohmann::json top = nlohmann::json::array(), nearby = nlohmann::json::array();
    for (const auto& e : v.top)
        top.push_back(entry(e));
    for (const auto& e : v.nearby)
        nearby.push_back(entry(e));
    return {{"board", v.board},
            {"players", v.players},
            {"top", top},
            {"nearby", nearby},
            {"me", v.me ? entry(*v.me) : nlohmann::json(nullptr)}};
}
} // namespace

const std::vector<BoardRule>& BoardRules()
{
    // Stars: at most two a level count towards the total; crowns: one a level; a Fire run's
    // score is held in the game's int.
    static const std::vector<BoardRule> rules = {
        {"LB_TOP_STAR", 2 * (std::int64_t{game::kMaxLevelId} + 1)},
        {"LB_TOP_CROWN", std::int64_t{game::kMaxLevelId} + 1},
        {"LB_TOP_FIRE_MODE", INT32_MAX},
    };
    return rules;
}

// The pointer stays valid for the whole run, as the rules are a static that is not changed. Null
// does not yet mean an unknown board: the routes then try the name as a daily one.
const BoardRule* FindBoard(const std::string& name)
{
    for (const BoardRule& r : BoardRules())
        if (name == r.name)
            return &r;
    return nullptr;
}

LeaderboardServer::LeaderboardServer(LeaderboardServerOptions options) : m_options(std::move(options))
{
    sessionSeconds = m_options.sessionSeconds;
}

// A serverDay of zero or more replaces the real date, and a negative one means today in UTC. It is
// read once, so the value tested is the value returned.
long LeaderboardServer::ServerDay() const
{
    const long day = serverDay;
    return day >= 0 ? day : DailyBoardRule::Today();
}

// The order matters. Stop joins the listening thread while the store its handlers use still
// exists, and the store closes before its folder is removed. m_tempDir is set only when Open made
// the folder, so a database named in the options is left alone.
LeaderboardServer::~LeaderboardServer()
{
    Stop();
    m_store.reset();
    if (!m_tempDir.empty())
    {
        std::error_code ec;
        std::filesystem::remove_all(m_tempDir, ec);
    }
}

std::string LeaderboardServer::Url() const
{
    const bool tls = !m_options.certificate.empty();
    const std::string host = m_options.host == "0.0.0.0" ? "127.0.0.1" : m_options.host;
    return std::string(tls ? "https://" : "http://") + host + ":" + std::to_string(m_port);
}

// Does nothing when the store is already open, so AddPlayer can fill the boards before Start and
// the server then uses the same store. On failure m_error says why.
bool LeaderboardServer::Open()
{
    if (m_store)
        return true;
    std::string where = m_options.database;
    if (where.empty())
    {
        // mkdtemp replaces the X's in the string itself, so afterwards pattern holds the real
        // folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "leaderboard-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
        {
            m_error = "cannot make a folder for the boards";
            return false;
        }
        m_tempDir = pattern;
        where = m_tempDir + "/boards.sqlite";
    }
    m_store = LeaderboardStore::Open(where, m_error, std::max(1, m_options.threads));
    return m_store != nullptr;
}

bool LeaderboardServer::Bind()
{
    if (!Open())
        return false;
    // Either path alone is enough to choose TLS, so a half-filled setup is not quietly served as
    // plain HTTP.
    if (!m_options.certificate.empty() || !m_options.privateKey.empty())
    {
        auto tls = std::make_unique<httplib::SSLServer>(m_options.certificate.c_str(), m_options.privateKey.c_str());
        if (!tls->is_valid())
        {
            m_error = "cannot use the certificate " + m_options.certificate + " with the key " + m_options.privateKey;
            return false;
        }
        m_server = std::move(tls);
    }
    else
        m_server = std::make_unique<httplib::Server>();
    const int threads = std::max(1, m_options.threads);
    m_server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // Replies go out at once, not held back for the next packet; accepted connections take the
    // listening socket's setting.
    m_server->set_tcp_nodelay(true);
    // The library calls this while it binds, so it must be set before that. It also keeps the
    // listening socket's number, which the longer queue below needs. SO_REUSEADDR lets a restarted
    // server take its port again while old connections are still in TIME_WAIT.
    m_server->set_socket_options(
        [this](int sock)
        {
            int yes = 1;
            setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
            m_listenSocket = sock;
        });
    // The routes are in place before the port is taken, so the first connection already finds
    // them.
    Routes();
    // A port of zero or less asks for any free one. Both ways of binding report failure as -1,
    // which the check below catches.
    m_port = m_options.port > 0 ? (m_server->bind_to_port(m_options.host, m_options.port) ? m_options.port : -1)
                                : m_server->bind_to_any_port(m_options.host);
    if (m_port <= 0)
    {
        m_error = "cannot listen on " + m_options.host + ":" + std::to_string(m_options.port);
        return false;
    }
    // The library listens with a queue of five; a busy server needs a longer one.
    if (m_listenSocket >= 0)
        ::listen(m_listenSocket, kListenBacklog);
    return true;
}

// Sleeps in steps of 5 ms so that Stop can cut a long delay short; otherwise it would have to wait
// for the handler to finish sleeping.
void LeaderboardServer::Pause(int ms) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!m_stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// A token bucket for each key: it holds up to burst tokens, gains rate tokens a second and pays
// one for each allowed request. With a rate of 0.5 and a burst of 3, three quick requests pass and
// the next has to wait two seconds. A rate of zero or less turns the limit off.
bool LeaderboardServer::Allow(const std::string& key, double rate, double burst)
{
    if (rate <= 0)
        return true;
    const std::int64_t now = NowMicros();
    std::lock_guard lock(m_bucketsMutex);
    if (m_buckets.size() >= kMostBuckets && !m_buckets.count(key))
    {
        // Full: forget the buckets that have filled up again (their senders are quiet).
        for (auto it = m_buckets.begin(); it != m_buckets.end();)
            it = it->second.tokens + (now - it->second.at) * rate / 1e6 >= burst ? m_buckets.erase(it) : std::next(it);
        // If nothing could be forgotten, the new sender is refused. Senders who already have a
        // bucket never reach this point and carry on.
        if (m_buckets.size() >= kMostBuckets)
            return false;
    }
    // A new key starts with a full bucket, while try_emplace leaves an existing one untouched.
    auto [it, added] = m_buckets.try_emplace(key, Bucket{burst, now});
    Bucket& b = it->second;
    // The time is in microseconds: at 0.5 a second, 2,000,000 of them add one token. The cap stops
    // a quiet sender from saving up more than one burst.
    b.tokens = std::min(burst, b.tokens + static_cast<double>(now - b.at) * rate / 1e6);
    b.at = now;
    // A refused request pays nothing and keeps the fraction gained so far, so retrying does not
    // push back the next allowed one.
    if (b.tokens < 1)
        return false;
    b.tokens -= 1;
    return true;
}

// The server's limits and the rules before any route: cross-origin requests, failures, the
// rate limit per address.
void LeaderboardServer::SetServerRules(httplib::Server& s)
{
    s.set_payload_max_length(4096);
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    // An idle kept connection occupies one of the pool's threads, so it is let go after five
    // seconds.
    s.set_keep_alive_timeout(5);
    // The browser build's page comes from another origin: its requests (JSON bodies, so asked
    // first with OPTIONS) are allowed from any page; the boards hold nothing private.
    s.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    s.Options(R"(/.*)",
              [](const httplib::Request&, httplib::Response& res)
              {
                  res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
                  res.set_header("Access-Control-Allow-Headers", "Content-Type, Authorization");
                  res.set_header("Access-Control-Max-Age", "600");
                  res.status = 204;
              });
    // The exception's own text is not put in the reply.
    s.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            Json(res, 500, {{"error", "the server failed"}});
        });
    s.set_pre_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res)
        {
            // All limits share one map, and the prefix keeps them apart: "a:" for an address, "n:"
            // for new players from it, "p:" for a player. This one runs before routing, so
            // preflight requests and unknown paths count as well.
            if (!Allow("a:" + req.remote_addr, m_options.addressRate, m_options.addressBurst))
            {
                res.set_header("Retry-After", "1");
                Json(res, 429, {{"error", "too many requests"}});
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
}

void LeaderboardServer::Routes()
{
    httplib::Server& s = *m_server;
    // The routes keep copies of this lambda, since they run long after Routes has returned. It
    // reads m_store only when called.
    auto unavailable = [this](httplib::Response& res)
    {
        res.set_header("Retry-After", "1");
        Json(res, 503, {{"error", "the boards are unavailable (" + m_store->LastError() + ")"}});
    };

    SetServerRules(s);
    RouteSignIn(s, unavailable);
    RouteScores(s, unavailable);
    RouteBoards(s, unavailable);
}

void LeaderboardServer::RouteSignIn(httplib::Server& s, const Unavailable& unavailable)
{
    // Without a player id this makes a new player, and with one it checks the secret. Both paths
    // then join to add a session and collect the best scores.
    s.Post("/signin",
           [this, unavailable](const httplib::Request& req, httplib::Response& res)
           {
               Pause(signInDelayMs);
               const auto doc = ParseBody(req.body);
               if (!doc.is_object())
                   return Json(res, 400, {{"error", "a sign-in is a JSON object"}});
               // The type is tested first because get<bool> throws on other types, which would
               // turn a malformed field into a 500.
               const bool silent = doc.contains("silent") && doc["silent"].is_boolean() && doc["silent"].get<bool>();
               const std::string player = Text(doc, "player"), secret = Text(doc, "secret");
               std::string name = eng::CleanPlayerName(Text(doc, "name"));
               if (refuseSignIn)
                   return Json(res, 403, {{"error", "sign-in refused"}});
               // Cleaning up runs on every 4096th sign-in, so no timer thread is needed. The
               // second time passed is 30 days back, or 2,592,000 seconds.
               if (++m_signIns % 4096 == 0)
                   m_store->Prune(Now(), Now() - kSubmissionDays * 24 * 3600);
               nlohmann::json answer = nlohmann::json::object();
               std::string id = player;
               if (player.empty())
               {
                   if (silent)
                       return Json(res, 403, {{"error", "a silent sign-in needs a player who signed in before"}});
                   // The option counts by the minute and Allow by the second, so 2 a minute means
                   // one more every 30 seconds. The burst is at least one; otherwise a setting
                   // below one a minute would never let anybody in.
                   if (!Allow("n:" + req.remote_addr, m_options.newPlayersPerMinute / 60.0,
                              std::max(1.0, m_options.newPlayersPerMinute)))
                       return Json(res, 429, {{"error", "too many new players from this address"}});
                   id = RandomHex(16);
                   const std::string newSecret = RandomHex(32);
                   if (id.empty() || newSecret.empty())
                       return Json(res, 500, {{"error", "no random numbers"}});
                   // An id that starts with 3fa2 gives "Player 3fa2".
                   if (name.empty())
                       name = "Player " + id.substr(0, 4);
                   if (!m_store->AddPlayer({id, Sha256(newSecret), name}, Now()))
                       return unavailable(res);
                   // This is the only answer that carries the secret. The store has just its hash,
                   // so a client that loses it cannot get it back.
                   answer["secret"] = newSecret;
               }
               else
               {
                   // Two levels of optional: the outer one is empty when the store failed, which
                   // gives a 503, and the inner one when there is no such player.
                   const auto known = m_store->Player(player);
                   if (!known)
                       return unavailable(res);
                   // An unknown player and a wrong secret get the same answer, so a reply does not
                   // reveal which ids exist.
                   if (!*known || secret.empty() || !SameText((*known)->secretHash, Sha256(secret)))
                       return Json(res, 401, {{"error", "unknown player or wrong secret"}});
                   // An empty name leaves the old one as it is, and an unchanged name costs no
                   // write. The 503 is reached only when Rename itself fails.
                   if (!name.empty() && name != (*known)->name && !m_store->Rename(player, name))
                       return unavailable(res);
               }
               const std::string token = RandomHex(32);
               const std::int64_t expires = Now() + sessionSeconds.load();
               if (token.empty() || !m_store->AddSession(Sha256(token), id, expires))
                   return unavailable(res);
               nlohmann::json bests = nlohmann::json::object();
               for (const BoardRule& b : BoardRules())
               {
                   const auto best = m_store->Best(b.name, id);
                   if (!best)
                       return unavailable(res);
                   // Boards without a score are left out rather than sent as zero. Daily boards
                   // are not in BoardRules and so do not appear either.
                   if (*best)
                       bests[b.name] = **best;
               }
               answer["player"] = id;
               answer["token"] = token;
               answer["expires"] = expires;
               answer["bests"] = bests;
               Json(res, 200, answer);
           });
}

void LeaderboardServer::RouteScores(httplib::Server& s, const Unavailable& unavailable)
{
    s.Post("/scores",
           [this, unavailable](const httplib::Request& req, httplib::Response& res)
           {
               Pause(reportDelayMs);
               if (failReports)
                   return Json(res, 500, {{"error", "the board is unavailable"}});
               const auto doc = ParseBody(req.body);
               // The token is looked up before the body's shape is checked, so a malformed body
               // without an Authorization header gets 401, not 400.
               const std::string token = BearerToken(req, doc);
               if (token.empty())
                   return Json(res, 401, {{"error", "not signed in"}});
               const auto session = m_store->SessionPlayer(Sha256(token), Now());
               if (!session)
                   return unavailable(res);
               if (!*session)
                   return Json(res, 401, {{"error", "not signed in"}});
               const std::string& player = **session;
               // The player field may be left out. When present it must match the session's
               // player, and a value that is not a string reads as empty and is refused.
               if (doc.is_object() && doc.contains("player") && Text(doc, "player") != player)
                   return Json(res, 403, {{"error", "a score can only be written by its player"}});
               if (!doc.is_object() || !doc.contains("score") || !doc["score"].is_number_integer())
                   return Json(res, 400, {{"error", "a report needs a board and a score"}});
               const std::string name = Text(doc, "board");
               const BoardRule* fixed = FindBoard(name);
               // A daily challenge's board is one of the week's dates, its score a run's stars.
               const BoardRule daily{name.c_str(), DailyBoardRule::MAX_SCORE};
               if (!fixed && !DailyBoardRule::BoardDay(name))
                   return Json(res, 404, {{"error", "no such board"}});
               // The score passed is 0 on purpose, so only the date is judged here. The real score
               // is checked below, against the same maximum, together with those of the fixed
               // boards.
               if (!fixed)
                   switch (DailyBoardRule::Judge(name, 0, ServerDay()))
                   {
                   case DailyReport::NotDaily:
                       return Json(res, 404, {{"error", "no such board"}});
                   case DailyReport::OutOfWindow:
                       return Json(res, 400, {{"error", "the daily board " + name + " is closed"}});
                   case DailyReport::OutOfBounds:
                   case DailyReport::Taken:
                       break;
                   }
               const BoardRule* board = fixed ? fixed : &daily;
               // The parser stores a non-negative integer as unsigned. Reading
               // 18446744073709551615 as signed would make it -1, so the sign is asked only of
               // signed values and the limit is compared unsigned. Once past this check, the score
               // fits the signed type that Submit is given.
               const bool negative = doc["score"].is_number_unsigned() ? false : doc["score"].get<std::int64_t>() < 0;
               if (negative || doc["score"].get<std::uint64_t>() > static_cast<std::uint64_t>(board->maxScore))
                   return Json(res, 400,
                               {{"error", "a score on " + std::string(board->name) + " is between 0 and " +
                                              std::to_string(board->maxScore)}});
               // Comes after the checks on board and score, so a refused report costs the player
               // nothing.
               if (!Allow("p:" + player, m_options.playerWriteRate, m_options.playerWriteBurst))
               {
                   res.set_header("Retry-After", "1");
                   return Json(res, 429, {{"error", "too many reports"}});
               }
               const std::string submission = eng::CutUtf8(Text(doc, "submission"), 128);
               const auto outcome =
                   m_store->Submit(board->name, player, doc["score"].get<std::int64_t>(), submission, Now());
               if (!outcome)
                   return unavailable(res);
               Json(res, 200, {{"best", outcome->best}, {"taken", outcome->taken}});
           });
}

void LeaderboardServer::RouteBoards(httplib::Server& s, const Unavailable& unavailable)
{
    // Serves both GET and POST. A request without a token sees the board with no player of its
    // own, but one with an unknown or expired token is refused rather than treated as anonymous.
    auto board = [this, unavailable](const httplib::Request& req, httplib::Response& res)
    {
        if (failBoards)
            return Json(res, 500, {{"error", "the board is unavailable"}});
        const std::string name = req.matches[1];
        const BoardRule* fixed = FindBoard(name);
        if (!fixed && !DailyBoardRule::BoardDay(name))
            return Json(res, 404, {{"error", "no such board"}});
        // Only age is checked here, unlike in the scores route, because Expired says nothing about
        // dates ahead.
        if (!fixed && DailyBoardRule::Expired(name, ServerDay()))
            return Json(res, 404, {{"error", "the daily board " + name + " is no longer kept"}});
        const BoardRule daily{name.c_str(), DailyBoardRule::MAX_SCORE};
        const BoardRule* rule = fixed ? fixed : &daily;
        const auto doc = req.method == "POST" ? ParseBody(req.body) : nlohmann::json(nullptr);
        std::string player;
        if (const std::string token = BearerToken(req, doc); !token.empty())
        {
            const auto session = m_store->SessionPlayer(Sha256(token), Now());
            if (!session)
                return unavailable(res);
            if (!*session)
                return Json(res, 401, {{"error", "not signed in"}});
            player = **session;
        }
        const auto view = m_store->View(rule->name, player, 10, 2);
        if (!view)
            return unavailable(res);
        Json(res, 200, ViewJson(*view));
    };
    s.Get(R"(/boards/([^/?]+))", board);
    s.Post(R"(/boards/([^/?]+))", board);
}

bool LeaderboardServer::Start()
{
    if (!Bind())
        return false;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // The thread needs a moment to begin listening. Waiting for it means that a true result lets
    // the caller send requests straight away; after five seconds it counts as a failure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_server->is_running();
}

// Blocks the calling thread until the server stops.
bool LeaderboardServer::Run()
{
    if (!Bind())
        return false;
    return m_server->listen_after_bind();
}

void LeaderboardServer::Stop()
{
    // Set first, so that handlers waiting in Pause return and the join below is not held up. A
    // second call does no harm: the destructor calls Stop again, and by then the thread is no
    // longer joinable.
    m_stopping = true;
    if (m_server)
        m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

int LeaderboardServer::ReportsTaken() const { return m_store ? static_cast<int>(m_store->SubmissionsCounted()) : 0; }

std::optional<std::int64_t> LeaderboardServer::Best(const std::string& board, const std::string& player) const
{
    if (!m_store)
        return std::nullopt;
    const auto best = m_store->Best(board, player);
    // A store failure and a player without a score both come back as none, so callers cannot tell
    // them apart.
    return best ? *best : std::nullopt;
}

// Writes to the store directly, past the routes with their rate limits and score maximums. The
// secret is thrown away once hashed, so nobody can sign in as this player. An empty result means
// failure, and scores submitted before the failing one are not taken back.
std::string LeaderboardServer::AddPlayer(const std::string& name, const std::map<std::string, std::int64_t>& bests)
{
    if (!Open())
        return {};
    const std::string id = RandomHex(16);
    if (!m_store->AddPlayer({id, Sha256(RandomHex(32)), eng::CleanPlayerName(name)}, Now()))
        return {};
    for (const auto& [board, score] : bests)
        if (!m_store->Submit(board, id, score, "", Now()))
            return {};
    return id;
}

} // namespace tools
