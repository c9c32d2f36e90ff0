/*
 * Keeps each player's best score per board in nested maps and works out ranks only when View is
 * asked for them. Submit is the way new scores come in; m_clock numbers each new best, so equal
 * scores can be ordered by who got there first. ToJson and FromJson carry the whole book,
 * including the clock and the remembered submission ids, while ViewToJson and ViewFromJson carry
 * one ranked extract. What is read from JSON is checked field by field, and unusable entries are
 * skipped rather than failing the document.
 */
#include "platform/online/LeaderboardBook.h"

#include <algorithm>

namespace eng
{
namespace
{
// Once 4096 ids are held, each new one pushes out the oldest, and a report repeated after that
// counts again.
constexpr std::size_t kRememberedSubmissions = 4096;
constexpr std::size_t kLongestText = 64;

// The limit is in bytes: a 70-byte text keeps its first 64.
std::string Clip(std::string s) { return s.size() > kLongestText ? s.substr(0, kLongestText) : s; }

nlohmann::json EntryToJson(const LeaderboardEntry& e)
{
    return {{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}};
}

std::optional<LeaderboardEntry> EntryFromJson(const nlohmann::json& j)
{
    // Each contains() must come before the [] on the same key, since [] on a const object needs
    // the key to exist, and the type checks keep get() from throwing. The name alone is optional
    // and stays empty when absent.
    if (!j.is_object() || !j.contains("rank") || !j["rank"].is_number_integer() || !j.contains("score") ||
        !j["score"].is_number_integer() || !j.contains("player") || !j["player"].is_string())
        return std::nullopt;
    LeaderboardEntry e;
    e.rank = j["rank"].get<int>();
    e.score = j["score"].get<std::int64_t>();
    e.player = Clip(j["player"].get<std::string>());
    if (j.contains("name") && j["name"].is_string())
        e.name = Clip(j["name"].get<std::string>());
    return e;
}
} // namespace

bool LeaderboardBook::Submit(const std::string& board, const std::string& player, const std::string& name,
                             std::int64_t score, const std::string& submission)
{
    // Refused before the submission id is remembered, so the same id can still be used with a
    // valid score.
    if (score < 0 || board.empty() || player.empty())
        return false;
    // An empty id turns the duplicate check off. Any other is remembered even when the score turns
    // out not to be a new best.
    if (!submission.empty())
    {
        if (std::find(m_submissions.begin(), m_submissions.end(), submission) != m_submissions.end())
            return false;
        m_submissions.push_back(submission);
        if (m_submissions.size() > kRememberedSubmissions)
            m_submissions.pop_front();
    }
    // Creates the board and the player's row when they are new. The name is updated even when the
    // score is no improvement.
    Score& s = m_boards[Clip(board)][Clip(player)];
    if (!name.empty())
        s.name = Clip(name);
    // A row just created has order 0, so a first score of 0 is stored although 0 > 0 is false.
    // Equalling one's own best keeps the old order: with A and B both at 500 and A first, A stays
    // ahead after scoring 500 again.
    if (s.order == 0 || score > s.score)
    {
        s.score = score;
        s.order = ++m_clock;
    }
    return true;
}

// None means no score on that board, which differs from a best of 0. Using find keeps a query from
// creating rows.
std::optional<std::int64_t> LeaderboardBook::Best(const std::string& board, const std::string& player) const
{
    auto b = m_boards.find(board);
    if (b == m_boards.end())
        return std::nullopt;
    auto p = b->second.find(player);
    if (p == b->second.end())
        return std::nullopt;
    return p->second.score;
}

LeaderboardView LeaderboardBook::View(const std::string& board, const std::string& player, int top, int around) const
{
    LeaderboardView v;
    v.board = board;
    auto b = m_boards.find(board);
    if (b == m_boards.end())
        return v;
    // Points into the map instead of copying the scores; the pointers hold because nothing changes
    // the book during the call.
    std::vector<std::pair<std::string, const Score*>> ranked;
    for (const auto& [id, s] : b->second)
        ranked.emplace_back(id, &s);
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& c)
              {
                  if (a.second->score != c.second->score)
                      return a.second->score > c.second->score;
                  return a.second->order < c.second->order;
              });
    v.players = static_cast<int>(ranked.size());
    // The rank is the position plus one, so tied players get different ranks, such as 3 and 4.
    auto entry = [&](std::size_t i) {
        return LeaderboardEntry{static_cast<int>(i) + 1, ranked[i].first, ranked[i].second->name,
                                ranked[i].second->score};
    };
    for (std::size_t i = 0; i < ranked.size() && static_cast<int>(i) < top; ++i)
        v.top.push_back(entry(i));
    for (std::size_t i = 0; i < ranked.size(); ++i)
    {
        if (ranked[i].first != player)
            continue;
        v.me = entry(i);
        // The indices are unsigned, so subtracting past 0 would wrap. With around = 2, index 5
        // gives ranks 4 to 8, while index 1 starts at 0 and gives ranks 1 to 4.
        const std::size_t from = i >= static_cast<std::size_t>(around) ? i - around : 0;
        const std::size_t to = std::min(ranked.size(), i + around + 1);
        for (std::size_t k = from; k < to; ++k)
            v.nearby.push_back(entry(k));
        break;
    }
    return v;
}

nlohmann::json LeaderboardBook::ToJson() const
{
    // Starts as an object so that an empty book is written as {} and not null, which FromJson
    // would reject.
    nlohmann::json boards = nlohmann::json::object();
    for (const auto& [board, players] : m_boards)
    {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [id, s] : players)
            list.push_back({{"player", id}, {"name", s.name}, {"score", s.score}, {"order", s.order}});
        boards[board] = list;
    }
    return {{"boards", boards}, {"submissions", m_submissions}, {"clock", m_clock}};
}

bool LeaderboardBook::FromJson(const nlohmann::json& doc)
{
    m_boards.clear();
    m_submissions.clear();
    m_clock = 0;
    if (!doc.is_object() || !doc.contains("boards") || !doc["boards"].is_object())
        return false;
    for (const auto& [board, list] : doc["boards"].items())
    {
        if (!list.is_array())
            continue;
        for (const auto& e : list)
        {
            if (!e.is_object() || !e.contains("player") || !e["player"].is_string() || !e.contains("score") ||
                !e["score"].is_number_integer() || e["score"].get<std::int64_t>() < 0)
                continue;
            Score s;
            s.score = e["score"].get<std::int64_t>();
            s.name = e.contains("name") && e["name"].is_string() ? Clip(e["name"].get<std::string>()) : "";
            s.order = e.contains("order") && e["order"].is_number_integer() ? e["order"].get<std::int64_t>() : 0;
            // The clock ends at or above every loaded order, even if the stored clock is missing
            // or lower. With orders 3 and 7 and no clock, the next new best gets 8.
            m_clock = std::max(m_clock, s.order);
            m_boards[Clip(board)][Clip(e["player"].get<std::string>())] = s;
        }
    }
    if (doc.contains("submissions") && doc["submissions"].is_array())
        for (const auto& s : doc["submissions"])
            if (s.is_string() && m_submissions.size() < kRememberedSubmissions)
                m_submissions.push_back(s.get<std::string>());
    if (doc.contains("clock") && doc["clock"].is_number_integer())
        m_clock = std::max(m_clock, doc["clock"].get<std::int64_t>());
    return true;
}

nlohmann::json LeaderboardBook::ViewToJson(const LeaderboardView& v)
{
    nlohmann::json top = nlohmann::json::array(), nearby = nlohmann::json::array();
    for (const auto& e : v.top)
        top.push_back(EntryToJson(e));
    for (const auto& e : v.nearby)
        nearby.push_back(EntryToJson(e));
    // A missing `me` is written as null, which EntryFromJson turns back into none because null is
    // not an object.
    return {{"board", v.board},
            {"players", v.players},
            {"top", top},
            {"nearby", nearby},
            {"me", v.me ? EntryToJson(*v.me) : nlohmann::json(nullptr)}};
}

// Only the board name and the top list are required. Entries keep the order and ranks they came
// with, and each list stops at 100 however long the answer is.
std::optional<LeaderboardView> LeaderboardBook::ViewFromJson(const nlohmann::json& doc)
{
    if (!doc.is_object() || !doc.contains("board") || !doc["board"].is_string() || !doc.contains("top") ||
        !doc["top"].is_array())
        return std::nullopt;
    LeaderboardView v;
    v.board = Clip(doc["board"].get<std::string>());
    if (doc.contains("players") && doc["players"].is_number_integer())
        v.players = doc["players"].get<int>();
    for (const auto& e : doc["top"])
        if (auto x = EntryFromJson(e); x && v.top.size() < 100)
            v.top.push_back(*x);
    if (doc.contains("nearby") && doc["nearby"].is_array())
        for (const auto& e : doc["nearby"])
            if (auto x = EntryFromJson(e); x && v.nearby.size() < 100)
                v.nearby.push_back(*x);
    if (doc.contains("me"))
        v.me = EntryFromJson(doc["me"]);
    return v;
}

} // namespace eng
