// levelgen: turns rendered pictures into level objects (texture + outline data). Run through
// tools/art/build-levels.sh; see `levelgen help`.
#include "platform/image/Image.h"
#include "platform/image/OutlineTrace.h"
#include "tools/levelgen/ArtCoverage.h"
#include "tools/levelgen/ArtList.h"
#include "tools/levelgen/DebugDraw.h"
#include "tools/levelgen/LevelObjectBuild.h"
#include "tools/levelgen/LevelObjectFile.h"
#include "tools/levelgen/ShapeMetrics.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace levelgen;

namespace
{

const char* kUsage = R"(usage:
  levelgen list LEVELS.txt
      check the art list and print "<object> <emoji>" for every object in it
  levelgen trace --name NAME --emoji EMOJI --render PNG --assets DIR
                 [--size 512] [--ppu 128] [--margin 8] [--tolerance 1]
      centre the rendered picture on a texture, trace its outline and write
      DIR/levels/textures/NAME.png and DIR/levels/objects/NAME.json (perfect points already in
      the file are kept); --tolerance is how far in pixels the outline may stray from the
      picture's edge; prints one line: name, points, status
  levelgen check --assets DIR --out PNG [--columns 6] NAME...
      draw the outlines of the named objects over their textures into one PNG
  levelgen coverage --assets DIR [NAME...]
      how well each object's outline matches its opaque pixels (intersection over union);
      every object of DIR/levels/objects when no name is given; fails below 95 %
)";

// Options are keyed without their leading dashes, and a repeated option keeps its last value. A
// non-empty error means parsing stopped early.
struct Args
{
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::string error;
};

Args ParseArgs(int argc, char** argv, int from)
{
    Args a;
    for (int i = from; i < argc; ++i)
    {
        std::string s = argv[i];
        if (s.rfind("--", 0) == 0)
        {
            // Each option consumes the next argument whatever it looks like: "--size --ppu 128"
            // stores "--ppu" as the size and leaves 128 positional, which the number check in
            // IntOption then turns down.
            if (i + 1 >= argc)
            {
                a.error = "option " + s + " needs a value";
                return a;
            }
            a.options[s.substr(2)] = argv[++i];
        }
        else
            a.positional.push_back(s);
    }
    return a;
}

bool ReadText(const fs::path& path, std::string& text, std::string& error)
{
    // Binary mode keeps the bytes as they are, so Windows line endings reach the parser;
    // ParseArtList strips the trailing '\r' itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot open " + path.string();
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Writes next to the target and renames over it, so an interrupted run leaves the old file.
bool WriteText(const fs::path& path, const std::string& text, std::string& error)
{
    std::error_code ec;
    // The result is not checked here, since a directory that could not be made shows up as a
    // failure to open the temporary file.
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The enclosing block closes the stream before the rename, which Windows can refuse while
        // the file is open.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush())
        {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec)
    {
        error = "cannot replace " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool WritePng(const fs::path& path, const eng::Image& img, std::string& error)
{
    std::error_code ec;
    // Same scheme as WriteText: the picture is written beside the target and then renamed over it.
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".tmp.png";
    if (!eng::SavePng(tmp.string(), img, &error))
        return false;
    fs::rename(tmp, path, ec);
    if (ec)
    {
        error = "cannot replace " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Only ever sets error, never clears it, so a caller can read several options and test error once;
// the last bad option is the one named.
int IntOption(const Args& a, const std::string& key, int fallback, std::string& error)
{
    auto it = a.options.find(key);
    if (it == a.options.end())
        return fallback;
    try
    {
        size_t used = 0;
        int v = std::stoi(it->second, &used);
        // stoi accepts a leading number, so the used length must cover the whole text: "12px" uses
        // 2 of 4 characters and is refused. Zero and negatives fall through to the same message,
        // as do the exceptions for non-numbers and values too large.
        if (used == it->second.size() && v > 0)
            return v;
    }
    catch (const std::exception&)
    {
    }
    error = "--" + key + " needs a positive whole number, not '" + it->second + "'";
    return fallback;
}

bool LoadArtList(const std::string& path, ArtList& list)
{
    std::string text, error;
    if (!ReadText(path, text, error) || !ParseArtList(text, list, error))
    {
        std::cerr << "levelgen: " << path << ": " << error << "\n";
        return false;
    }
    return true;
}

int List(const Args& a)
{
    if (a.positional.size() != 1)
    {
        std::cerr << kUsage;
        return 2;
    }
    ArtList list;
    if (!LoadArtList(a.positional[0], list))
        return 1;
    for (const auto& e : list.All())
        std::cout << e.name << " " << e.emoji << "\n";
    return 0;
}

void Status(const std::string& name, const std::string& points, const std::string& status)
{
    std::printf("%-20s %6s  %s\n", name.c_str(), points.c_str(), status.c_str());
    // Flushed per row so that the rows keep their place among messages sent to std::cerr when both
    // go to one log.
    std::fflush(stdout);
}

// Builds the whole object in memory and writes only after every check has passed, so a picture
// turned down on the way leaves the existing texture and data alone. Returns 2 for wrong usage and
// 1 for a skipped picture.
int Trace(const Args& a)
{
    std::string error;
    auto get = [&](const char* key)
    {
        // A missing option and an empty one both come back as "", so a single empty() test covers
        // them.
        auto it = a.options.find(key);
        return it == a.options.end() ? std::string() : it->second;
    };
    const std::string name = get("name"), emoji = get("emoji"), render = get("render"), assets = get("assets");
    const int size = IntOption(a, "size", 512, error);
    const int ppu = IntOption(a, "ppu", 128, error);
    const int margin = IntOption(a, "margin", 8, error);
    if (name.empty() || emoji.empty() || render.empty() || assets.empty() || !error.empty() || !a.positional.empty())
    {
        std::cerr << (error.empty() ? "" : "levelgen: " + error + "\n") << kUsage;
        return 2;
    }
    auto skip = [&](const std::string& why)
    {
        Status(name, "-", "skipped: " + why);
        return 1;
    };
    // The name becomes part of two file paths, so it is checked before any path is built from it.
    if (!IsPlainName(name) || !IsPlainName(emoji))
        return skip("names are lower-case letters, digits and '_'");

    auto picture = eng::LoadImage(render, &error);
    if (!picture)
        return skip(error);
    auto texture = PlaceCentred(*picture, size, margin, error);
    if (!texture)
        return skip(error);

    eng::TraceOptions options;
    // A little over the smallest gap the game accepts, so rounding to 4 decimals cannot undercut it.
    options.minPointSpacing = kMinPointGap * ppu * 1.1;
    if (auto it = a.options.find("tolerance"); it != a.options.end())
        options.tolerance = std::atof(it->second.c_str());
    eng::TraceResult traced = eng::TraceOutline(*texture, options);
    if (!traced.ok)
        return skip(traced.error);
    // Must come after tracing, which supplies the region, and before the coverage measurement and
    // the PNG, so that both use the texture as it stands after this call.
    ClearOutside(*texture, traced.region, 2);

    LevelObjectFile obj;
    obj.name = name;
    obj.emoji = emoji;
    obj.texture = "levels/textures/" + name + ".png";
    obj.pixelsPerUnit = ppu;
    obj.width = obj.height = size;
    // Local units have their origin at the texture centre. With size 512 and ppu 128 the texture
    // spans -2 to 2 on both axes, and local (1, 0) is pixel (384, 256) in the tracer's frame.
    obj.outline = ToLocalUnits(traced.outline, size, size, ppu);
    if (std::string bad = CheckOutline(obj.outline); !bad.empty())
        return skip(bad);
    // Holes and gaps inside the outline would make an equal cut of the outline look unequal.
    const ArtCoverage coverage = MeasureArtCoverage(*texture, ToTexturePixels(obj.outline, size, size, ppu));
    // The outline measured is the stored one converted back to pixels, so the check covers what
    // the game will load. For example, 1000 px inside, 980 opaque and 960 in both give 960 / 1020
    // = 0.941, which is under 0.95 and skips the picture.
    if (std::string bad = CheckArtCoverage(name, coverage); !bad.empty())
        return skip(bad);
    // Keeps three decimals: 0.41267 becomes 412.67, rounds to 413 and is stored as 0.413.
    obj.difficulty = std::round(EstimateDifficulty(MeasureShape(obj.outline)) * 1000) / 1000;
    obj.perfect = FindPerfectPoints(obj.outline);

    // Keep what later steps stored in an existing file.
    std::string note;
    const fs::path jsonPath = fs::path(assets) / "levels" / "objects" / (name + ".json");
    if (fs::exists(jsonPath))
    {
        std::string text;
        LevelObjectFile old;
        if (ReadText(jsonPath, text, error) && ReadLevelObjectJson(text, old, error))
        {
            // Points found in this run win; the old ones are used only when the search found none.
            // If the outline has changed since, they may no longer fit it, hence the different
            // note.
            if (!obj.perfect && old.perfect)
            {
                obj.perfect = old.perfect;
                note = old.outline == obj.outline ? ", perfect points kept"
                                                  : ", perfect points kept (outline changed: check them)";
            }
            // Carried over even when the perfect points are new, since this run has no other
            // source for it and rewriting the file would lose it.
            obj.extra = old.extra;
        }
        else
            note = ", old file unreadable (" + error + "), replaced";
    }

    // The texture goes first, and a failure there stops the second write, so the data file is not
    // replaced unless its texture was saved.
    if (!WritePng(fs::path(assets) / obj.texture, *texture, error) ||
        !WriteText(jsonPath, WriteLevelObjectJson(obj), error))
        return skip(error);

    std::string status = "ok  difficulty " + FormatNumber(obj.difficulty, 3) + ", coverage " +
                         FormatNumber(coverage.iou * 100, 1) + " %";
    if (traced.closingRadius > 0)
        status += ", gaps of " + std::to_string(traced.closingRadius) + " px bridged";
    if (traced.droppedPieces > 0)
        status += ", " + std::to_string(traced.droppedPieces) + " small bits (" + std::to_string(traced.droppedPixels) +
                  " px) left out";
    char dev[64];
    std::snprintf(dev, sizeof dev, ", off by <= %.2f px", traced.maxDeviation);
    Status(name, std::to_string(obj.outline.size()), status + dev + note);
    return 0;
}

// An object that cannot be loaded is reported and left out of the sheet; the command fails only
// when none is left or the PNG cannot be saved.
int Check(const Args& a)
{
    auto assets = a.options.find("assets");
    auto out = a.options.find("out");
    std::string error;
    const int columns = IntOption(a, "columns", 6, error);
    if (assets == a.options.end() || out == a.options.end() || a.positional.empty() || !error.empty())
    {
        std::cerr << (error.empty() ? "" : "levelgen: " + error + "\n") << kUsage;
        return 2;
    }
    struct Tile
    {
        LevelObjectFile obj;
        eng::Image tex;
    };
    std::vector<Tile> tiles;
    for (const auto& name : a.positional)
    {
        std::string text;
        Tile t;
        fs::path json = fs::path(assets->second) / "levels" / "objects" / (name + ".json");
        if (!ReadText(json, text, error) || !ReadLevelObjectJson(text, t.obj, error))
        {
            std::cerr << "levelgen: " << name << ": " << error << "\n";
            continue;
        }
        auto tex = eng::LoadImage((fs::path(assets->second) / t.obj.texture).string(), &error);
        if (!tex)
        {
            std::cerr << "levelgen: " << name << ": " << error << "\n";
            continue;
        }
        t.tex = std::move(*tex);
        tiles.push_back(std::move(t));
    }
    if (tiles.empty())
    {
        std::cerr << "levelgen: nothing to draw\n";
        return 1;
    }
    // The first texture sets the cell size for the whole grid, so the objects are expected to
    // share one size, as square textures made by trace with the same --size do.
    const int cell = tiles[0].tex.w;
    const int cols = std::min<int>(columns, static_cast<int>(tiles.size()));
    // Rounds up: 8 tiles in 6 columns give (8 + 5) / 6 = 2 rows. cols is at least 1 here, because
    // columns is positive and tiles is not empty.
    const int rows = (static_cast<int>(tiles.size()) + cols - 1) / cols;
    eng::Image sheet(cols * cell, rows * cell);
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const Tile& t = tiles[i];
        const int ox = static_cast<int>(i % cols) * cell, oy = static_cast<int>(i / cols) * cell;
        PasteOnChecker(sheet, t.tex, ox, oy);
        eng::PolygonD px;
        // Sheet rows count downwards while the outline's y points up, so y is subtracted. In a 512
        // px tile at 128 px per unit, the point (1, 1) lands 384 px right of and 128 px below the
        // tile's corner.
        for (const auto& p : t.obj.outline)
            px.push_back({ox + t.obj.width * 0.5 + p.x * t.obj.pixelsPerUnit,
                          oy + t.obj.height * 0.5 - p.y * t.obj.pixelsPerUnit});
        DrawOutline(sheet, px, {230, 20, 60, 230}, {20, 20, 200, 255});
    }
    if (!eng::SavePng(out->second, sheet, &error))
    {
        std::cerr << "levelgen: " << error << "\n";
        return 1;
    }
    std::printf("wrote %s (%zu objects)\n", out->second.c_str(), tiles.size());
    return 0;
}

// Measures saved objects again with the same test trace applies, and goes on after a failure so
// that one run lists every bad object.
int Coverage(const Args& a)
{
    auto assets = a.options.find("assets");
    // Exactly one option is allowed, so a mistyped extra one gives the usage text instead of being
    // ignored.
    if (assets == a.options.end() || a.options.size() != 1)
    {
        std::cerr << kUsage;
        return 2;
    }
    const fs::path objects = fs::path(assets->second) / "levels" / "objects";
    std::vector<std::string> names = a.positional;
    if (names.empty())
    {
        std::error_code ec;
        // The extension test also passes over a leftover NAME.json.tmp from an interrupted
        // WriteText, whose extension is ".tmp".
        for (const auto& entry : fs::directory_iterator(objects, ec))
            if (entry.path().extension() == ".json")
                names.push_back(entry.path().stem().string());
        // Directory order is unspecified; sorting keeps the listing the same from run to run.
        std::sort(names.begin(), names.end());
    }
    int bad = 0;
    for (const auto& name : names)
    {
        std::string text, error;
        LevelObjectFile obj;
        if (!ReadText(objects / (name + ".json"), text, error) || !ReadLevelObjectJson(text, obj, error))
        {
            std::cerr << "levelgen: " << name << ": " << error << "\n";
            ++bad;
            continue;
        }
        auto tex = eng::LoadImage((fs::path(assets->second) / obj.texture).string(), &error);
        if (!tex)
        {
            std::cerr << "levelgen: " << name << ": " << error << "\n";
            ++bad;
            continue;
        }
        const ArtCoverage c =
            MeasureArtCoverage(*tex, ToTexturePixels(obj.outline, obj.width, obj.height, obj.pixelsPerUnit));
        const std::string why = CheckArtCoverage(name, c);
        // The reason starts with the name and ": ", which the row already shows. For "apple" the
        // cut is at 5 + 2 = 7, leaving the text from "the outline" on.
        Status(name, FormatNumber(c.iou * 100, 1), why.empty() ? "ok" : why.substr(name.size() + 2));
        bad += !why.empty();
    }
    return bad ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Asking for help succeeds with 0, while giving no command prints the same text but counts as
    // wrong usage.
    if (argc < 2 || std::string(argv[1]) == "help" || std::string(argv[1]) == "--help")
    {
        std::cout << kUsage;
        return argc < 2 ? 2 : 0;
    }
    Args a = ParseArgs(argc, argv, 2);
    // Handled before any command runs, so the commands never look at Args::error themselves.
    if (!a.error.empty())
    {
        std::cerr << "levelgen: " << a.error << "\n" << kUsage;
        return 2;
    }
    const std::string cmd = argv[1];
    if (cmd == "list")
        return List(a);
    if (cmd == "trace")
        return Trace(a);
    if (cmd == "check")
        return Check(a);
    if (cmd == "coverage")
        return Coverage(a);
    std::cerr << "levelgen: unknown command '" << cmd << "'\n" << kUsage;
    return 2;
}
