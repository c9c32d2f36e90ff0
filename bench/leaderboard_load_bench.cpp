// Load on the leaderboard server over loopback: sign-ins, score writes, board reads and a mix,
// from a few client threads with keep-alive connections, against boards that already hold many
// players. Prints requests per second and the 50th and 99th percentile latency of each phase.
// Every phase is bounded in time and in count. A manual benchmark (not in the test run):
//
//   leaderboard_load_bench [--db sqlite:FILE | --db postgresql://...] [--servers N]
//                          [--players N] [--seconds S] [--clients C] [--no-seed]
//
// --players seeds that many players (bulk statements) into an empty database first.
// For PostgreSQL, make a throw-away cluster (as the postgres account) and pass its address;
// --servers 2 runs two servers on it, the clients alternating between them.
#include "tools/leaderboard/LeaderboardServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

struct Bench
{
    std::string id, secret, token;
};

struct Phase
{
    const char* name;
    int signIns, writes, reads; // weights
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
} // namespace

int main(int argc, char** argv)
{
    std::string db;
    int servers = 1, clients = 16, seconds = 10;
    long players = 1000000;
    bool seed = true;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--db")
            db = v, ++i;
        else if (a == "--servers")
            servers = std::clamp(std::atoi(v), 1, 8), ++i;
        else if (a == "--players")
            players = std::clamp(std::atol(v), 0L, 10000000L), ++i;
        else if (a == "--seconds")
            seconds = std::clamp(std::atoi(v), 1, 120), ++i;
        else if (a == "--clients")
            clients = std::clamp(std::atoi(v), 1, 64), ++i;
        else if (a == "--no-seed")
            seed = false;
        else
        {
            std::fprintf(stderr, "usage: leaderboard_load_bench [--db WHERE] [--servers N] [--players N] "
                                 "[--seconds S] [--clients C] [--no-seed]\n");
            return 2;
        }
    }
    std::string tempDir;
    if (db.empty())
    {
        // A folder of its own: another run on the machine may be measuring at the same time.
        tempDir = (std::filesystem::temp_directory_path() / "tovara-leaderboard-bench-XXXXXX").string();
        if (!::mkdtemp(tempDir.data()))
        {
            std::fprintf(stderr, "leaderboard_load_bench: cannot make a temporary folder\n");
            return 1;
        }
        db = "sqlite:" + tempDir + "/boards.sqlite";
    }
    if (seed && players > 0)
    {
        std::string error;
        auto store = tools::LeaderboardStore::Open(db, error, 1);
        if (!store)
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::vector<std::string> boards;
        for (const auto& r : tools::BoardRules())
            boards.push_back(r.name);
        const auto t0 = Clock::now();
        if (!store->Seed(players, boards, 5000))
        {
            std::fprintf(stderr, "seeding failed: %s\n", store->LastError().c_str());
            return 1;
        }
        std::printf("seeded %ld players on %zu boards in %.1f s (%s)\n", players, boards.size(),
                    Ms(Clock::now() - t0) / 1000, store->Kind());
    }

    std::vector<std::unique_ptr<tools::LeaderboardServer>> running;
    for (int i = 0; i < servers; ++i)
    {
        running.push_back(std::make_unique<tools::LeaderboardServer>(tools::LeaderboardServerOptions{
            .database = db, .threads = 24, .addressRate = 0, .newPlayersPerMinute = 0, .playerWriteRate = 0}));
        if (!running.back()->Start())
        {
            std::fprintf(stderr, "server %d: %s\n", i, running.back()->Error().c_str());
            return 1;
        }
    }

    // The bench's own players (signed up before the clock starts).
    std::vector<Bench> bench(static_cast<std::size_t>(clients) * 8);
    {
        httplib::Client c("127.0.0.1", running[0]->Port());
        for (std::size_t i = 0; i < bench.size(); ++i)
        {
            auto r =
                c.Post("/signin", nlohmann::json{{"name", "Bench " + std::to_string(i)}}.dump(), "application/json");
            if (!r || r->status != 200)
            {
                std::fprintf(stderr, "sign-up failed\n");
                return 1;
            }
            const auto doc = nlohmann::json::parse(r->body);
            bench[i] = {doc["player"], doc["secret"], doc["token"]};
        }
    }

    const Phase phases[] = {
        {"sign-in", 1, 0, 0}, {"score write", 0, 1, 0}, {"board read", 0, 0, 1}, {"mixed", 1, 3, 6}};
    const char* boards[] = {"LB_TOP_STAR", "LB_TOP_CROWN", "LB_TOP_FIRE_MODE"};
    std::atomic<std::int64_t> nextScore{0}; // above every seeded score, within every board's bounds
    std::printf("%s, %d server(s), %d clients, %d s a phase\n", db.rfind("postgres", 0) == 0 ? "PostgreSQL" : "SQLite",
                servers, clients, seconds);
    for (const Phase& phase : phases)
    {
        std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
        std::atomic<int> failures{0};
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(seconds);
        std::vector<std::thread> threads;
        for (int t = 0; t < clients; ++t)
            threads.emplace_back(
                [&, t]
                {
                    httplib::Client c("127.0.0.1", running[static_cast<std::size_t>(t % servers)]->Port());
                    c.set_keep_alive(true);
                    c.set_tcp_nodelay(true); // as the game's downloader does
                    std::mt19937 rng(static_cast<unsigned>(t));
                    const int total = phase.signIns + phase.writes + phase.reads;
                    for (int n = 0; n < 200000 && Clock::now() < end; ++n)
                    {
                        Bench& me = bench[static_cast<std::size_t>(t) * 8 + rng() % 8];
                        const int pick = static_cast<int>(rng() % static_cast<unsigned>(total));
                        const auto t0 = Clock::now();
                        auto send = [&]() -> httplib::Result
                        {
                            if (pick < phase.signIns)
                                return c.Post("/signin",
                                              nlohmann::json{{"player", me.id}, {"secret", me.secret}}.dump(),
                                              "application/json");
                            if (pick < phase.signIns + phase.writes)
                                return c.Post("/scores",
                                              nlohmann::json{{"token", me.token},
                                                             {"board", boards[rng() % 3]},
                                                             {"score", 5001 + nextScore++ % 60000}}
                                                  .dump(),
                                              "application/json");
                            return c.Post((std::string("/boards/") + boards[rng() % 3]).c_str(),
                                          nlohmann::json{{"token", me.token}}.dump(), "application/json");
                        };
                        const httplib::Result r = send();
                        latencies[static_cast<std::size_t>(t)].push_back(Ms(Clock::now() - t0));
                        if (!r || r->status != 200)
                            ++failures;
                    }
                });
        for (auto& th : threads)
            th.join();
        const double elapsed = Ms(Clock::now() - start) / 1000;
        std::vector<double> all;
        for (auto& l : latencies)
            all.insert(all.end(), l.begin(), l.end());
        std::sort(all.begin(), all.end());
        auto at = [&](double q)
        { return all.empty() ? 0.0 : all[std::min(all.size() - 1, std::size_t(q * all.size()))]; };
        std::printf("  %-12s %8.0f requests/s  p50 %6.2f ms  p99 %7.2f ms  (%zu requests, %d failed)\n", phase.name,
                    static_cast<double>(all.size()) / elapsed, at(0.5), at(0.99), all.size(), failures.load());
    }
    running.clear();
    if (!tempDir.empty())
        std::filesystem::remove_all(tempDir);
    return 0;
}
