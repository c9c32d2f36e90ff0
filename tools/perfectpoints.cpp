// Finds the perfect-cut points of level objects with the game's own slicer and writes them into
// their level data (assets/levels/objects/NAME.json, the "perfect" entry).
//
//   perfectpoints [--force] [--assets DIR] [NAME...]   every object, or only the named ones
//
// Objects that already have perfect points are left alone unless --force is given. An object
// whose search finds nothing is reported and keeps "perfect": null.
#include "gameplay/PerfectPoints.h"
#include "content/LevelData.h"
#include "content/LevelObjectFactory.h"
#include "gameplay/CuttableObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/FileSystem.h"
#include "platform/physics/PolygonCollider2D.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

using namespace game;

namespace fs = std::filesystem;

namespace
{
// Fills in perfect points one object at a time. For each name main reads and parses the file, lets
// Search build the object in an otherwise empty scene and run PerfectPoints on it, then swaps just
// the "perfect" value inside the original text. The rest of the file stays byte for byte as it
// was. Fmt gives the coordinates at most four decimals, the same form as FormatNumber in the level
// generator. A failed object is counted and the loop goes on to the next.
std::string Fmt(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(v));
    std::string s = buf;
    while (s.size() > 1 && s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

// Finds the points on a fresh copy of the object; false when the search finds no halving line.
bool Search(const LevelData& data, eng::Vector2& p1, eng::Vector2& p2)
{
    eng::SceneManager::Get().LoadSceneNow("Authoring");
    // Works on a copy without the old points, so with --force they cannot reach the build, and the
    // caller's data stays unchanged.
    LevelData bare = data;
    bare.perfect.reset();
    eng::GameObject* root = BuildLevelObject(bare, {}, nullptr);
    root->SetActive(true);
    eng::GameObject* graphic = root->transform()->Find("GraphicObj")->gameObject();
    auto* pp = graphic->AddComponent<PerfectPoints>();
    const bool ok = pp->UpdatePerfectPoints();
    if (ok)
    {
        // The found points are world positions; the file wants them in the graphic's own space. p1
        // and p2 are set only on success.
        eng::Transform* t = graphic->transform();
        p1 = t->InverseTransformPoint(pp->point(0)->position()).xy();
        p2 = t->InverseTransformPoint(pp->point(1)->position()).xy();
    }
    return ok;
}
} // namespace

// Returns 0 when no object failed, 1 when at least one did, and 2 for an unknown option or an
// unreadable object directory.
int main(int argc, char** argv)
{
    bool force = false;
    std::vector<std::string> names;
    // The whole command line is read before AssetPath is called, so --assets is in the environment
    // by then. An --assets with no value after it falls through to the "--" test and is reported
    // as unknown.
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        if (a == "--force")
            force = true;
        else if (a == "--assets" && i + 1 < argc)
            setenv("TOVARA_ASSETS", argv[++i], 1);
        else if (a.rfind("--", 0) == 0)
        {
            std::cerr << "perfectpoints: unknown option " << a << "\n";
            return 2;
        }
        else
            names.push_back(a);
    }
    eng::SetLogEcho(false);
    // Search loads this scene by name, so it must be registered before the loop starts.
    eng::SceneManager::Get().Register("Authoring", [](eng::Scene&) {});
    const fs::path dir = eng::AssetPath("levels/objects");
    if (names.empty())
    {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".json")
                names.push_back(e.path().stem().string());
        if (ec)
        {
            std::cerr << "perfectpoints: cannot list " << dir << ": " << ec.message() << "\n";
            return 2;
        }
        // Directory order is unspecified; sorting makes runs list objects in the same order.
        std::sort(names.begin(), names.end());
    }
    int failed = 0, done = 0;
    // Matches the key with either null or a pair of bracketed points, with any spacing: both
    // "perfect": null and "perfect":[[0,1],[0,-1]] fit.
    const std::regex perfectKey(R"("perfect"\s*:\s*(null|\[\s*\[[^\]]*\]\s*,\s*\[[^\]]*\]\s*\]))");
    for (size_t i = 0; i < names.size(); ++i)
    {
        const std::string& name = names[i];
        const std::string path = (dir / (name + ".json")).string();
        std::string text, error;
        if (!eng::ReadText(path, text).ok)
        {
            std::printf("[%3zu/%zu] %-18s cannot read %s\n", i + 1, names.size(), name.c_str(), path.c_str());
            ++failed;
            continue;
        }
        auto data = ParseLevelData(text, error);
        if (!data)
        {
            std::printf("[%3zu/%zu] %-18s %s\n", i + 1, names.size(), name.c_str(), error.c_str());
            ++failed;
            continue;
        }
        // Kept objects count as neither found nor failed: of 10 names with 7 kept, 2 solved and 1
        // failed, the summary says 2 found, 1 failed.
        if (data->perfect && !force)
        {
            std::printf("[%3zu/%zu] %-18s kept\n", i + 1, names.size(), name.c_str());
            continue;
        }
        const auto t0 = std::chrono::steady_clock::now();
        eng::Vector2 p1, p2;
        if (!Search(*data, p1, p2))
        {
            std::printf("[%3zu/%zu] %-18s FAILED TO GET PERFECT POINTS\n", i + 1, names.size(), name.c_str());
            ++failed;
            continue;
        }
        const std::string value =
            "\"perfect\":[[" + Fmt(p1.x) + "," + Fmt(p1.y) + "],[" + Fmt(p2.x) + "," + Fmt(p2.y) + "]]";
        const std::string out = std::regex_replace(text, perfectKey, value, std::regex_constants::format_first_only);
        // When the new text equals the old, nothing is written and the file keeps its timestamp.
        if (out != text && !eng::WriteAtomic(path, out).ok)
        {
            std::printf("[%3zu/%zu] %-18s cannot write %s\n", i + 1, names.size(), name.c_str(), path.c_str());
            ++failed;
            continue;
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("[%3zu/%zu] %-18s (%s, %s) - (%s, %s)  %.0f ms\n", i + 1, names.size(), name.c_str(),
                    Fmt(p1.x).c_str(), Fmt(p1.y).c_str(), Fmt(p2.x).c_str(), Fmt(p2.y).c_str(), ms);
        // Pushes the line out at once, so progress shows during a long run even when output goes
        // to a pipe.
        std::fflush(stdout);
        ++done;
    }
    eng::SceneManager::Get().Reset();
    std::printf("perfectpoints: %d found, %d failed\n", done, failed);
    return failed ? 1 : 0;
}
