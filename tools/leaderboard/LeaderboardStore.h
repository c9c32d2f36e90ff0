// Where the leaderboard server keeps everything: players (an id and the hash of their secret,
// never the secret), sessions (the hash of each token, its player and when it expires), each
// player's best per board, and the submissions already counted. The server holds nothing of
// its own, so several servers can share one PostgreSQL database. Every write is durable before
// the call returns. Calls may come from many threads; each takes a connection of its own.
#pragma once

#include "platform/online/LeaderboardBook.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tools
{

class SqlLink;

struct StoredPlayer
{
    std::string id;
    std::string secretHash;
    std::string name;
};

struct SubmitOutcome
{
    bool taken = false; // false: this submission was counted before
    std::int64_t best = 0;
};

class LeaderboardStore
{
  public:
    virtual ~LeaderboardStore() = default;

    // Null (with a reason in `error`) when the database cannot be opened, is damaged, is of a
    // newer schema than this server knows, or cannot be written. Nothing is overwritten then.
    static std::unique_ptr<LeaderboardStore> Open(const std::string& where, std::string& error, int connections = 8);

    // Each returns nullopt (or false) when the database did not answer; the error says why.
    virtual bool AddPlayer(const StoredPlayer& p, std::int64_t now) = 0;
    virtual std::optional<std::optional<StoredPlayer>> Player(const std::string& id) = 0;
    virtual bool Rename(const std::string& id, const std::string& name) = 0;
    virtual bool AddSession(const std::string& tokenHash, const std::string& player, std::int64_t expires) = 0;
    // The player a live session belongs to; an inner nullopt for no such session.
    virtual std::optional<std::optional<std::string>> SessionPlayer(const std::string& tokenHash, std::int64_t now) = 0;
    virtual std::optional<SubmitOutcome> Submit(const std::string& board, const std::string& player, std::int64_t score,
                                                const std::string& submission, std::int64_t now) = 0;
    // The board as anyone may see it: ranks, names and scores; `me` and `nearby` for `player`
    // (empty for none). The entries' player fields hold "you" for the reader's own, else nothing.
    virtual std::optional<eng::LeaderboardView> View(const std::string& board, const std::string& player, int top,
                                                     int around) = 0;
    virtual std::optional<std::optional<std::int64_t>> Best(const std::string& board, const std::string& player) = 0;
    // Drops expired sessions and submissions older than `before`.
    virtual bool Prune(std::int64_t now, std::int64_t submissionsBefore) = 0;
    virtual std::int64_t SubmissionsCounted() = 0;
    // Adds `count` players with a best on each board, in a few bulk statements (benchmarks).
    virtual bool Seed(std::int64_t count, const std::vector<std::string>& boards, std::int64_t maxScore) = 0;
    virtual std::string LastError() = 0;
    virtual const char* Kind() const = 0;
};

} // namespace tools
