// Writes the seed corpora under fuzz/corpus/<target>/: real files made by the game's own
// writers (the save record, the save file, the art pipeline's level data, the shipped
// catalogue) and broken forms of them. A seed named "ok-..." must be accepted and "bad-..."
// refused; the corpus replay test holds the readers to that. Inputs the fuzzer found keep
// their own names.
//   fuzz_make_seeds [CORPUS_DIR]     (default: the source tree's fuzz/corpus)
#include "platform/io/Crypto.h"
#include "platform/online/LeaderboardBook.h"
#include "progress/SaveData.h"
#include "progress/SaveFile.h"
#include "tools/levelgen/LevelObjectFile.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace game;

namespace fs = std::filesystem;

namespace
{

using Seeds = std::vector<std::pair<std::string, std::string>>;

// Returns the file's raw bytes, or ends the program with status 1 if it can't be opened. main()
// builds all seed lists before it writes any, so a missing source file stops the run before the
// corpus is touched.
std::string ReadSource(const std::string& relative)
{
    std::ifstream in(fs::path(TOVARA_SOURCE_DIR) / relative, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", relative.c_str());
        std::exit(1);
    }
    // Stream-buffer iterators copy each byte, including the blanks and line ends that formatted
    // reading would skip.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Wraps core in depth balanced pairs of brackets: Nested(3, "7") gives [[[7]]], and an empty core
// leaves an empty innermost list. Because the brackets match, a seed built this way is well-formed
// JSON and tests the depth limit, not the syntax check. depth must not be negative, since it
// becomes an unsigned length.
std::string Nested(int depth, const std::string& core)
{
    return std::string(depth, '[') + core + std::string(depth, ']');
}

// Changes only the first match, so callers must pick a text whose first occurrence is the one they
// mean. A missing match ends the program: otherwise a "bad-" seed would be an unchanged copy of
// its good source after the writer's output format had changed.
std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    const auto at = s.find(from);
    if (at == std::string::npos)
    {
        std::fprintf(stderr, "seed source lacks \"%s\"\n", from.c_str());
        std::exit(1);
    }
    return s.replace(at, from.size(), to);
}

// A record of a game well under way, shared by the save record, save decoder and progress store
// seeds. It is built through SaveData itself, so its JSON follows the current fields.
SaveData Played()
{
    SaveData d;
    // Ids 0 to 17, with stars cycling through 0 to 3. A level without stars has percentage 0; the
    // others grow with the id, so id 5 gets 1 star and 46.5, and id 17 gets 1 star and about 50.1.
    for (int id = 0; id < 18; ++id)
        d.m_levelSaveData.push_back({id, id % 4, id % 4 == 0 ? 0.0f : 45.0f + 0.3f * static_cast<float>(id), false});
    d.m_challengeSaveData.push_back({{{0, 3, 49.7f, false}, {1, 0, 0, false}}, 0});
    d.m_challengeSaveData.push_back({{{0, 1, 46.25f, false}}, 2});
    d.m_bestFireModeScore = 31;
    // The highest id filled in above; keep the two in step if the number of levels changes.
    d.m_currentLevel = 17;
    d.m_freeHint = 2;
    d.m_tutOneHandShown = true;
    d.m_tutTwoHandShown = true;
    return d;
}

// Encrypts as the game does, by default with the game's own password. value() throws if encryption
// gave no result, so no seed is made from a failure.
std::string FileText(const std::string& json, const char* password = game::SaveFile::DEFAULT_PASSWORD)
{
    return game::SaveFile::Encrypt(json, password).value();
}

// Undoes the Base64 layer only: the result is still encrypted and may hold zero bytes, which
// std::string carries because it is built from a range and not from a C string.
std::string Bytes(const std::string& fileText)
{
    const eng::Bytes b = eng::Base64Decode(fileText).value();
    return {b.begin(), b.end()};
}

// Plain JSON for the record reader, with no encryption and no leading mode byte.
Seeds SaveRecordSeeds()
{
    const std::string played = Played().ToJson();
    // Several pairs sit on either side of a limit. 2147483647 is the largest 32-bit int and is
    // accepted, one more is refused. 3.5e38 fits a double but not a float, whose largest value is
    // about 3.4e38, while 1e400 fits neither. 1e-45 is accepted, as it rounds to the smallest
    // float above zero. Stars of 9 and -4 and repeated ids are accepted too: this reader checks
    // types and number ranges, not the rules of the game. The UTF-8 seed uses an ordinary literal,
    // because a raw one would keep the escape as text.
    return {
        {"ok-fresh", SaveData{}.ToJson()},
        {"ok-played", played},
        {"ok-empty-object", "{}"},
        {"ok-unknown-keys", R"({"m_freeHint":1,"m_future":{"a":[1,2,{"b":null}]},"caf\u00e9":"\u00e9"})"},
        {"ok-extremes", R"({"m_levelSaveData":[{"m_id":2147483647,"m_star":3,"m_percentage":1e30},)"
                        R"({"m_id":-2147483648,"m_star":0,"m_percentage":-0.0},{"m_id":5,"m_percentage":1e-45}],)"
                        R"("m_bestFireModeScore":-2147483648,"m_currentLevel":2147483647})"},
        {"ok-stars-out-of-range", R"({"m_levelSaveData":[{"m_id":0,"m_star":9},{"m_id":1,"m_star":-4}]})"},
        {"ok-duplicate-levels", R"({"m_levelSaveData":[{"m_id":3,"m_star":1},{"m_id":3,"m_star":2}]})"},
        {"bad-empty", ""},
        {"bad-cut-short", played.substr(0, played.size() / 2)},
        {"bad-not-object", "[1,2,3]"},
        {"bad-null", "null"},
        {"bad-wrong-type", R"({"m_freeHint":"2"})"},
        {"bad-bool-as-int", R"({"m_tutOneHandShown":1})"},
        {"bad-int-too-big", R"({"m_currentLevel":2147483648})"},
        {"bad-uint64", R"({"m_levelSaveData":[{"m_id":18446744073709551615}]})"},
        {"bad-float-as-int", R"({"m_levelSaveData":[{"m_id":1.5}]})"},
        {"bad-huge-float", R"({"m_levelSaveData":[{"m_id":0,"m_percentage":1e400}]})"},
        {"bad-float-beyond-float", R"({"m_levelSaveData":[{"m_id":0,"m_percentage":3.5e38}]})"},
        {"bad-level-not-object", R"({"m_levelSaveData":[1]})"},
        {"bad-group-not-object", R"({"m_challengeSaveData":[[]]})"},
        {"bad-group-list-not-list", R"({"m_challengeSaveData":[{"m_id":0,"m_list":{}}]})"},
        {"bad-deep-nesting", R"({"m_levelSaveData":)" + Nested(20000, "") + "}"},
        {"bad-invalid-utf8", "{\"m_freeHint\":1,\"x\":\"\xff\"}"},
    };
}

Seeds SaveDecoderSeeds()
{
    const std::string played = Played().ToJson();
    const std::string file = FileText(played);
    std::string wrapped;
    // Breaks the Base64 text into lines of 76 characters, each ended by CR LF, the last one too:
    // 100 characters become a line of 76 and a line of 24. The decoder has to skip these breaks.
    for (std::size_t i = 0; i < file.size(); i += 76)
        wrapped += file.substr(i, 76) + "\r\n";
    // Works on decoded bytes, since a change to a Base64 character could alter two neighbouring
    // bytes at once.
    std::string flipped = Bytes(file);
    // Size minus 9 is the byte eight places before the last one. With chained 8-byte blocks, a bit
    // changed in one block flips the same bit in the plain text of the next, so the final block
    // differs in its last byte alone. In a 40-byte file this is index 31, which acts on plain byte
    // 39.
    flipped[flipped.size() - 9] ^= 1; // the last plain byte, the padding, changes: never valid
    // The leading byte tells which form follows: 0 for Base64 file text, 1 for the decoded but
    // still encrypted bytes, 2 for the plain JSON body. The count constructor is needed for the
    // zero, because the literal "\0" would convert to an empty string.
    const std::string m0(1, '\0'), m1(1, '\1'), m2(1, '\2');
    // The cuts are chosen around the 8-byte block. 24 Base64 characters decode to 18 bytes, which
    // ends inside a block; 32 decode to 24 bytes, exactly three blocks, so the length alone can't
    // give the cut away. Likewise 21 raw bytes end inside a block, and 8 leave nothing after the
    // first one.
    return {
        {"ok-file-fresh", m0 + FileText(SaveData{}.ToJson())},
        {"ok-file-played", m0 + file},
        {"ok-file-line-breaks", m0 + wrapped},
        {"ok-bytes-played", m1 + Bytes(file)},
        {"ok-body-played", m2 + played},
        {"ok-body-unicode", m2 + "{\"m_freeHint\":3,\"name\":\"caf\xc3\xa9 \xf0\x9f\x8d\x95\"}"},
        {"bad-empty", ""},
        {"bad-abc", m0 + "abc"},
        {"bad-not-base64", m0 + "!!!!"},
        {"bad-misplaced-padding", m0 + "QQ==QUJD"},
        {"bad-file-cut-short", m0 + file.substr(0, 24)},
        {"bad-file-cut-at-block", m0 + file.substr(0, 32)},
        {"bad-wrong-password", m0 + FileText(played, "another-password")},
        {"bad-short-bytes", m1 + "\x01\x02\x03\x04\x05"},
        {"bad-iv-only", m1 + Bytes(file).substr(0, 8)},
        {"bad-bytes-part-block", m1 + Bytes(file).substr(0, 21)},
        {"bad-flipped-padding", m1 + flipped},
        {"bad-body-not-record", m2 + "[1,2]"},
        {"bad-body-cut-short", m2 + played.substr(0, played.size() / 3)},
        {"bad-body-invalid-utf8", m2 + "{\"a\":\"\xc3\"}"},
        {"bad-body-deep-nesting", m2 + "{\"m_challengeSaveData\":" + Nested(5000, "") + "}"},
    };
}

// Level objects as the art pipeline writes them: a traced octagon with its perfect points, and
// a wedge still waiting for them.
levelgen::LevelObjectFile Octagon()
{
    levelgen::LevelObjectFile f;
    f.name = "octagon";
    f.emoji = "stop_sign";
    f.texture = "levels/textures/octagon.png";
    // Corners at 22.5, 67.5 and so on in steps of 45 degrees, on a circle of radius 1.6. The half
    // step turns flat sides towards the axes; the first corner is about (1.478, 0.612). The points
    // run counter-clockwise.
    for (int k = 0; k < 8; ++k)
    {
        const double a = (22.5 + 45.0 * k) * 3.14159265358979 / 180.0;
        f.outline.push_back({1.6 * std::cos(a), 1.6 * std::sin(a)});
    }
    // Both points lie just outside the outline, on opposite sides, and the line between them
    // passes through the centre, so it halves the octagon.
    f.perfect = std::array<eng::PointD, 2>{eng::PointD{-1.7, 0.02}, eng::PointD{1.7, -0.02}};
    // LevelDataSeeds() searches the written JSON for exactly this number, so change it in both
    // places.
    f.difficulty = 0.138;
    return f;
}

// Leaves perfect unset, so the writer is also run on an object without those points. The outline
// is the smallest allowed, three corners.
levelgen::LevelObjectFile Wedge()
{
    levelgen::LevelObjectFile f;
    f.name = "wedge";
    f.emoji = "cheese_wedge";
    f.texture = "levels/textures/wedge.png";
    f.outline = {{-1.5, -1}, {1.5, -1}, {0.2, 1.25}};
    // The first component is searched for as text in LevelDataSeeds(); a new value here must be
    // repeated there, or Replace() ends the run.
    f.lineColor = {0.2, 0.1, 0, 1};
    f.difficulty = 0.4;
    return f;
}

// Mixes objects from the real writer with short handwritten ones. Edits of the written objects go
// through Replace(), which ties them to the writer's exact spelling and to its default of 128
// pixels per unit.
Seeds LevelDataSeeds()
{
    const std::string octagon = levelgen::WriteLevelObjectJson(Octagon());
    const std::string wedge = levelgen::WriteLevelObjectJson(Wedge());
    // Opens the object and ends in a comma, so each use must add at least one more key and the
    // closing brace.
    const std::string head = R"({"name":"t","texture":"levels/textures/t.png",)";
    // Also ends in a comma, for the seeds that go on with "motions". Seeds that end with the
    // outline spell it out themselves, as a trailing comma would make them invalid JSON for the
    // wrong reason.
    const std::string triangle = R"("outline":[[0,0],[1,0],[0,1]],)";
    // Each refused seed has one defect, so that its refusal points to one check. 1e39 is a valid
    // double beyond a float's range, and -1e400 is beyond a double's as well. The motions seed
    // covers both forms of speed, a single number and a pair.
    return {
        {"ok-octagon", octagon},
        {"ok-wedge", wedge},
        {"ok-minimal", head + R"("outline":[[0,0],[1,0],[0,1]]})"},
        {"bad-empty", ""},
        {"bad-cut-short", octagon.substr(0, octagon.size() / 2)},
        {"bad-not-object", "[]"},
        {"bad-no-texture", R"({"name":"t","outline":[[0,0],[1,0],[0,1]]})"},
        {"bad-two-points", head + R"("outline":[[0,0],[1,0]]})"},
        {"bad-three-coordinates", head + R"("outline":[[0,0,0],[1,0],[0,1]]})"},
        {"bad-text-coordinate", head + R"("outline":[["0",0],[1,0],[0,1]]})"},
        {"bad-huge-coordinate", head + R"("outline":[[1e39,0],[1,0],[0,1]]})"},
        {"bad-zero-ppu", head + R"("pixelsPerUnit":0,"outline":[[0,0],[1,0],[0,1]]})"},
        {"bad-negative-ppu", Replace(wedge, R"("pixelsPerUnit":128)", R"("pixelsPerUnit":-128)")},
        {"bad-deep-nesting", head + R"("outline":)" + Nested(20000, "") + "}"},
        // Numbers beyond a float's range once read as infinity and were accepted.
        {"bad-huge-line-colour", Replace(wedge, R"("lineColor":[0.2,)", R"("lineColor":[1e39,)")},
        {"bad-huge-difficulty", Replace(octagon, R"("difficulty":0.138)", R"("difficulty":-1e400)")},
        {"ok-motions", head + triangle +
                           R"("motions":[{"type":"mov","dir":[0.5,0],"speed":1.2,"randomDir":true,)"
                           R"("group":1},{"type":"sin","dir":[0.4,0.2],"speed":[1,2],"group":1},)"
                           R"({"type":"circle","speed":0.2,"radius":0.3,"group":1},)"
                           R"({"type":"rotLimit","angle":[0,20],"speed":1.5},{"type":"rot","speed":0.1}]})"},
        {"bad-motion-type", head + triangle + R"("motions":[{"type":"wobble","speed":1}]})"},
        {"bad-motion-without-speed", head + triangle + R"("motions":[{"type":"mov","dir":[1,0]}]})"},
        {"bad-motions-not-a-list", head + triangle + R"("motions":{"type":"rot","speed":1}})"},
        {"bad-motion-group", head + triangle + R"("motions":[{"type":"rot","speed":1,"group":1.5}]})"},
    };
}

// Starts from the shipped catalogue and from a minimal valid one, which is then broken in one
// place per seed.
Seeds CatalogueSeeds()
{
    const std::string game = ReadSource("assets/levels/catalogue.json");
    // One entry for each difficulty band the reader asks for: 0 to 6, then 9. The band-missing
    // seed turns the 3 into a second 2, which leaves band 3 without an entry.
    const std::string fire =
        R"("fireMode":[{"id":0,"object":"a","endlessDiff":0},{"id":1,"object":"a","endlessDiff":1},)"
        R"({"id":2,"object":"a","endlessDiff":2},{"id":3,"object":"a","endlessDiff":3},)"
        R"({"id":4,"object":"a","endlessDiff":4},{"id":5,"object":"a","endlessDiff":5},)"
        R"({"id":6,"object":"a","endlessDiff":6},{"id":7,"object":"a","endlessDiff":9}],)";
    const std::string tail =
        R"("blockConditions":[{"name":"B0"},{"star":20,"crown":2}],"fireModeCondition":{"star":24},)";
    // Puts a whole catalogue together from two lists. "levels" comes first on purpose: Replace()
    // changes the first match, so the unknown key lands at the top level and not inside a special
    // block.
    const auto minimal = [&](const std::string& levels, const std::string& specials)
    { return "{\"levels\":" + levels + "," + fire + tail + "\"specials\":" + specials + "}"; };
    const std::string two = R"([{"id":0,"object":"a"},{"id":1,"object":"b"}])";
    // The block's id 4 has to agree with the blockIDOverride of its levels; the wrong-block seed
    // changes one of them to 5.
    const auto special = [](const std::string& levels)
    { return R"([{"name":"S","id":4,"condition":{"consecutiveDays":3},"levels":)" + levels + "}]"; };
    // The ids are 1, then 0: an extra block may list them in this order, while the main list is
    // refused for it. Turning the 0 into 2 leaves ids 1 and 2, the gap that must be refused.
    const std::string specialLevels = R"([{"id":1,"special":true,"blockIDOverride":4,"object":"c"},)"
                                      R"({"id":0,"special":true,"blockIDOverride":4,"object":"d"}])";
    return {
        {"ok-game", game},
        {"ok-minimal", minimal(two, "[]")},
        {"ok-extra-block", minimal(two, special(specialLevels))},
        {"bad-empty", ""},
        {"bad-cut-short", game.substr(0, game.size() / 2)},
        {"bad-not-object", "[]"},
        {"bad-unknown-key", Replace(minimal(two, "[]"), "\"levels\"", "\"extra\":1,\"levels\"")},
        {"bad-no-levels", minimal("[]", "[]")},
        {"bad-duplicate-id", minimal(R"([{"id":0,"object":"a"},{"id":0,"object":"b"}])", "[]")},
        {"bad-final-not-last", minimal(R"([{"id":1,"object":"a"},{"id":0,"object":"b"}])", "[]")},
        {"bad-negative-id", minimal(R"([{"id":-1,"object":"a"}])", "[]")},
        {"bad-huge-id", minimal(R"([{"id":2147483648,"object":"a"}])", "[]")},
        {"bad-band-missing", Replace(minimal(two, "[]"), R"("endlessDiff":3)", R"("endlessDiff":2)")},
        {"bad-extra-block-id-gap", minimal(two, special(Replace(specialLevels, R"("id":0)", R"("id":2)")))},
        {"bad-extra-block-wrong-block",
         minimal(two, special(Replace(specialLevels, R"("blockIDOverride":4)", R"("blockIDOverride":5)")))},
        {"bad-extra-block-not-marked",
         minimal(two, special(Replace(specialLevels, R"("special":true)", R"("special":false)")))},
        {"bad-deep-nesting", "{\"levels\":" + Nested(20000, "") + "}"},
    };
}

// Records as the store loads them: what the game writes, one at the end of a block, and the
// ones from elsewhere that once broke its answers (a level id near the top of the int range).
Seeds ProgressStoreSeeds()
{
    // Ids 0 to 15, each with three stars, and everything else at its default. It stops two levels
    // short of what Played() holds.
    SaveData endOfBlock;
    for (int id = 0; id < 16; ++id)
        endOfBlock.m_levelSaveData.push_back({id, 3, 50, false});
    const std::string played = Played().ToJson();
    // An id of 2147483647 is accepted, so code that works out a following level must not simply
    // add one: that overflows an int. The negative and repeated ids are accepted as well, which
    // means the store has to answer for them without relying on ids being valid or unique.
    return {
        {"ok-fresh", SaveData{}.ToJson()},
        {"ok-played", played},
        {"ok-end-of-block", endOfBlock.ToJson()},
        {"ok-empty-object", "{}"},
        {"ok-huge-level-id", R"({"m_levelSaveData":[{"m_id":0,"m_star":2},{"m_id":2147483647,"m_star":3}],)"
                             R"("m_challengeSaveData":[{"m_list":[{"m_id":2147483647}],"m_id":2147483647}],)"
                             R"("m_currentLevel":2147483647})"},
        {"ok-negative-ids", R"({"m_levelSaveData":[{"m_id":-2147483648,"m_star":3},{"m_id":-1}],"m_currentLevel":-9})"},
        {"ok-duplicate-levels", R"({"m_levelSaveData":[{"m_id":3,"m_star":1},{"m_id":3,"m_star":2}]})"},
        {"bad-empty", ""},
        {"bad-not-object", "[1,2,3]"},
        {"bad-cut-short", played.substr(0, played.size() / 2)},
    };
}

Seeds TagTextSeeds()
{
    const std::string menu = ReadSource("assets/Text/Eng/Menu.txt");
    // Puts a number, quoted text, brackets of both kinds, a trailing comment and a sub-section
    // into one small file, so that later seeds can break single parts of it.
    const std::string nested = "Apps list\n{\n  Version 3\n  Game \"Tovara\" (1, 2, 3) [255 128 0 255]\n"
                               "  Store\n  {\n    Url \"https://example.org/a b\" # comment\n    On yes\n  }\n}\n";
    // Opens 501 sections and closes none. Since a file without its closing brace is accepted, as
    // another seed here shows, it is the depth that this one tests.
    std::string deep = "M\n{\n";
    for (int i = 0; i < 500; ++i)
        deep += "S\n{\n";
    // The two replacements give CR LF to the first line and the version line only, so that seed
    // mixes both kinds of line end. The seed with a zero byte passes its length, 13, because a
    // plain literal would end at that byte. The blank and comment seeds show that the section name
    // must stand on the very first line.
    return {
        {"ok-menu", menu},
        {"ok-nested", nested},
        {"ok-crlf", Replace(Replace(nested, "\n{", "\r\n{"), "3\n", "3\r\n")},
        {"ok-no-closing-brace", menu.substr(0, menu.rfind('}'))},
        {"ok-nul-in-line", std::string("M\n{\nA 1\0B 2\n}", 13)},
        {"bad-empty", ""},
        {"bad-blank-first-line", "\n" + menu},
        {"bad-comment-first-line", "// texts\n" + menu},
        {"bad-no-brace", "Menu\nMB_YES \"Yes\"\n"},
        {"bad-broken-sub-section", Replace(nested, "  Store\n", "  Store x y\n")},
        {"bad-deep-nesting", deep},
    };
}

// Remote-configuration answers: the game's seven keys in the forms the service sends (numbers,
// texts), wrong types, and the deep nesting that once crashed every launch.
Seeds RemoteConfigSeeds()
{
    const std::string good =
        R"({"first_ad_level":5,"first_ad_seconds":40.5,"ad_frequency_levels":"4",)"
        R"("ad_frequency_seconds":"30","default_mode":1,"rating_pop_up":3,"please_rate_pop_up":5})";
    // Values of a wrong type don't make an answer refused; only its shape and depth do. The
    // accepted deep seed has 60 lists inside the outer object, while the refused one has 60000.
    // The unclosed one is 100000 opening braces, so a parser meets the depth long before it can
    // notice the missing ends.
    return {
        {"ok-answer", good},
        {"ok-empty-object", "{}"},
        {"ok-wrong-types", R"({"rating_pop_up":[1,{"a":null}],"please_rate_pop_up":-2,"first_ad_seconds":"1e999",)"
                           R"("default_mode":1e300,"ad_frequency_levels":"0x10"})"},
        {"ok-deep-within-bound", R"({"rating_pop_up":)" + Nested(60, "7") + "}"},
        {"bad-nested-60000", R"({"rating_pop_up":)" + Nested(60000, "") + "}"},
        {"bad-unclosed-nesting", R"({"rating_pop_up":)" + std::string(100000, '{')},
        {"bad-not-object", "[1,2,3]"},
        {"bad-web-page", "<html>hello</html>"},
        {"bad-cut-short", good.substr(0, good.size() / 2)},
        {"bad-empty", ""},
    };
}

// Board views as the leaderboard server writes them, with the names that once drew over the
// page, and broken answers.
Seeds BoardViewSeeds()
{
    eng::LeaderboardBook book;
    const char* names[] = {"Mira", "<size=300%><b>HACKED</b></size>", "two\nlines", "caf\xc3\xa9 \xe2\x98\x83", ""};
    // The bound must match the number of names. Scores run from 10 to 50, so player p2, whose view
    // is taken below, stands in the middle with two players on each side.
    for (int i = 0; i < 5; ++i)
        book.Submit("LB_TOP_STAR", "p" + std::to_string(i), names[i], 10 * (i + 1), "s" + std::to_string(i));
    const std::string view = eng::LeaderboardBook::ViewToJson(book.View("LB_TOP_STAR", "p2", 3, 1)).dump();
    // Nothing was submitted to this board and p9 is on neither, which gives the view of an empty
    // board for an unknown player.
    const std::string empty = eng::LeaderboardBook::ViewToJson(book.View("LB_TOP_FIRE_MODE", "p9")).dump();
    // The odd rows are accepted: wrong types inside "top", "nearby" and "me" don't spoil a view
    // that has a board name and a list.
    return {
        {"ok-view", view},
        {"ok-empty-board", empty},
        {"ok-minimal", R"({"board":"B","top":[]})"},
        {"ok-odd-rows", R"({"board":"B","players":-5,"top":[{"rank":1},{"rank":2,"score":9,"player":"x","name":7},)"
                        R"(1,null],"nearby":{},"me":[]})"},
        {"bad-nested", R"({"board":"B","top":)" + Nested(20000, "") + "}"},
        {"bad-no-board", R"({"top":[]})"},
        {"bad-not-object", "[]"},
        {"bad-cut-short", view.substr(0, view.size() / 2)},
    };
}

// Cross-promotion lists: what the maker's server sends, with names that try to leave the cache
// or the address, and texts that are not lists.
Seeds CrossPromotionListSeeds()
{
    // A list is accepted for its form, whatever its names contain, so code that uses a name must
    // handle it itself. In the seed without apps each row fails in its own way: another tag, no
    // number, and a number that is a letter.
    return {
        {"ok-list", "Apps\n{\n  APP \"Fruit Hop\" com.maker.fruit 7\n  APP tovara com.maker.tovara 3\n}\n"},
        {"ok-hostile-names", "Apps\n{\n  APP \"../../x\" com.maker.x 2\n  APP \"a/b?c#d\" \"../../etc\" -1\n"
                             "  APP \"%2e%2e\" com.y 2147483647\n}\n"},
        {"bad-no-apps", "Apps\n{\n  GAME Other com.other 1\n  APP Short com.short\n  APP Old com.old x\n}\n"},
        {"bad-not-tag-text", "{{{ nonsense"},
        {"bad-empty", ""},
    };
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::path(TOVARA_SOURCE_DIR) / "fuzz" / "corpus";
    // The first text of each pair is the folder name, which has to be the name of the fuzz target
    // that reads it. The seeds are all built here, before anything is written.
    const std::pair<const char*, Seeds> targets[] = {
        {"fuzz_save_record", SaveRecordSeeds()},
        {"fuzz_save_decoder", SaveDecoderSeeds()},
        {"fuzz_level_data", LevelDataSeeds()},
        {"fuzz_catalogue", CatalogueSeeds()},
        {"fuzz_tag_text", TagTextSeeds()},
        {"fuzz_progress_store", ProgressStoreSeeds()},
        {"fuzz_remote_config", RemoteConfigSeeds()},
        {"fuzz_board_view", BoardViewSeeds()},
        {"fuzz_cross_promotion_list", CrossPromotionListSeeds()},
    };
    for (const auto& [target, seeds] : targets)
    {
        const fs::path dir = root / target;
        fs::create_directories(dir);
        // A seed replaces the file of the same name, and other files stay: inputs the fuzzer found
        // survive, but so does a seed that was renamed or dropped here, until it is deleted by
        // hand. Binary mode keeps line ends as they are, and writing a std::string keeps its zero
        // bytes.
        for (const auto& [name, content] : seeds)
            std::ofstream(dir / name, std::ios::binary) << content;
        std::printf("%s: %zu seeds\n", target, seeds.size());
    }
    return 0;
}
