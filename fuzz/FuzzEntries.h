// What each fuzz target does with one input. The libFuzzer programs and the corpus replay test
// both call these, so the test replays the corpus through exactly the code the fuzzer ran.
//
// Every entry returns whether the input was accepted. A refusal must be a clean false; a
// broken promise (a refused input without a reason, a record that does not read back the same)
// throws BrokenPromise, which the fuzzer reports as a crash and the test as a failure.
#pragma once

#include "content/LevelData.h"
#include "framework/TagFile.h"
#include "framework/TagLine.h"
#include "framework/TagSyntax.h"
#include "platform/core/Log.h"
#include "platform/core/OutsideJson.h"
#include "platform/core/Scene.h"
#include "platform/io/Crypto.h"
#include "platform/io/FileSystem.h"
#include "platform/io/IoLog.h"
#include "platform/io/Settings.h"
#include "platform/io/Web.h"
#include "platform/online/LeaderboardBook.h"
#include "platform/online/RemoteConfigClient.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "progress/Catalogue.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "progress/SaveData.h"
#include "progress/SaveFile.h"
#include "services/AdsConfig.h"
#include "services/CrossPromotion.h"
#include "services/RemoteConfigService.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <unistd.h>

namespace fuzz
{

using namespace game;

struct BrokenPromise : std::logic_error
{
    using std::logic_error::logic_error;
};

inline void Expect(bool holds, const char* promise)
{
    if (!holds)
        throw BrokenPromise(promise);
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The file, settings and crypto layers log every refusal; a fuzzer makes millions of them.
inline void Quiet()
{
    eng::SetIoLogSink([](std::string_view, eng::IoLogKind) {});
    eng::SetLogEcho(false);
}

// How deep a value's arrays and objects nest, walked without recursion.
inline int JsonDepth(const nlohmann::json& root)
{
    int deepest = 0;
    std::vector<std::pair<const nlohmann::json*, int>> todo{{&root, 0}};
    while (!todo.empty())
    {
        const auto [v, depth] = todo.back();
        todo.pop_back();
        if (!v->is_structured())
            continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& child : *v)
            todo.push_back({&child, depth + 1});
    }
    return deepest;
}

// A remote-configuration answer as the game takes it: read (nested no deeper than outside JSON
// may be, a refusal saying why), activated, then each of the game's seven values read as the
// service reads them, with their log lines short.
inline bool FuzzRemoteConfig(const std::uint8_t* data, std::size_t size)
{
    static eng::Web web; // never asked for anything here
    eng::RemoteConfigClient client(web);
    const std::string_view text = Text(data, size);
    const bool accepted = client.Receive(text);
    std::map<std::string, nlohmann::json> values;
    std::string why;
    Expect(eng::RemoteConfigClient::ReadAnswer(text, values, why) == accepted, "reading an answer is repeatable");
    if (!accepted)
    {
        Expect(!client.Info().detail.empty() && client.Info().status == eng::LastFetchStatus::Failure,
               "a refused answer fails the fetch and says why");
        return false;
    }
    Expect(client.Activate(), "an accepted answer can be activated");
    for (const auto& [key, value] : values)
    {
        Expect(JsonDepth(value) < eng::kOutsideJsonDepth, "an accepted value nests within the bound");
        Expect(eng::JsonPreview(value).size() <= 90, "a value's log preview is short");
        Expect(client.HasActiveValue(key), "every key of the answer is active");
    }
    eng::ClearRecentLog();
    for (const char* key : {AdsConfig::FIRST_AD_LEVEL, AdsConfig::AD_FREQUENCY_LEVELS, AdsConfig::DEFAULT_MODE,
                            AdsConfig::RATING_POP_UP, AdsConfig::PLEASE_RATE_POP_UP})
    {
        const int n = RemoteConfigService::ReadInt(client, key, 3);
        Expect(n >= 0 && n <= 1000000, "a whole-number value is in range or the kept one");
        client.GetInt(key);
    }
    for (const char* key : {AdsConfig::FIRST_AD_SECONDS, AdsConfig::AD_FREQUENCY_SECONDS})
    {
        const float f = RemoteConfigService::ReadFloat(client, key, 40);
        Expect(std::isfinite(f) && f >= 0 && f <= 1000000, "a number value is in range or the kept one");
        client.GetDouble(key);
    }
    for (const std::string& line : eng::RecentLog())
        Expect(line.size() < 400, "a refused value is logged in one short line");
    return true;
}

// Rough glyph measures, so names lay out as on the page without a font file.
struct FuzzMetrics final : eng::TextMetrics
{
    float Advance(std::string_view s, float size, bool) const override
    {
        return static_cast<float>(s.size()) * size * 0.5f;
    }
    float Ascent(float size, bool) const override { return size * 0.8f; }
    float Descent(float size, bool) const override { return size * 0.2f; }
    float LineHeight(float size, bool) const override { return size * 1.2f; }
};

// A board as the game reads the leaderboard server's answer: a view the page can show (a
// bounded number of rows, short names and ids), every name laid out as plain text on one line,
// with no markup taking effect, and the view written and read back unchanged.
inline bool FuzzBoardView(const std::uint8_t* data, std::size_t size)
{
    const nlohmann::json doc = eng::ParseOutsideJson(Text(data, size));
    Expect(doc.is_discarded() || JsonDepth(doc) <= eng::kOutsideJsonDepth, "an accepted answer nests within the bound");
    const std::optional<eng::LeaderboardView> v = eng::LeaderboardBook::ViewFromJson(doc);
    if (!v)
        return false;
    Expect(v->top.size() <= 100 && v->nearby.size() <= 100, "a view has a bounded number of rows");
    static const FuzzMetrics metrics;
    eng::TextLayoutSettings row;
    row.box = {600, 60};
    row.horizontal = eng::HorizontalWrapMode::Overflow;
    row.baseSize = 40;
    std::vector<const eng::LeaderboardEntry*> entries;
    for (const auto& e : v->top)
        entries.push_back(&e);
    for (const auto& e : v->nearby)
        entries.push_back(&e);
    if (v->me)
        entries.push_back(&*v->me);
    for (const eng::LeaderboardEntry* e : entries)
    {
        Expect(e->name.size() <= 64 && e->player.size() <= 64, "names and ids are short");
        const std::string& shown = e->name.empty() ? e->player : e->name;
        const std::vector<eng::TextSpan> spans = eng::PlainTextSpans(shown, eng::TextStyle{});
        Expect(spans.size() <= 1, "a name is one span");
        for (const eng::TextSpan& span : spans)
        {
            Expect(span.text.size() == shown.size() && span.icon < 0 && !span.lineBreak &&
                       span.style == eng::TextStyle{},
                   "a name is shown as written, in the row's own style");
            Expect(std::none_of(span.text.begin(), span.text.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                   "no control character reaches the page");
        }
        const eng::TextLayout l = eng::LayoutText(spans, metrics, row);
        Expect(l.lines.size() <= 1, "a name takes one line");
    }
    return true;
}

// The cross-promotion list as the game reads it: every app kept has a name and a store id, its
// cached video lies directly in the cache folder under a hashed name, and its video address is
// the pattern with the name encoded (nothing in the name can reach the address's path or host).
inline bool FuzzCrossPromotionList(const std::uint8_t* data, std::size_t size)
{
    const std::vector<AppURLInfo> apps = CrossPromotion::ParseList(std::string(Text(data, size)));
    const std::filesystem::path folder(CrossPromotion::CacheFolder());
    const std::string pattern = "https://videos.example/promo/{0}.mp4";
    for (const AppURLInfo& a : apps)
    {
        Expect(!a.appName.empty() && !a.bundleID.empty(), "an app has a name and a store id");
        const std::filesystem::path path(CrossPromotion::CachePath(a.bundleID, a.version));
        Expect(path.parent_path() == folder, "a cached video lies directly in the cache folder");
        const std::string file = path.filename().string();
        Expect(file.starts_with("crosspromotion_") && file.ends_with(".mp4") &&
                   std::all_of(file.begin(), file.end(),
                               [](char c) {
                                   return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                                          c == '.';
                               }),
               "a cached video's name is made by the game");
        const std::string url = CrossPromotion::VideoUrl(pattern, a.appName);
        Expect(url.starts_with("https://videos.example/promo/") && url.ends_with(".mp4"), "the address keeps its host");
        const std::string middle = url.substr(29, url.size() - 29 - 4);
        Expect(std::all_of(middle.begin(), middle.end(),
                           [](char c) {
                               return std::isalnum(static_cast<unsigned char>(c)) || c == '%' || c == '-' || c == '_' ||
                                      c == '.' || c == '~';
                           }),
               "the name is encoded in the address");
    }
    return !apps.empty();
}

// The save record as the progress store reads it: a refusal says why, and an accepted record
// is written and read again without change (what the store saves, it must load).
inline bool FuzzSaveRecord(std::string_view json)
{
    std::string why;
    const std::optional<SaveData> d = SaveData::FromJson(json, &why);
    if (!d)
    {
        Expect(!why.empty(), "a refused save record says why");
        return false;
    }
    const std::optional<SaveData> again = SaveData::FromJson(d->ToJson());
    Expect(again.has_value(), "a record's own JSON is a record");
    Expect(*again == *d, "a record reads back from its own JSON unchanged");
    return true;
}

inline bool FuzzSaveRecord(const std::uint8_t* data, std::size_t size) { return FuzzSaveRecord(Text(data, size)); }

// The save file's road from the disk to a record: Base64 text -> IV and DES-CBC -> UTF-8 JSON
// -> record. The first byte picks what the rest is:
//   0  the file text itself (exercises the Base64 reader on any text);
//   1  the file's bytes (IV || cipher), Base64-encoded here (short buffers, broken padding);
//   2  a JSON body, enciphered here under the game's password, so the fuzzer reaches the
//      record parse through the whole road (random cipher bytes almost never decipher).
inline bool FuzzSaveDecoder(const std::uint8_t* data, std::size_t size)
{
    const std::string password = game::SaveFile::DEFAULT_PASSWORD;
    std::string plain = "untouched";
    if (size == 0)
    {
        Expect(!game::SaveFile::TryDecrypt({}, password, plain) && plain.empty(),
               "an empty save file is refused with an empty text");
        return false;
    }
    const int mode = data[0] % 3;
    const std::string_view rest = Text(data + 1, size - 1);
    std::string fileText;
    switch (mode)
    {
    case 0:
        fileText = rest;
        break;
    case 1:
    {
        fileText = eng::Base64Encode(eng::AsBytes(rest));
        const std::optional<eng::Bytes> back = eng::Base64Decode(fileText);
        const std::span<const std::uint8_t> raw = eng::AsBytes(rest);
        Expect(back && std::equal(back->begin(), back->end(), raw.begin(), raw.end()),
               "Base64 reads back what it wrote");
        break;
    }
    default:
    {
        const std::optional<std::string> sealed = game::SaveFile::Encrypt(rest, password);
        Expect(sealed.has_value(), "any body can be enciphered");
        fileText = *sealed;
        break;
    }
    }

    const bool opened = game::SaveFile::TryDecrypt(fileText, password, plain);
    if (!opened)
    {
        Expect(plain.empty(), "a file that does not decipher gives an empty text");
        const bool ascii =
            std::all_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        Expect(mode != 2 || !ascii, "a file the game enciphered deciphers again");
        return false;
    }
    if (mode == 2)
        Expect(plain == rest, "deciphering gives back the enciphered body");
    if (mode == 1)
        Expect(rest.size() >= 16 && (rest.size() - 8) % 8 == 0, "only an IV and whole cipher blocks decipher");
    return FuzzSaveRecord(plain);
}

// Level data as the content layer reads it: a refusal says why; an accepted level has an
// outline to cut and nothing but finite numbers.
inline bool FuzzLevelData(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const std::optional<LevelData> d = ParseLevelData(std::string(Text(data, size)), error);
    if (!d)
    {
        Expect(!error.empty(), "refused level data says why");
        return false;
    }
    const auto finite = [](eng::Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    Expect(d->outline.size() >= 3, "a level's outline has at least three points");
    Expect(std::all_of(d->outline.begin(), d->outline.end(), finite), "outline points are finite");
    Expect(!d->perfect || (finite(d->perfect->first) && finite(d->perfect->second)), "perfect points are finite");
    Expect(std::isfinite(d->pixelsPerUnit) && d->pixelsPerUnit > 0, "pixels per unit is a positive number");
    const eng::Color c = d->lineColor;
    Expect(std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a),
           "the line colour is finite");
    Expect(std::isfinite(d->difficulty), "the difficulty is finite");
    return true;
}

// The catalogue reader with its checks: a refusal names the problem and leaves the caller's
// catalogue as it was; an accepted catalogue holds what the unlock rules and lookups rely on.
inline bool FuzzCatalogue(const std::uint8_t* data, std::size_t size)
{
    Catalogue out;
    out.levels.push_back(LevelEntry{.id = 7, .object = "kept"});
    const std::string error = ReadCatalogue(Text(data, size), out);
    if (!error.empty())
    {
        Expect(out.levels.size() == 1 && out.levels[0].object == "kept" && out.fireMode.empty() &&
                   out.specials.empty() && out.blockConditions.empty(),
               "a refused catalogue leaves the old one untouched");
        return false;
    }
    Expect(!out.levels.empty(), "a catalogue has levels");
    std::set<int> ids;
    int highest = -1;
    for (const LevelEntry& e : out.levels)
    {
        Expect(e.id >= 0 && !e.special && !e.object.empty(), "a normal level has an id and an object");
        Expect(ids.insert(e.id).second, "normal level ids are unique");
        highest = std::max(highest, e.id);
    }
    Expect(out.levels.back().id == highest, "the final level comes last");
    for (const LevelEntry& e : out.fireMode)
        Expect(e.endlessDiff >= 0, "a Fire-mode object has a band");
    std::set<int> groups;
    for (const ChallengeGroup& g : out.specials)
    {
        Expect(groups.insert(g.id).second, "special block ids are unique");
        Expect(!g.levels.empty(), "a special block has levels");
        for (int k = 0; k < static_cast<int>(g.levels.size()); ++k)
        {
            const LevelEntry* e = g.GetObj(k);
            Expect(e && e->special && e->GetBlockID() == g.id,
                   "a special block's levels are found as 0 ... n-1 of that block");
        }
    }
    return true;
}

// Tag text as the localiser and the cross-promotion list read it: a refusal names a line of
// the text; an accepted text is a well-formed tree (every node in exactly one list, parents
// set, section names valid, each section found again by its name), and every argument reader
// copes with every argument. A line's name may be empty (a line that is only "" says so).
inline void CheckTagDir(const fw::TagDir& d, int depth)
{
    Expect(depth <= 201, "sections nest no deeper than the parser allows");
    Expect(d.m_lines.size() + d.m_dirs.size() == d.m_nodes.size(), "every node is a line or a section");
    size_t line = 0, dir = 0;
    for (const auto& n : d.m_nodes)
    {
        Expect(n->m_parent == &d, "a node's parent is the section holding it");
        if (n->m_type == fw::TagNodeType::TYPE_TAGDIR)
        {
            const auto& sub = static_cast<const fw::TagDir&>(*n);
            Expect(dir < d.m_dirs.size() && d.m_dirs[dir++] == &sub, "sections keep file order");
            Expect(fw::tag::IsValidName(sub.m_name), "a section's name is a valid name");
            Expect(d.GetDir(sub.m_name) != nullptr, "a section is found by its name");
            CheckTagDir(sub, depth + 1);
            continue;
        }
        const auto& l = static_cast<const fw::TagLine&>(*n);
        Expect(line < d.m_lines.size() && d.m_lines[line++] == &l, "lines keep file order");
        for (int i = 0; i <= l.ArgCount(); ++i)
        {
            std::string s;
            Expect(l.GetArgString(i, s) == (i < l.ArgCount()), "every present argument reads as a string");
            int32_t n32 = 0;
            uint32_t u32 = 0;
            int64_t n64 = 0;
            float f = 0;
            bool b = false;
            eng::Vector2 v2;
            eng::Vector3 v3;
            eng::Color c;
            fw::Quaternion q;
            l.GetArgInt(i, n32);
            l.GetArgDword(i, u32);
            l.GetArgInt64(i, n64);
            if (l.GetArgFloat(i, f))
                Expect(std::isfinite(f), "a number read is finite");
            l.GetArgBool(i, b);
            l.GetArgVector2(i, v2);
            l.GetArgVector3(i, v3);
            l.GetArgColor(i, c);
            if (l.GetArgQuaternion(i, q, true))
                Expect(std::isfinite(q.x) && std::isfinite(q.w), "a normalised rotation is finite");
        }
    }
}

inline bool FuzzTagText(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = Text(data, size);
    fw::TagFile file;
    const std::optional<fw::TagError> err = file.LoadFromData(text, "fuzz");
    CheckTagDir(file.m_root, 0);
    if (err)
    {
        Expect(!err->message.empty(), "a refused text says why");
        const auto lines = std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r') +
                           std::count(text.begin(), text.end(), '\0');
        Expect(err->line >= 1 && err->line <= lines + 1, "a refusal names a line of the text");
        return false;
    }
    Expect(fw::tag::IsValidName(file.m_root.m_name), "the root is named by the header");
    return true;
}

// A save record loaded by the progress store from its file, then asked every question the game
// asks of it: the last level and its caption, the totals, the unlock state of levels and blocks
// (normal and special), and the unlock steps of the shipped catalogue. Promises: what the store
// loads names no level beyond kMaxLevelId, so the caption's next level and every total stay in
// range; the totals fit the record; the last open level is open and the one after it is not;
// and what the store saves, it loads again.
class StoreWorld
{
  public:
    // The store's files go to a folder of this process's own; the data folder and the stored
    // settings' folder are put back afterwards.
    StoreWorld()
        : m_dataDir(eng::DataDir()),
          m_settingsDir(std::filesystem::path(eng::Settings::Get().FilePath()).parent_path().string())
    {
        eng::SetDataDir(Folder());
        eng::Settings::Get().SetFolder(Folder());
        std::error_code ec;
        std::filesystem::remove(eng::DataPath(SaveFile::SAVE_FILE_NAME), ec);
        eng::SceneManager::Get().Reset();
    }
    ~StoreWorld()
    {
        eng::SceneManager::Get().Reset();
        eng::Settings::Get().SetFolder(m_settingsDir);
        eng::SetDataDir(m_dataDir);
    }
    StoreWorld(const StoreWorld&) = delete;
    StoreWorld& operator=(const StoreWorld&) = delete;

    // The shipped catalogue, read once.
    static const Catalogue& GameCatalogue()
    {
        static const Catalogue c = []
        {
            Catalogue out;
            const std::string error =
                LoadCatalogueFile(std::string(TOVARA_SOURCE_DIR) + "/assets/" + Catalogue::ASSET, out);
            if (!error.empty())
                throw BrokenPromise("the shipped catalogue reads");
            return out;
        }();
        return c;
    }

  private:
    static const std::string& Folder()
    {
        static const std::string dir = []
        {
            std::string t = (std::filesystem::temp_directory_path() / "tovara-fuzz-store-XXXXXX").string();
            if (!::mkdtemp(t.data()))
                throw BrokenPromise("a folder for the store's files");
            return t;
        }();
        return dir;
    }

    std::string m_dataDir, m_settingsDir;
};

inline bool FuzzProgressStore(const std::uint8_t* data, std::size_t size)
{
    const std::string json(Text(data, size));
    if (!SaveData::FromJson(json))
        return false; // the record parse itself is fuzz_save_record's
    StoreWorld world;
    Expect(SaveFile::Save(json).ok, "a record is written to the save file");
    ProgressStore& s = ProgressStore::Get();
    eng::GameObject* loader = eng::GameObject::Create("GameLoader");
    LevelCatalogue* cat = loader->AddComponent<LevelCatalogue>();
    cat->SetCatalogue(StoreWorld::GameCatalogue());

    const int last = s.GetLastLevel();
    Expect(last >= 0 && last <= kMaxLevelId, "the last open level is one a catalogue may hold");
    Expect(("Level #" + std::to_string(last + 1)).size() <= 12, "the caption names the next level");
    std::unordered_set<int> ids;
    for (const LevelSaveData& l : s.Record().m_levelSaveData)
    {
        Expect(l.m_id >= 0 && l.m_id <= kMaxLevelId, "every loaded level id is one a catalogue may hold");
        ids.insert(l.m_id);
    }
    const int stars = s.GetTotalStar(), crowns = s.GetTotalKing();
    Expect(stars >= 0 && stars <= 2 * static_cast<int>(ids.size()), "at most two stars per level");
    Expect(crowns >= 0 && crowns <= static_cast<int>(ids.size()), "at most one crown per level");
    Expect(s.IsLevelUnlocked(LevelId{LevelId::BlockOf(last), last, false}), "the last open level is open");
    Expect(!s.IsLevelUnlocked(LevelId{LevelId::BlockOf(last + 1), last + 1, false}), "the level after it is not");

    // The level list's questions, for the levels on record and the ones beside them.
    for (const int id : ids)
        for (const int k : {id, id + 1})
        {
            const LevelId level{LevelId::BlockOf(k), k, false};
            s.IsLevelFinished(level);
            s.IsLastLevelUnlocked(level);
            s.GetStarForListItem(level);
            s.IsBlockUnlocked(level.block, false);
            cat->GetBlockProgressString(level.block, false);
            cat->IsBlockFinished(level.block, false);
            cat->GetBlockTitle(level.block, false);
        }
    std::vector<int> groups;
    for (const GroupSaveData& g : s.Record().m_challengeSaveData)
        groups.push_back(g.m_id);
    for (const int g : groups)
    {
        s.IsBlockUnlocked(g, true);
        const int lastSpecial = s.GetLastSpecialLevel(g);
        const LevelId level{g, std::max(lastSpecial, 0), true};
        s.IsSpecialNewUnlock(level);
        s.GetStar(level);
        cat->GetBlockProgressString(g, true);
    }
    s.HaveNew();
    s.IsFirstLevelFinished();
    s.IsFireModeUnlocked();
    cat->CanUnlockFireMode();
    cat->IsAllLevelsFinished();

    // The steps after a win: the next level, the next block, the special blocks.
    s.NextLevel(nullptr);
    const int after = s.GetLastLevel();
    Expect(after == last || (after == last + 1 && !IsEndOfBlock(last)), "one level opens at a time");
    cat->UnlockNextBlock();
    cat->CheckUnlocks();
    Expect(s.GetLastLevel() <= last + 2, "the unlock steps open at most the next level and the next block");

    // What the store saved, it loads again.
    const std::string saved = s.Record().ToJson();
    eng::SceneManager::Get().Reset();
    Expect(ProgressStore::Get().Record().ToJson() == saved, "the store loads what it saved");
    return true;
}

} // namespace fuzz
