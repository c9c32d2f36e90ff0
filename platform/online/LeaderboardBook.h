// Leaderboards as plain data: per board, each player's best score and name, ranked highest
// first (ties: the earlier score first), plus the identifiers of the submissions already taken,
// so a report that arrives twice counts once. The local stand-in of the games service keeps one
// in a file in the data folder; the leaderboard server tool keeps one behind HTTP.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng
{

// A name as players see it on a board: valid UTF-8, no control characters, no markup (nothing
// between '<' and '>', and no '<' or '>' left), spaces run together, at most 24 characters.
std::string CleanPlayerName(std::string_view name);
// The longest start of `text` of at most `maxBytes` bytes that ends on a character boundary;
// bytes that are not UTF-8 are dropped.
std::string CutUtf8(std::string_view text, std::size_t maxBytes);

struct LeaderboardEntry
{
    int rank = 0; // 1 = best
    // The player's id in a book kept on this device; in a view read from the server, "you" for
    // the reader's own entries and empty for everyone else (the server shows no ids).
    std::string player;
    std::string name;
    std::int64_t score = 0;
    bool operator==(const LeaderboardEntry&) const = default;
};

// What a leaderboard screen shows of one board for one player.
struct LeaderboardView
{
    std::string board;
    int players = 0;
    std::vector<LeaderboardEntry> top;    // the best few
    std::vector<LeaderboardEntry> nearby; // the player and the entries just above and below
    std::optional<LeaderboardEntry> me;   // none when the player has no score on the board
};

class LeaderboardBook
{
  public:
    // False (and nothing changes) when the submission id was taken before or the score is
    // negative. A lower score than the player's best is taken but changes nothing.
    bool Submit(const std::string& board, const std::string& player, const std::string& name, std::int64_t score,
                const std::string& submission);
    LeaderboardView View(const std::string& board, const std::string& player, int top = 10, int around = 2) const;
    std::optional<std::int64_t> Best(const std::string& board, const std::string& player) const;

    nlohmann::json ToJson() const;
    // False for a document that is not a book; the book is then left empty.
    bool FromJson(const nlohmann::json& doc);

    static nlohmann::json ViewToJson(const LeaderboardView& v);
    static std::optional<LeaderboardView> ViewFromJson(const nlohmann::json& doc);

  private:
    struct Score
    {
        std::string name;
        std::int64_t score = 0;
        std::int64_t order = 0; // when the best was reached, for ties
    };
    std::map<std::string, std::map<std::string, Score>> m_boards;
    std::deque<std::string> m_submissions; // newest last, bounded
    std::int64_t m_clock = 0;
};

} // namespace eng
