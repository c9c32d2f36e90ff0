// The leaderboard service the desktop game talks to: a small HTTP server on 127.0.0.1 keeping
// boards of best scores per player (optionally in a file, written atomically after each
// change). Tests start it on an ephemeral port; players run tools' leaderboard-server program.
//
//   POST /signin  {"player","name","silent"}          -> {"token"}; 403 refused
//   POST /scores  {"token","player","name","board","score","submission"} -> {"best","taken"}
//                 401 without a valid sign-in; a submission id seen before is not counted again
//                 400 for a daily board ("daily-YYYY-MM-DD") outside its week or a score no
//                 daily run reaches (DailyBoardRule)
//   GET  /boards/BOARD?player=ID                      -> the board's top, the player's rank
//                                                        and best, and the entries nearby
//
// Silent sign-in succeeds only for a player who has signed in interactively before.
#pragma once

#include "platform/online/LeaderboardBook.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace httplib
{
class Server;
}

namespace tools
{

struct LeaderboardServerOptions
{
    std::string file; // empty: boards in memory only
    int port = 0;     // 0: any free port
};

class LeaderboardServer
{
  public:
    explicit LeaderboardServer(LeaderboardServerOptions options = {});
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    // Starts listening on 127.0.0.1 in a thread of its own; false when the port is taken.
    bool Start();
    // Serves on the calling thread until Stop() (the tool's main).
    bool Run();
    void Stop();
    int Port() const { return m_port; }
    std::string Url() const;

    // Knobs for tests: refuse every sign-in; answer sign-ins after a delay; take reports only
    // after a delay; fail reports with 500; fail board reads with 500.
    std::atomic<bool> refuseSignIn{false};
    std::atomic<int> signInDelayMs{0};
    std::atomic<int> reportDelayMs{0};
    std::atomic<bool> failReports{false};
    std::atomic<bool> failBoards{false};
    // The server's date for the daily boards' rule, as days since 1970-01-01; below 0 (the
    // default): today by the system clock.
    std::atomic<long> serverDay{-1};

    // Reports the server took (submissions counted), and a copy of the boards.
    int ReportsTaken() const;
    eng::LeaderboardBook Book() const;

  private:
    void Routes();
    void Pause(int ms) const; // bounded by Stop()
    void Save();
    long ServerDay() const;

    LeaderboardServerOptions m_options;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    int m_port = 0;
    mutable std::mutex m_mutex;
    eng::LeaderboardBook m_book;
    std::set<std::string> m_tokens;
    std::set<std::string> m_knownPlayers;
    int m_reports = 0;
};

} // namespace tools
