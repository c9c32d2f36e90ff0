/*
 * Keeps each player's best score per board, ranks them and turns books and views into JSON and
 * back. Submit changes the records, View sorts a copy of one board on demand, and ToJson and
 * FromJson carry the whole state, including the remembered submission ids and m_clock, the counter
 * that settles ties. Text from outside goes through NextCodePoint and Append, on which CutUtf8 and
 * CleanPlayerName are built, so names come out as valid UTF-8. ViewFromJson reads what ViewToJson
 * writes, dropping bad entries one by one.
 */
#include "platform/online/LeaderboardBook.h"

#include <algorithm>
#include <climits>

namespace eng
{
namespace
{
// Bounds the memory and the file. An id pushed out by 4096 newer ones is no longer recognised as a
// repeat.
constexpr std::size_t kRememberedSubmissions = 4096;
// Counted in bytes, unlike kLongestName, which counts code points: a name of 24 characters can
// take up to 96 bytes.
constexpr std::size_t kLongestText = 64;

constexpr std::size_t kLongestName = 24;

std::string Clip(const std::string& s) { return CutUtf8(s, kLongestText); }

// The next code point of `s` from `i` (moved past it); -1 for a byte that does not start a
// well-formed UTF-8 sequence (one byte is skipped then).
long NextCodePoint(std::string_view s, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    // The leading bits give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so three. A
    // continuation byte such as 0xA9 matches none and gives 0.
    const int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > s.size())
    {
        ++i;
        return -1;
    }
    // The mask strips the length bits of the first byte. For C3 A9, 0xC3 & 0x1f is 3, and the loop
    // makes (3 << 6) | 0x29 = 0xE9.
    long cp = length == 1 ? b : b & (0x7f >> length);
    for (int k = 1; k < length; ++k)
    {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 2)
        {
            // Only the first byte is skipped, as the one that broke the sequence may start a
            // character itself: after a stray 0xC3, a following 'a' is kept.
            ++i;
            return -1;
        }
        cp = (cp << 6) | (c & 0x3f);
    }
    // Indexed by length, the lowest value that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong; surrogates and values above 0x10ffff are refused too.
    static const long smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
    {
        ++i;
        return -1;
    }
    i += length;
    return cp;
}

// Expects a code point that NextCodePoint accepted. Its -1 would fall into the first branch and
// write a stray byte, so callers filter negatives out first.
void Append(std::string& out, long cp)
{
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    else
    {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

bool IsControl(long cp)
{
    // Besides the control ranges this covers line separators, zero-width characters and direction
    // marks, which could hide or reorder the text around a name.
    return cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || cp == 0x2028 || cp == 0x2029 || (cp >= 0x200b && cp <= 0x200f) ||
           (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xfeff;
}

nlohmann::json EntryToJson(const LeaderboardEntry& e)
{
    return {{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}};
}

std::optional<LeaderboardEntry> EntryFromJson(const nlohmann::json& j)
{
    // Rank and score are required; the other fields are optional. A JSON null is not an object and
    // gives none, which is how a view without "me" is read.
    if (!j.is_object() || !j.contains("rank") || !j["rank"].is_number_integer() || !j.contains("score") ||
        !j["score"].is_number_integer())
        return std::nullopt;
    LeaderboardEntry e;
    // Clamped while still 64 bits wide, so 5000000000 becomes INT32_MAX instead of wrapping in the
    // cast.
    e.rank = static_cast<int>(std::clamp<std::int64_t>(j["rank"].get<std::int64_t>(), 0, INT32_MAX));
    e.score = j["score"].get<std::int64_t>();
    // The server marks the reader's own entries; a book on this device names its players.
    if (j.contains("you") && j["you"].is_boolean() && j["you"].get<bool>())
        e.player = "you";
    else if (j.contains("player") && j["player"].is_string())
        e.player = Clip(j["player"].get<std::string>());
    if (j.contains("name") && j["name"].is_string())
        e.name = CleanPlayerName(j["name"].get<std::string>());
    return e;
}
} // namespace

std::string CutUtf8(std::string_view text, std::size_t maxBytes)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();)
    {
        const std::size_t before = out.size();
        const long cp = NextCodePoint(text, i);
        if (cp < 0)
            continue;
        Append(out, cp);
        // The character is appended first and taken back if it does not fit: "aé" with a limit of
        // 2 reaches 3 bytes and is cut back to "a", never to half a character.
        if (out.size() > maxBytes)
        {
            out.resize(before);
            break;
        }
    }
    return out;
}

std::string CleanPlayerName(std::string_view name)
{
    // Decoded in full before filtering, because the tag search has to look ahead. The limit of
    // 4096 code points bounds the work on very long input.
    std::vector<long> cps;
    for (std::size_t i = 0; i < name.size() && cps.size() < 4096;)
        if (const long cp = NextCodePoint(name, i); cp >= 0)
            cps.push_back(IsControl(cp) || cp == 0x3000 ? ' ' : cp);
    std::string out;
    std::size_t count = 0;
    bool space = false;
    for (std::size_t i = 0; i < cps.size() && count < kLongestName; ++i)
    {
        long cp = cps[i];
        if (cp == '<')
        {
            // A tag: everything up to its '>' goes; a '<' with no '>' after it goes alone.
            std::size_t end = i + 1;
            // The search also stops at another '<', so "a<b<c>d" loses the first '<' alone and
            // then "<c>", leaving "abd".
            while (end < cps.size() && cps[end] != '>' && cps[end] != '<')
                ++end;
            if (end < cps.size() && cps[end] == '>')
                i = end;
            continue;
        }
        if (cp == '>')
            continue;
        if (cp == ' ')
        {
            // A space is only noted here and written once a visible character follows, so runs
            // shrink to one and leading and trailing spaces vanish.
            space = !out.empty();
            continue;
        }
        if (space)
        {
            // With 23 characters taken, the space would be the 24th and leave no room for what
            // follows, so the name ends here without it.
            if (count + 1 >= kLongestName)
                break;
            out += ' ';
            ++count;
            space = false;
        }
        Append(out, cp);
        ++count;
    }
    return out;
}

bool LeaderboardBook::Submit(const std::string& board, const std::string& player, const std::string& name,
                             std::int64_t score, const std::string& submission)
{
    // Refused before anything is stored, so the submission id stays free for a later valid report.
    if (score < 0 || board.empty() || player.empty())
        return false;
    // Ids are kept as text the book's file can hold (bytes that are not UTF-8 are dropped).
    if (const std::string id = Clip(submission); !id.empty())
    {
        // Ids are compared after clipping to 64 bytes. An empty id skips this check, so such
        // reports are not recognised as repeats.
        if (std::find(m_submissions.begin(), m_submissions.end(), id) != m_submissions.end())
            return false;
        m_submissions.push_back(id);
        if (m_submissions.size() > kRememberedSubmissions)
            m_submissions.pop_front();
    }
    Score& s = m_boards[Clip(board)][Clip(player)];
    // The name is refreshed even when the score is no better; one that cleans to nothing leaves
    // the old name.
    if (const std::string clean = CleanPlayerName(name); !clean.empty())
        s.name = clean;
    // A new record has order 0, so a first score of 0 is stored although it does not exceed the
    // default. An equal score later keeps the earlier order and with it the better place in a tie.
    if (s.order == 0 || score > s.score)
    {
        s.score = score;
        s.order = ++m_clock;
    }
    return true;
}

std::optional<std::int64_t> LeaderboardBook::Best(const std::string& board, const std::string& player) const
{
    auto b = m_boards.find(board);
    if (b == m_boards.end())
        return std::nullopt;
    auto p = b->second.find(player);
    if (p == b->second.end())
        return std::nullopt;
    // A score of 0 is a real result here; only the empty optional means the player has none.
    return p->second.score;
}

LeaderboardView LeaderboardBook::View(const std::string& board, const std::string& player, int top, int around) const
{
    LeaderboardView v;
    v.board = board;
    auto b = m_boards.find(board);
    if (b == m_boards.end())
        return v;
    // The pointers refer into m_boards and hold because this const method changes nothing there.
    std::vector<std::pair<std::string, const Score*>> ranked;
    for (const auto& [id, s] : b->second)
        ranked.emplace_back(id, &s);
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& c)
              {
                  if (a.second->score != c.second->score)
                      return a.second->score > c.second->score;
                  // A lower order means the score was reached earlier. Tied players still get
                  // different ranks, since a rank is simply the position plus one.
                  return a.second->order < c.second->order;
              });
    v.players = static_cast<int>(ranked.size());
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
        // The comparison avoids an unsigned wrap below zero. With 10 players and around 2, index 1
        // gives 0 to 4, ranks 1 to 4; index 9 gives 7 to 10, ranks 8 to 10.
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
    // Made an object from the start, so a book without boards is written as {} and FromJson
    // accepts it; a null would be refused.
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
    // Cleared before the check, so a refused document leaves nothing of the former book behind.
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
            s.name = e.contains("name") && e["name"].is_string() ? CleanPlayerName(e["name"].get<std::string>()) : "";
            s.order = e.contains("order") && e["order"].is_number_integer() ? e["order"].get<std::int64_t>() : 0;
            // The clock is raised to the highest order seen, and again below to the stored clock
            // if that is higher. With orders 3 and 7 and a stored clock of 5 it ends at 7, so the
            // next best gets 8 and ranks behind earlier ties.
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
    return {{"board", v.board},
            {"players", v.players},
            {"top", top},
            {"nearby", nearby},
            {"me", v.me ? EntryToJson(*v.me) : nlohmann::json(nullptr)}};
}

std::optional<LeaderboardView> LeaderboardBook::ViewFromJson(const nlohmann::json& doc)
{
    // Only the board name and the top list are required; a missing player count stays 0, and
    // missing nearby entries or "me" stay empty.
    if (!doc.is_object() || !doc.contains("board") || !doc["board"].is_string() || !doc.contains("top") ||
        !doc["top"].is_array())
        return std::nullopt;
    LeaderboardView v;
    v.board = Clip(doc["board"].get<std::string>());
    if (doc.contains("players") && doc["players"].is_number_integer())
        v.players = static_cast<int>(std::clamp<std::int64_t>(doc["players"].get<std::int64_t>(), 0, INT32_MAX));
    // An entry that cannot be read is left out without failing the view, and each list stops at
    // 100 entries whatever the answer holds.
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
