// Every budget the game keeps, from one run:
//   frames   real play, headless, six levels each cut through its perfect points, at 540x960
//            and 1080x1920: p50 and p99 of all frames, of idle frames (the object waiting for
//            the swipe) and of the frames of a cut and its count-up; the processor time of
//            a frame (every thread: the software GPU's too) and how much of the output a frame
//            draws again;
//   memory   peak resident memory of each of those runs against the decoded textures;
//   save     a save of a full record (serialise, encipher, atomic replace) against a bare
//            write + fsync + rename + folder fsync of the same bytes, side by side;
//   cut      the game's whole cut work (split, both areas, both piece meshes) against
//            Boost.Geometry and Clipper computing both pieces, for convex, star and comb
//            outlines of 16 to 1024 points, over many lines each.
// Each play runs in its own process, so its peak memory is its own.
//
//   sprites  how a frame's cost grows with 50, 200 and 800 sprites, upright and turned, at both
//            sizes;
//
// bench/budget_bench [frames] [sprites] [save] [cut]   (no argument: all four)
// Environment: LP_NUM_THREADS caps the software GPU's threads as for any run of the game.
#include "app/Harness.h"
#include "gameplay/PieceMesh.h"
#include "gameplay/SliceGeometry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StateReport.h"
#include "platform/input/Input.h"
#include "platform/io/FileSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "progress/SaveData.h"
#include "progress/SaveFile.h"

#include <boost/geometry.hpp>
#include <nlohmann/json.hpp>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using eng::Vector2;
using nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace game;

namespace
{

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p / 100.0 * v.size())) - 1);
    return v[i];
}

double Median(std::vector<double> v) { return Percentile(std::move(v), 50); }

std::filesystem::path TempDir(const char* what)
{
    std::string templ = (std::filesystem::temp_directory_path() / (std::string("tovara-") + what + "-XXXXXX")).string();
    if (!::mkdtemp(templ.data()))
    {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return templ;
}

// A field of /proc/self/status in bytes: "VmHWM" (peak resident memory, shared library code
// included) or "RssAnon" (the process's own memory now).
size_t StatusBytes(const char* field)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0)
            return static_cast<size_t>(std::atoll(line.c_str() + key.size())) * 1024;
    return 0;
}

double MiB(size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// --- frames and memory ---------------------------------------------------------------------

// The processor time of the whole process (the software GPU's threads included) in
// milliseconds: on a shared machine what a frame costs, whatever else runs.
double ProcessMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct PlayResult
{
    std::vector<double> all, idle, cut;
    std::vector<double> processor; // every frame's processor time, all threads
    double redrawn = 0;            // outputs drawn, summed over the frames
    int levelsCut = 0, wins = 0;
    size_t peakAnon = 0;
};

void PlayLevels(int w, int h, int levels, PlayResult& out)
{
    const auto dir = TempDir("budget-play");
    Harness game;
    std::string error;
    // The rating prompt would stop the play after a few wins: this run measures play.
    if (!game.Start({.headless = true,
                     .width = w,
                     .height = h,
                     .dataDir = dir.string(),
                     .settings = {{"rating_pop_up", "1000"}, {"please_rate_pop_up", "1000"}}},
                    error))
    {
        std::fprintf(stderr, "cannot start the game: %s\n", error.c_str());
        std::exit(1);
    }
    enum Kind
    {
        Other,
        Idle,
        Cut
    };
    // TOVARA_FRAME_LOG=FILE writes a line a frame: what part of the level it is, its cost and
    // what it drew (sort it by the time column to see the worst frames).
    FILE* log = nullptr;
    if (const char* path = std::getenv("TOVARA_FRAME_LOG"))
    {
        const std::string name = std::string(path) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".txt";
        log = std::fopen(name.c_str(), "w");
        if (log)
            std::fprintf(log, "%5s %5s %-8s %4s %7s %7s %-8s %5s %5s %7s %7s %7s\n", "frame", "level", "part", "nth",
                         "ms", "proc", "drawn", "calls", "rects", "redrawn", "fill Mp", "blend Mp");
    }
    int level = 0;
    const char* part = "";
    int nth = 0;
    auto frame = [&](Kind k)
    {
        const double p0 = ProcessMs();
        const auto t0 = Clock::now();
        game.Frame();
        const double ms = Ms(Clock::now() - t0);
        out.processor.push_back(ProcessMs() - p0);
        const eng::RenderDevice& device = eng::RenderDevice::Get();
        out.redrawn += device.lastFrameRedrawn();
        if (log)
        {
            const auto& st = device.lastFrameStats();
            std::fprintf(log, "%5zu %5d %-8s %4d %7.2f %7.2f %-8s %5d %5d %6.1f%% %7.3f %7.3f\n", out.all.size(), level,
                         part, nth, ms, out.processor.back(), st.how, st.drawCalls, st.rects,
                         100 * device.lastFrameRedrawn(), static_cast<double>(st.filled) / 1e6,
                         static_cast<double>(st.blended) / 1e6);
        }
        ++nth;

        out.all.push_back(ms);
        if (out.all.size() % 8 == 0)
            out.peakAnon = std::max(out.peakAnon, StatusBytes("RssAnon"));
        if (k == Idle)
            out.idle.push_back(ms);
        else if (k == Cut)
            out.cut.push_back(ms);
    };
    auto state = [] { return eng::StateReport::Get().Build(); };
    auto runUntil = [&](Kind k, float seconds, auto done)
    {
        for (long i = 0, n = game.FramesFor(seconds); i < n; ++i)
        {
            frame(k);
            if (done(state()))
                return true;
        }
        return false;
    };
    auto point = [](const json& p) { return Vector2{p[0].get<float>(), p[1].get<float>()}; };

    auto enter = [&](const char* p) { part = p, nth = 0; };
    for (; level < levels; ++level)
    {
        // The object arrives (and on the first level the tutorial holds input for 3 s).
        enter("arrive");
        const bool ready = runUntil(
            Other, 10,
            [&](const json& s) { return s["level"].is_object() && s["object"].is_object() && s["cut"].is_null(); });
        if (!ready)
        {
            std::fprintf(stderr, "round %d: no object to cut: %s\n", level, state().dump().c_str());
            break;
        }
        // A tutorial holds input for 3 s; otherwise the player takes a moment to aim.
        const json before = state();
        const bool tutorial = before["tutorial"].is_number() && before["tutorial"].get<int>() != 0;
        enter("aim");
        for (long i = 0, n = game.FramesFor(tutorial ? 3.5f : 1.5f); i < n; ++i)
            frame(Idle);
        const json s = state();
        Vector2 a, b;
        if (s["object"]["perfect"].is_array())
            a = point(s["object"]["perfect"][0]), b = point(s["object"]["perfect"][1]);
        else
        {
            // Straight down through the middle of the outline's bounds.
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (const auto& p : s["object"]["outline"])
            {
                x0 = std::min(x0, p[0].get<float>()), x1 = std::max(x1, p[0].get<float>());
                y0 = std::min(y0, p[1].get<float>()), y1 = std::max(y1, p[1].get<float>());
            }
            a = {(x0 + x1) / 2, y1}, b = {(x0 + x1) / 2, y0};
        }
        const Vector2 d = (b - a).Normalized();
        a = a - d, b = b + d;
        // The swipe, by hand so its frames are timed as cut frames.
        enter("swipe");
        eng::Input::InjectTouch(0, eng::TouchPhase::Began, game.WorldToScreen(a));
        frame(Cut);
        const long steps = game.FramesFor(0.25f);
        for (long i = 1; i <= steps; ++i)
        {
            eng::Input::InjectTouch(0, eng::TouchPhase::Moved,
                                    game.WorldToScreen(a + (b - a) * (float(i) / float(steps))));
            frame(Cut);
        }
        eng::Input::InjectTouch(0, eng::TouchPhase::Ended, game.WorldToScreen(b));
        frame(Cut);
        enter("count");
        if (!runUntil(Cut, 6,
                      [](const json& st) { return st["cut"].is_object() && st["cut"]["finished"].get<bool>(); }))
        {
            std::fprintf(stderr, "round %d: the cut did not finish: %s\n", level, state().dump().c_str());
            break;
        }
        ++out.levelsCut;
        out.wins += state()["cut"]["win"].get<bool>() ? 1 : 0;
        // The verdict, the stars and the end-of-level page, whose next button (or, after a loss,
        // its replay button) leads to the next level or the same one again. The two frames of
        // the tap itself are not timed.
        auto has = [](const json& st, const char* name)
        {
            const json& shown = st["buttons"];
            return shown.is_array() && std::find(shown.begin(), shown.end(), name) != shown.end();
        };
        enter("result");
        if (runUntil(Other, 10,
                     [&](const json& st)
                     { return st["cut"].is_null() || has(st, "NextButton") || has(st, "ReplayButton"); }) &&
            !state()["cut"].is_null())
        {
            enter("buttons");
            for (long i = 0, n = game.FramesFor(0.5f); i < n; ++i) // the buttons slide in
                frame(Other);
            const std::string why = game.Press(has(state(), "NextButton") ? "NextButton" : "ReplayButton");
            if (!why.empty())
            {
                std::fprintf(stderr, "round %d: %s\n", level, why.c_str());
                break;
            }
        }
        enter("leave");
        runUntil(Other, 10, [&](const json& st) { return st["cut"].is_null(); });
    }
    if (log)
        std::fclose(log);
    game.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void FramesAndMemory()
{
    std::printf("== frames (real play, headless, %d levels, LP_NUM_THREADS=%s) ==\n", 6,
                std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "unset");
    std::printf("%-10s %8s %8s %8s %8s %8s %8s %7s | %8s %8s | %8s %8s %8s %8s\n", "size", "all p50", "all p99",
                "idle p50", "idle p99", "cut p50", "cut p99", "frames", "proc p50", "proc p99", "tex MiB", "peak RSS",
                "peak own", "own-tex");
    std::fflush(stdout);
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
    {
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            eng::SetLogEcho(false);
            PlayResult r;
            PlayLevels(w, h, 6, r);
            const size_t peak = StatusBytes("VmHWM"), tex = eng::Texture::PeakBytes();
            std::printf(
                "%4dx%-5d %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %7zu | %8.2f %8.2f | %8.1f %8.1f %8.1f %8.1f  won "
                "%d, drawn %.0f %% of the output a frame%s\n",
                w, h, Percentile(r.all, 50), Percentile(r.all, 99), Percentile(r.idle, 50), Percentile(r.idle, 99),
                Percentile(r.cut, 50), Percentile(r.cut, 99), r.all.size(), Percentile(r.processor, 50),
                Percentile(r.processor, 99), MiB(tex), MiB(peak), MiB(r.peakAnon), MiB(r.peakAnon) - MiB(tex), r.wins,
                100.0 * r.redrawn / static_cast<double>(std::max<size_t>(1, r.all.size())),
                r.levelsCut == 6 ? "" : "  (not every level was cut!)");
            std::fflush(stdout);
            ::_exit(r.levelsCut == 6 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::printf("%4dx%-5d the play did not finish\n", w, h);
    }
    std::printf("(ms a frame, wall clock; proc: processor time a frame, every thread of the process;\n"
                " tex: decoded textures at their most; peak RSS counts shared library code, the software\n"
                " GPU's compiler among it; own: the process's own memory at its most, sampled; budget:\n"
                " textures + 64 MiB)\n\n");
}

// --- how frame cost grows with sprites ----------------------------------------------------

int g_spriteCount = 0;
bool g_spritesTurned = false;
eng::GameObject* g_mover = nullptr;

// g_spriteCount blended 128x128 sprites (a disc on clear pixels), upright or each turned its own
// way, one of them moving; every frame is drawn whole (not only where it changed).
void BuildSpriteScene(eng::Scene&)
{
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>();
    constexpr int n = 128;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            const float dx = x - n / 2.0f, dy = y - n / 2.0f;
            p[0] = static_cast<uint8_t>(x * 2), p[1] = static_cast<uint8_t>(y * 2), p[2] = 160;
            p[3] = dx * dx + dy * dy < n * n / 4.0f ? 255 : 0;
        }
    auto sprite = eng::Sprite::Create(eng::Texture::Create(n, n, px.data(), "disc"), 200);
    for (int i = 0; i < g_spriteCount; ++i)
    {
        eng::GameObject* go = eng::GameObject::Create("sprite");
        if (i == 0)
            g_mover = go;
        const int col = i % 10, row = (i / 10) % 20, layer = i / 200;
        go->transform()->SetPosition({-2.5f + col * 0.55f + layer * 0.13f, -4.5f + row * 0.47f + layer * 0.11f, 0});
        go->transform()->SetLocalEulerAngles({0, 0, g_spritesTurned ? 5.0f + i * 7.0f : 0.0f});
        go->AddComponent<eng::SpriteRenderer>()->sprite = sprite;
    }
}

void Sprites()
{
    std::printf("== frame cost by sprite count (ms a frame, median of 120; 128x128 blended sprites) ==\n");
    std::printf("%-10s %8s %8s %8s %8s %8s %8s\n", "size", "50", "200", "800", "50 turn", "200 turn", "800 turn");
    std::fflush(stdout);
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
    {
        std::printf("%4dx%-5d", w, h);
        for (bool turned : {false, true})
            for (int count : {50, 200, 800})
            {
                std::fflush(stdout); // a child must not print what was printed already
                const pid_t pid = ::fork();
                if (pid == 0)
                {
                    eng::SetLogEcho(false);
                    g_spriteCount = count;
                    g_spritesTurned = turned;
                    eng::RenderDevice::Get().OpenHeadless(w, h);
                    eng::SceneManager::Get().Register("Sprites", BuildSpriteScene);
                    eng::SceneManager::Get().LoadSceneNow("Sprites");
                    eng::Engine::Get().hooks().render = [] { eng::Graphics::RenderFrame(); };
                    eng::Engine::Get().Step(1.0f / 60);
                    eng::GameObject* mover = g_mover;
                    std::vector<double> ms;
                    for (int i = 0; i < 120; ++i)
                    {
                        mover->transform()->SetPosition({-2.5f + (i % 2) * 0.01f, -4.5f, 0});
                        // Every sprite drawn each frame: the cost of the sprites, not of the change.
                        eng::RenderDevice::Get().Invalidate();
                        const auto t0 = Clock::now();
                        eng::Engine::Get().Step(1.0f / 60);
                        ms.push_back(Ms(Clock::now() - t0));
                    }
                    std::printf(" %8.2f", Median(ms));
                    std::fflush(stdout);
                    ::_exit(0);
                }
                int status = 0;
                ::waitpid(pid, &status, 0);
            }
        std::printf("\n");
    }
    std::printf("\n");
}

// --- saves ---------------------------------------------------------------------------------

SaveData FullRecord()
{
    SaveData d;
    for (int i = 0; i < 128; ++i)
        d.m_levelSaveData.push_back(LevelSaveData{i, 1 + i % 3, 45.0f + static_cast<float>(i % 50) * 0.1f, false});
    const int sizes[] = {8, 8, 9};
    for (int g = 0; g < 3; ++g)
    {
        GroupSaveData group{{}, g};
        for (int i = 0; i < sizes[g]; ++i)
            group.m_list.push_back(LevelSaveData{i, 2, 48.5f, false});
        d.m_challengeSaveData.push_back(group);
    }
    d.m_bestFireModeScore = 57;
    d.m_currentLevel = 127;
    d.m_freeHint = 3;
    d.m_tutOneHandShown = d.m_tutTwoHandShown = true;
    return d;
}

// The least any atomic replace can do: write a temporary file, flush it, rename it over the
// old one and flush the folder.
bool BareWrite(const std::filesystem::path& dir, const std::string& bytes)
{
    const std::string tmp = (dir / "bare.tmp").string(), dst = (dir / "bare").string();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), dst.c_str()) == 0;
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dfd >= 0 && ::fsync(dfd) == 0;
    if (dfd >= 0)
        ::close(dfd);
    return ok;
}

void Saves()
{
    std::printf("== save (a full record: 128 levels, three special blocks) ==\n");
    const auto dir = TempDir("budget-save");
    eng::SetDataDir(dir.string());
    eng::SetLogEcho(false);
    SaveData record = FullRecord();
    auto isRecord = [](const std::string& j) { return SaveData::FromJson(j).has_value(); };
    if (!game::SaveFile::Save(record.ToJson(), {}, isRecord))
    {
        std::printf("the first save failed\n");
        return;
    }
    std::string bytes;
    eng::ReadText(game::SaveFile::FilePath(), bytes);
    std::vector<double> save, bare;
    constexpr int kRounds = 200;
    for (int i = 0; i < kRounds; ++i)
    {
        // Side by side, alternating, so both see the same disk.
        record.m_freeHint = i % 7;
        auto t0 = Clock::now();
        const bool ok = static_cast<bool>(game::SaveFile::Save(record.ToJson(), {}, isRecord));
        save.push_back(Ms(Clock::now() - t0));
        t0 = Clock::now();
        const bool bareOk = BareWrite(dir, bytes);
        bare.push_back(Ms(Clock::now() - t0));
        if (!ok || !bareOk)
        {
            std::printf("a write failed\n");
            return;
        }
    }
    const double s = Median(save), b = Median(bare);
    std::printf("file %zu bytes; median of %d: save %.3f ms, bare write %.3f ms, ratio %.2f (budget 1.5)\n\n",
                bytes.size(), kRounds, s, b, s / b);
    eng::SetDataDir("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// --- the cut -------------------------------------------------------------------------------

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>; // counter-clockwise, closed
using BMulti = bg::model::multi_polygon<BPolygon>;

enum Family
{
    Convex,
    Star,
    Comb
};
const char* kFamilyNames[] = {"convex", "star", "comb"};

// A jittered ellipse; counter-clockwise.
std::vector<Vector2> ConvexShape(int n, std::mt19937& rng)
{
    std::uniform_real_distribution<float> turn(0.0f, 0.5f);
    std::vector<float> angles;
    for (int i = 0; i < n; ++i)
        angles.push_back((i + turn(rng)) * 2 * eng::kPi / n);
    std::vector<Vector2> p;
    for (float a : angles)
        p.push_back({1.2f * std::cos(a), 0.9f * std::sin(a)});
    return p;
}

// Alternating long and short spikes, slightly jittered; counter-clockwise.
std::vector<Vector2> StarShape(int n, std::mt19937& rng)
{
    std::uniform_real_distribution<float> jitter(0.9f, 1.0f), turn(0.0f, 0.3f);
    std::vector<Vector2> p;
    for (int i = 0; i < n; ++i)
    {
        const float a = (i + turn(rng)) * 2 * eng::kPi / n;
        const float r = (i % 2 == 0 ? 1.0f : 0.45f) * jitter(rng);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// n / 4 teeth of random heights on a base; counter-clockwise, n points.
std::vector<Vector2> CombShape(int n, std::mt19937& rng)
{
    const int teeth = n / 4;
    std::uniform_real_distribution<float> height(0.5f, 1.5f);
    const float w = 2.0f / (2 * teeth - 1);
    std::vector<Vector2> p = {{-1, 0}, {1, 0}};
    for (int i = teeth - 1; i >= 0; --i)
    {
        const float hgt = 0.3f + height(rng);
        p.push_back({-1 + w * (2 * i + 1), hgt});
        p.push_back({-1 + w * 2 * i, hgt});
        if (i > 0)
        {
            p.push_back({-1 + w * 2 * i, 0.3f});
            p.push_back({-1 + w * (2 * i - 1), 0.3f});
        }
    }
    return p;
}

struct Line
{
    Vector2 s, e;
};

struct CutCase
{
    std::vector<Vector2> outline;
    TriangleList triangles; // made with the object, ahead of play, as the game does
    std::vector<Line> lines;
    Vector2 lo, hi; // bounds
};

CutCase MakeCase(Family f, int n)
{
    std::mt19937 rng(1000u * static_cast<unsigned>(f) + static_cast<unsigned>(n));
    CutCase c;
    c.outline = f == Convex ? ConvexShape(n, rng) : f == Star ? StarShape(n, rng) : CombShape(n, rng);
    c.triangles = TrianglesOf(c.outline);
    c.lo = c.hi = c.outline[0];
    for (Vector2 p : c.outline)
        c.lo = {std::min(c.lo.x, p.x), std::min(c.lo.y, p.y)}, c.hi = {std::max(c.hi.x, p.x), std::max(c.hi.y, p.y)};
    // Lines through a point inside the bounds' middle half at any angle, long enough to start
    // and end outside; only those that leave two acceptable pieces count (as a player's cut).
    std::uniform_real_distribution<float> u(0.25f, 0.75f), ang(0.0f, eng::kPi);
    const float reach = (c.hi - c.lo).Magnitude();
    for (int attempt = 0; attempt < 4000 && c.lines.size() < 64; ++attempt)
    {
        const Vector2 m{c.lo.x + (c.hi.x - c.lo.x) * u(rng), c.lo.y + (c.hi.y - c.lo.y) * u(rng)};
        const float a = ang(rng);
        const Vector2 d{std::cos(a) * reach, std::sin(a) * reach};
        const SliceSplit s = SliceGeometry::SplitOutline(c.outline, m - d, m + d);
        if (SliceGeometry::AreVerticesAcceptable(s.a, false) && SliceGeometry::AreVerticesAcceptable(s.b, false))
            c.lines.push_back({m - d, m + d});
    }
    return c;
}

// The game's whole cut of one outline: what the slicer computes before it makes the objects.
double OursCut(const CutCase& c, const Line& l)
{
    static thread_local OutlineSides sides; // as the slicer keeps them
    SliceSplit split = SliceGeometry::SplitOutline(c.outline, l.s, l.e, sides);
    if (!SliceGeometry::IsPieceAcceptable(split.a.size(), split.areaA, false) ||
        !SliceGeometry::IsPieceAcceptable(split.b.size(), split.areaB, false))
        return -1;
    const float parentArea = split.outlineArea;
    const float a = split.areaA, b = split.areaB;
    TriangleList left, right;
    SplitTriangles(c.triangles, l.s, l.e, &left, &right, &sides);
    const PieceMesh ma = BuildPieceMeshFromTriangles(left, {0, 0}, {1, 1}, c.hi - c.lo, false, false, false);
    const PieceMesh mb = BuildPieceMeshFromTriangles(right, {0, 0}, {1, 1}, c.hi - c.lo, false, false, false);
    // The meshes are part of the answer: a cut that made none would not count.
    if (ma.triangles.empty() || mb.triangles.empty() || parentArea <= 0)
        return -1;
    return a / (a + b);
}

// The two half-planes of a line, as quads reaching just past the object's bounds.
std::pair<std::vector<BPoint>, std::vector<BPoint>> HalfPlanes(const CutCase& c, const Line& l)
{
    const double big = 1.01 * std::hypot(double(c.hi.x) - c.lo.x, double(c.hi.y) - c.lo.y);
    const double mx = (c.lo.x + c.hi.x) / 2.0, my = (c.lo.y + c.hi.y) / 2.0;
    double ux = l.e.x - l.s.x, uy = l.e.y - l.s.y;
    const double len = std::hypot(ux, uy);
    ux /= len, uy /= len;
    // The foot of the bounds' centre on the line: the quads are centred there.
    const double t = (mx - l.s.x) * ux + (my - l.s.y) * uy;
    const double fx = l.s.x + ux * t, fy = l.s.y + uy * t;
    const double lx = -uy * big, ly = ux * big;
    const BPoint p0{fx - ux * big, fy - uy * big}, p1{fx + ux * big, fy + uy * big};
    std::vector<BPoint> left = {p0, p1, {p1.x() + lx, p1.y() + ly}, {p0.x() + lx, p0.y() + ly}};
    std::vector<BPoint> right = {p0, {p0.x() - lx, p0.y() - ly}, {p1.x() - lx, p1.y() - ly}, p1};
    return {left, right};
}

BPolygon ToBoost(const std::vector<BPoint>& ring)
{
    BPolygon p;
    bg::assign_points(p, ring);
    bg::append(p.outer(), ring.front());
    return p;
}

std::vector<BPoint> Ring(const std::vector<Vector2>& outline)
{
    std::vector<BPoint> r;
    for (Vector2 v : outline)
        r.push_back({v.x, v.y});
    return r;
}

double BoostCut(const BPolygon& outline, const CutCase& c, const Line& l)
{
    const auto [left, right] = HalfPlanes(c, l);
    BMulti a, b;
    bg::intersection(outline, ToBoost(left), a);
    bg::intersection(outline, ToBoost(right), b);
    return bg::area(a) / (bg::area(a) + bg::area(b));
}

constexpr double kClipperScale = 1 << 20;

ClipperLib::Path ToClipper(const std::vector<BPoint>& ring)
{
    ClipperLib::Path p;
    p.reserve(ring.size());
    for (const BPoint& v : ring)
        p.emplace_back(static_cast<ClipperLib::cInt>(std::llround(v.x() * kClipperScale)),
                       static_cast<ClipperLib::cInt>(std::llround(v.y() * kClipperScale)));
    return p;
}

double ClipperPiece(const ClipperLib::Path& subject, const ClipperLib::Path& halfPlane)
{
    ClipperLib::Clipper clipper;
    clipper.AddPath(subject, ClipperLib::ptSubject, true);
    clipper.AddPath(halfPlane, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    clipper.Execute(ClipperLib::ctIntersection, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    double area = 0;
    for (const ClipperLib::Path& p : out)
        area += ClipperLib::Area(p);
    return area;
}

double ClipperCut(const ClipperLib::Path& subject, const CutCase& c, const Line& l)
{
    const auto [left, right] = HalfPlanes(c, l);
    const double a = ClipperPiece(subject, ToClipper(left)), b = ClipperPiece(subject, ToClipper(right));
    return a / (a + b);
}

// This thread's processor time in milliseconds: a cut is pure computation on one thread, and
// on a shared machine its processor time is what it costs, whatever else runs.
double ThreadMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One pass over every line of a case: microseconds of processor time a cut.
template <typename F> double PassPerCut(const CutCase& c, F&& cut)
{
    volatile double sink = 0;
    const double t0 = ThreadMs();
    for (const Line& l : c.lines)
        sink = sink + cut(l);
    return (ThreadMs() - t0) * 1000.0 / static_cast<double>(c.lines.size());
}

void Cuts()
{
    std::printf("== the whole cut (per cut, microseconds of processor time, best pass; many lines per outline) ==\n");
    std::printf("%-7s %5s %6s %9s %9s %9s %8s %8s\n", "family", "N", "lines", "ours", "boost", "clipper", "x boost",
                "x clip");
    bool agree = true;
    const int sizes[] = {16, 64, 256, 1024};
    for (Family f : {Convex, Star, Comb})
    {
        struct Sized
        {
            CutCase c;
            BPolygon poly;
            ClipperLib::Path path;
            double best[3] = {1e30, 1e30, 1e30}; // ours, boost, clipper
        };
        std::vector<Sized> cases;
        for (int n : sizes)
        {
            Sized s{MakeCase(f, n), {}, {}};
            s.poly = ToBoost(Ring(s.c.outline));
            s.path = ToClipper(Ring(s.c.outline));
            // The three must agree on the pieces before their speeds mean anything.
            for (const Line& l : s.c.lines)
            {
                const double o = OursCut(s.c, l), b = BoostCut(s.poly, s.c, l), k = ClipperCut(s.path, s.c, l);
                if (std::fabs(o - b) > 1e-3 || std::fabs(o - k) > 1e-3)
                {
                    std::printf("%s N=%d: the shares differ: ours %.5f, boost %.5f, clipper %.5f\n", kFamilyNames[f], n,
                                o, b, k);
                    agree = false;
                    break;
                }
            }
            cases.push_back(std::move(s));
        }
        // Rounds in which every size and every one of the three takes its turn, so that all see
        // the machine as it is at that moment; in each turn passes for about 3 ms of work; the
        // best pass of all counts.
        for (int round = 0; round < 9; ++round)
            for (Sized& s : cases)
                for (int who = 0; who < 3; ++who)
                {
                    const double start = ThreadMs();
                    do
                    {
                        const double t =
                            who == 0   ? PassPerCut(s.c, [&](const Line& l) { return OursCut(s.c, l); })
                            : who == 1 ? PassPerCut(s.c, [&](const Line& l) { return BoostCut(s.poly, s.c, l); })
                                       : PassPerCut(s.c, [&](const Line& l) { return ClipperCut(s.path, s.c, l); });
                        s.best[who] = std::min(s.best[who], t);
                    } while (ThreadMs() - start < 3.0);
                }
        for (const Sized& s : cases)
            std::printf("%-7s %5zu %6zu %9.2f %9.2f %9.2f %8.1f %8.1f\n", kFamilyNames[f], s.c.outline.size(),
                        s.c.lines.size(), s.best[0], s.best[1], s.best[2], s.best[1] / s.best[0],
                        s.best[2] / s.best[0]);
        std::printf("%-7s t(1024)/t(64) = %.1f\n", kFamilyNames[f], cases[3].best[0] / cases[1].best[0]);
        std::fflush(stdout);
    }
    std::printf("(budget: at least 10x Boost.Geometry and 3x Clipper, t(1024)/t(64) at most 20)%s\n\n",
                agree ? "" : "  THE RESULTS DISAGREE");
}

} // namespace

int main(int argc, char** argv)
{
    bool frames = argc == 1, sprites = argc == 1, save = argc == 1, cut = argc == 1;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "frames")
            frames = true;
        else if (a == "sprites")
            sprites = true;
        else if (a == "save")
            save = true;
        else if (a == "cut")
            cut = true;
        else
        {
            std::fprintf(stderr, "usage: %s [frames] [sprites] [save] [cut]\n", argv[0]);
            return 2;
        }
    }
    if (frames)
        FramesAndMemory();
    if (sprites)
        Sprites();
    if (save)
        Saves();
    if (cut)
        Cuts();
    return 0;
}
