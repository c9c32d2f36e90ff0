// The leaderboard service the game talks to: an HTTP server (HTTPS when given a certificate)
// over a database that holds everything (LeaderboardStore), so a restart signs nobody out and
// several servers can share one PostgreSQL database. Tests start it on an ephemeral port;
// studios run tools' leaderboard-server program.
//
//   POST /signin  {"name","silent"}                    -> a new player: {"player","secret","token",
//                                                         "expires","bests"}; silent: 403
//                 {"player","secret","name","silent"}  -> {"player","token","expires","bests"}; 401
//                                                         for an unknown player or a wrong secret
//   POST /scores  {"token","board","score","submission"} (or the token as "Authorization: Bearer")
//                 -> {"best","taken"}; 401 without a live session, 403 for another player's
//                 "player", 404 for a board the game does not have, 400 for a score out of its
//                 board's bounds, 429 when too many come too fast
//   GET  /boards/BOARD                                  -> the top, as anyone may see it
//   POST /boards/BOARD {"token"}                        -> also the player's rank, best and the
//                                                         entries nearby
//   The daily challenge's boards ("daily-YYYY-MM-DD") are taken within their week and scores
//   a run reaches (DailyBoardRule); an older one reads as 404.
//
// A player's id is made by the server and their secret comes from a cryptographic random
// source; the database keeps only hashes of secrets and tokens. Views carry names, ranks and
// scores, never ids or secrets.
#pragma once

#include "platform/online/LeaderboardBook.h"
#include "tools/leaderboard/LeaderboardStore.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace httplib
{
class Response;
class Server;
} // namespace httplib

namespace tools
{

struct BoardRule
{
    const char* name;
    std::int64_t maxScore;
};
// The three boards the game has, each with the highest score its rules can reach.
const std::vector<BoardRule>& BoardRules();
const BoardRule* FindBoard(const std::string& name);

struct LeaderboardServerOptions
{
    // "sqlite:PATH" / a path, or a PostgreSQL connection string; empty: an SQLite file in a
    // folder of its own, removed with the server (tests).
    std::string database;
    std::string host = "127.0.0.1";
    int port = 0; // 0: any free port
    // Both set: HTTPS with this certificate chain and key (PEM files).
    std::string certificate;
    std::string privateKey;
    int threads = 16; // requests served at once; one database connection each
    std::int64_t sessionSeconds = 7 * 24 * 3600;
    // Requests per second and the burst allowed, per address and per player; 0 turns one off.
    double addressRate = 50, addressBurst = 200;
    double newPlayersPerMinute = 30; // sign-ups per address
    double playerWriteRate = 5, playerWriteBurst = 30;
};

class LeaderboardServer
{
  public:
    explicit LeaderboardServer(LeaderboardServerOptions options = {});
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // Opens the database and starts listening in a thread of its own; false (Error() says
    // why) when the database is damaged or cannot be reached, or the port is taken.
    bool Start();
    // Opens the database and serves on the calling thread until Stop() (the tool's main).
    bool Run();
    void Stop();
    int Port() const { return m_port; }
    std::string Url() const;
    const std::string& Error() const { return m_error; }

    // Knobs for tests: refuse every sign-in; answer sign-ins after a delay; take reports only
    // after a delay; fail reports with 500; fail board reads with 500.
    std::atomic<bool> refuseSignIn{false};
    std::atomic<int> signInDelayMs{0};
    std::atomic<int> reportDelayMs{0};
    // How long a session issued from now on lasts, in seconds: the options' figure at start (a
    // test shortens it, then lengthens it again).
    std::atomic<std::int64_t> sessionSeconds{0};
    std::atomic<bool> failReports{false};
    std::atomic<bool> failBoards{false};
    // The server's date for the daily boards' rule, as days since 1970-01-01; below 0 (the
    // default): today by the system clock.
    std::atomic<long> serverDay{-1};

    // What the database holds, for tests: submissions counted, a player's best on a board.
    int ReportsTaken() const;
    std::optional<std::int64_t> Best(const std::string& board, const std::string& player) const;
    // Adds a player with these bests straight to the database (tests' other players); the id.
    std::string AddPlayer(const std::string& name, const std::map<std::string, std::int64_t>& bests);

  private:
    bool Open();
    bool Bind();
    // The routes, by group; each answers 503 through `unavailable` when the database fails.
    using Unavailable = std::function<void(httplib::Response&)>;
    void Routes();
    void SetServerRules(httplib::Server& s);
    void RouteSignIn(httplib::Server& s, const Unavailable& unavailable);
    void RouteScores(httplib::Server& s, const Unavailable& unavailable);
    void RouteBoards(httplib::Server& s, const Unavailable& unavailable);
    void Pause(int ms) const; // bounded by Stop()
    bool Allow(const std::string& key, double rate, double burst);
    long ServerDay() const;

    LeaderboardServerOptions m_options;
    std::string m_tempDir;
    std::unique_ptr<LeaderboardStore> m_store;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<std::uint64_t> m_signIns{0};
    int m_port = 0;
    int m_listenSocket = -1;
    std::string m_error;

    // Rate limits: per address and per player, in memory (each server limits what reaches it).
    struct Bucket
    {
        double tokens = 0;
        std::int64_t at = 0; // microseconds
    };
    std::mutex m_bucketsMutex;
    std::unordered_map<std::string, Bucket> m_buckets;
};

} // namespace tools
