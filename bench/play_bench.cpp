// The whole game as a player plays it, headless, every frame timed (presses, waits and scene
// loads included): twenty levels from a first launch with some cuts lost and played again, the
// end-of-level page and its popups, the rating prompt, home with the day's gift, the level list
// opened, scrolled from end to end and its tabs switched, an endless run with a revive (the
// stand-in video watched) and the fades between scenes. For each part of the game: frames, p50,
// p99 and max; the frames over the budget; and the memory at its most, sampled on a thread of
// its own every millisecond or so from the start to after the game has stopped: the process's
// own (anonymous) memory, the shared library pages (the software GPU's driver among them)
// apart, and the decoded textures; and, of the own memory, the pages the software GPU's libraries
// copied when loaded (read at the end of the play).
//
// bench/play_bench [WxH]... [--threads default|2]... [--window]   (no argument: 540x960 and
// 1080x1920, each with the software GPU's default threads and with two; --window: in a window on
// the display, unpaced, instead of headless)
// Environment: TOVARA_FRAME_LOG=PREFIX writes a line a frame to PREFIX-WxH-THREADS.txt;
// TOVARA_PLAY_SHOTS=DIR saves the picture at a few moments (the level list, the day's gift, the
// middle of the fade to the home page) as DIR/WxH-WHAT.png.
#include "app/Harness.h"
#include "framework/ScreenFader.h"
#include "platform/core/Log.h"
#include "platform/core/StateReport.h"
#include "platform/image/Image.h"
#include "platform/input/Input.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "progress/GameClock.h"
#include "progress/ProgressStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace
{

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p / 100.0 * v.size())) - 1);
    return v[i];
}

double MiB(size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// Fields of /proc/self/status in bytes.
struct Resident
{
    size_t anon = 0, file = 0, hwm = 0;
};

Resident ReadResident()
{
    Resident r;
    std::ifstream f("/proc/self/status");
    std::string line;
    auto field = [&](const char* key, size_t& out)
    {
        const size_t n = std::strlen(key);
        if (line.compare(0, n, key) == 0)
            out = static_cast<size_t>(std::atoll(line.c_str() + n)) * 1024;
    };
    while (std::getline(f, line))
    {
        field("RssAnon:", r.anon);
        field("RssFile:", r.file);
        field("VmHWM:", r.hwm);
    }
    return r;
}

// The anonymous pages inside the software GPU's own libraries' mappings (their data, copied when
// relocated at load): counted in the process's anonymous memory, but the driver's, not the game's.
size_t DriverLibraryAnon()
{
    std::ifstream f("/proc/self/smaps");
    std::string line;
    bool driver = false;
    size_t bytes = 0;
    while (std::getline(f, line))
    {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16)
            driver = line.find("libLLVM") != std::string::npos || line.find("_dri.so") != std::string::npos;
        else if (driver && line.compare(0, 10, "Anonymous:") == 0)
            bytes += static_cast<size_t>(std::atoll(line.c_str() + 10)) * 1024;
    }
    return bytes;
}

// Samples the resident memory on its own thread until stopped: the most of each kind.
class MemorySampler
{
  public:
    MemorySampler()
        : m_thread(
              [this]
              {
                  while (!m_stop.load())
                  {
                      Sample();
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  }
              })
    {
    }
    ~MemorySampler() { Stop(); }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        Sample();
    }
    size_t peakAnon() const { return m_anon.load(); }
    size_t peakFile() const { return m_file.load(); }
    // The part of the game that was on when the own memory was at its most.
    std::atomic<const char*> part{"start"};
    const char* peakPart() const { return m_peakPart.load(); }

  private:
    void Sample()
    {
        const Resident r = ReadResident();
        if (r.anon > m_anon.load())
            m_anon = r.anon, m_peakPart = part.load();
        m_file = std::max(m_file.load(), r.file);
    }
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_anon{0}, m_file{0};
    std::atomic<const char*> m_peakPart{"start"};
    std::thread m_thread;
};

bool PageUp(const json& s, const char* page)
{
    const json& pages = s["pages"];
    return pages.is_array() && std::find(pages.begin(), pages.end(), page) != pages.end();
}

bool Pressable(const json& s, const char* name)
{
    const json& b = s["buttons"];
    return b.is_array() && std::find(b.begin(), b.end(), name) != b.end();
}

// The part of the game a frame drew, from the state after it.
const char* PartOf(const json& s)
{
    if (s["fade"].is_number() && s["fade"].get<double>() > 0.001)
        return "fade";
    const std::string scene = s["scene"].is_string() ? s["scene"].get<std::string>() : "";
    if (scene == "HomeScene")
    {
        if (PageUp(s, "DailyRewardPage"))
            return "gift";
        if (PageUp(s, "LevelListPage"))
            return "list";
        return "home";
    }
    if (s["fire"].is_object())
    {
        const json& f = s["fire"];
        if (f["revivePanel"].is_number() || (s["ads"].is_object() && s["ads"]["page"] == true))
            return "revive";
        if (f["endCard"].is_object())
            return "fire_end";
        return "fire";
    }
    if (s["level"].is_object() || s["cut"].is_object() || PageUp(s, "EndOfLevelPage"))
    {
        if (PageUp(s, "RatePromptPage"))
            return "rate";
        if (PageUp(s, "EndOfLevelPage"))
            return "end_page";
        return "level";
    }
    return "other";
}

const char* kParts[] = {"other", "level", "end_page", "rate",   "fade",    "home",
                        "gift",  "list",  "fire",     "revive", "fire_end"};

struct Frames
{
    std::map<std::string, std::vector<double>> byPart;
    std::map<std::string, double> filled; // pixels drawn (not copied), summed over the part's frames
    std::vector<double> all;
    double firstMs = 0;
    size_t driverAnon = 0; // the software GPU's libraries' own anonymous pages, at the end
    int wins = 0, losses = 0, levels = 0, prompts = 0, blockGifts = 0, revives = 0, listScrolls = 0;
    bool giftShown = false, listShown = false, fireRun = false;
    std::string failure;
};

class Play
{
  public:
    Play(int w, int h, bool window, const std::string& dataDir, FILE* log) : m_log(log)
    {
        m_options = {.headless = !window,
                     .width = w,
                     .height = h,
                     .dataDir = dataDir,
                     .keepSize = true,
                     .settings = {{"ads_mode", "ok"}, {"ads_load_seconds", "0.3"}, {"ads_video_seconds", "2"}}};
    }

    bool Run(Frames& out, MemorySampler& memory)
    {
        m_out = &out;
        m_memory = &memory;
        std::string error;
        if (!m_game.Start(m_options, error))
            return Fail("cannot start the game: " + error);
        m_game.SetFrameHook([this](bool before) { Hook(before); });
        const bool ok = Levels(20) && Home() && List() && Fire();
        out.driverAnon = DriverLibraryAnon();
        m_memory->part = "shutdown";
        m_game.SetFrameHook({});
        m_game.Stop();
        return ok;
    }

  private:
    // The picture on the screen now, when asked for.
    void Shot(const char* what)
    {
        const char* dir = std::getenv("TOVARA_PLAY_SHOTS");
        if (!dir)
            return;
        const std::string name = std::string(dir) + "/" + std::to_string(m_options.width) + "x" +
                                 std::to_string(m_options.height) + "-" + what + ".png";
        eng::SavePng(name, eng::RenderDevice::Get().ReadPixels());
    }

    bool Fail(const std::string& why)
    {
        if (m_out->failure.empty())
            m_out->failure = why + " (state: " + State().dump().substr(0, 600) + ")";
        return false;
    }
    static json State() { return eng::StateReport::Get().Build(); }

    void Hook(bool before)
    {
        if (before)
        {
            m_t0 = Clock::now();
            return;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - m_t0).count();
        m_state = State();
        const char* part = PartOf(m_state);
        m_memory->part = part;
        if (m_out->all.empty())
            m_out->firstMs = ms;
        else
        {
            m_out->byPart[part].push_back(ms);
            m_out->filled[part] += static_cast<double>(eng::RenderDevice::Get().lastFrameStats().filled);
        }
        m_out->all.push_back(ms);
        if (m_log)
        {
            const auto& st = eng::RenderDevice::Get().lastFrameStats();
            std::fprintf(m_log, "%6zu %-9s %8.2f %-8s %5d %8.3f %8.3f %7.1f %7.1f\n", m_out->all.size(), part, ms,
                         st.how, st.drawCalls, static_cast<double>(st.filled) / 1e6,
                         static_cast<double>(st.blended) / 1e6, MiB(ReadResident().anon),
                         MiB(eng::Texture::LiveBytes()));
        }
    }

    // Frames until the state after one satisfies `done`; false after `seconds`.
    template <typename F> bool RunUntil(float seconds, F done)
    {
        for (long i = 0, n = m_game.FramesFor(seconds); i < n; ++i)
        {
            m_game.Frame();
            if (done(m_state))
                return true;
        }
        return false;
    }
    bool Press(const char* name)
    {
        const std::string why = m_game.Press(name);
        return why.empty() || Fail(why);
    }
    eng::Vector2 Point(const json& p) const { return {p[0].get<float>(), p[1].get<float>()}; }

    // A swipe through the live object: through its perfect points, or (to lose) straight down a
    // fifth of the way across its bounds.
    bool Cut(bool lose)
    {
        const json s = State();
        if (!s["object"].is_object())
            return Fail("no object to cut");
        eng::Vector2 a, b;
        if (!lose && s["object"]["perfect"].is_array())
            a = Point(s["object"]["perfect"][0]), b = Point(s["object"]["perfect"][1]);
        else
        {
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (const auto& p : s["object"]["outline"])
            {
                x0 = std::min(x0, p[0].get<float>()), x1 = std::max(x1, p[0].get<float>());
                y0 = std::min(y0, p[1].get<float>()), y1 = std::max(y1, p[1].get<float>());
            }
            const float x = lose ? x0 + (x1 - x0) * 0.22f : (x0 + x1) / 2;
            a = {x, y1}, b = {x, y0};
        }
        const eng::Vector2 d = (b - a).Normalized();
        m_game.Swipe(a - d, b + d, 0.25f);
        return true;
    }

    // Answers the rating prompt while it is up: it likes the game, then says not now.
    bool AnswerPrompt()
    {
        ++m_out->prompts;
        for (int i = 0; i < 3 && PageUp(m_state, "RatePromptPage"); ++i)
        {
            m_game.Wait(1.0f);
            const json bar = m_state["ratePrompt"].is_object() ? m_state["ratePrompt"]["bar"] : json();
            if (!Press(bar == "like" ? "YesButton" : "ExitButton"))
                return false;
            RunUntil(1.0f,
                     [](const json& s) { return !PageUp(s, "RatePromptPage") || s["ratePrompt"]["bar"] == "rate"; });
        }
        return !PageUp(m_state, "RatePromptPage") || Fail("the rating prompt stays");
    }

    bool Levels(int count)
    {
        // The logo, then the first level.
        if (!RunUntil(12, [](const json& s) { return s["object"].is_object() && s["cut"].is_null(); }))
            return Fail("no first level");
        int losses = 0;
        while (m_out->levels < count)
        {
            if (!RunUntil(10, [](const json& s) { return s["object"].is_object() && s["cut"].is_null(); }))
                return Fail("no object to cut");
            const bool tutorial = m_state["tutorial"].is_number() && m_state["tutorial"].get<int>() != 0;
            m_game.Wait(tutorial ? 3.5f : 1.2f);
            // Every fourth level is first lost, then played again.
            const bool lose = m_out->levels % 4 == 2 && losses <= m_out->levels / 4 && !tutorial;
            if (!Cut(lose))
                return false;
            if (!RunUntil(8, [](const json& s) { return s["cut"].is_object() && s["cut"]["finished"] == true; }))
                return Fail("the cut did not finish");
            const bool won = m_state["cut"]["win"] == true;
            if (!won)
            {
                // A lost cut says so and the same object comes back.
                ++m_out->losses, ++losses;
                if (!RunUntil(8, [](const json& s) { return s["cut"].is_null() && s["object"].is_object(); }))
                    return Fail("the lost level did not come back");
                continue;
            }
            // The verdict, the end-of-level page and whatever it brings up over itself.
            if (!RunUntil(10,
                          [](const json& s)
                          {
                              return PageUp(s, "RatePromptPage") || Pressable(s, "NextButton") ||
                                     Pressable(s, "ReplayButton") || Pressable(s, "CollectButton");
                          }))
                return Fail("no end-of-level page");
            m_game.Wait(0.6f); // the buttons slide in, popups come up
            for (int i = 0; i < 4; ++i)
                if (PageUp(m_state, "RatePromptPage"))
                {
                    if (!AnswerPrompt())
                        return false;
                }
                else if (Pressable(m_state, "CollectButton")) // a finished block's gift
                {
                    ++m_out->blockGifts;
                    m_game.Wait(2);
                    if (!Press("CollectButton"))
                        return false;
                    RunUntil(3, [](const json& s) { return !Pressable(s, "CollectButton"); });
                    m_game.Wait(0.6f);
                }
            m_game.Wait(0.8f);
            const int id = m_state["level"].is_object() ? m_state["level"]["id"].get<int>() : -1;
            ++m_out->wins, ++m_out->levels;
            if (!Press(Pressable(m_state, "NextButton") ? "NextButton" : "ReplayButton"))
                return false;
            if (!RunUntil(6, [id](const json& s) { return s["cut"].is_null() && s["object"].is_object(); }))
                return Fail("level " + std::to_string(id) + " did not move on");
        }
        return true;
    }

    bool Home()
    {
        // Halfway into the fade to the home page, a picture.
        if (fw::ScreenFader* fader = fw::ScreenFader::Find())
            fader->LoadSceneAsync("HomeScene", 1.5f);
        if (!RunUntil(4, [](const json& s) { return s["fade"].is_number() && s["fade"].get<double>() >= 0.5; }))
            return Fail("no fade to the home page");
        Shot("fade");
        if (!RunUntil(6, [](const json& s) { return s["scene"] == "HomeScene"; }))
            return Fail("the home page did not open");
        if (!RunUntil(3, [](const json& s) { return PageUp(s, "DailyRewardPage"); }))
            return Fail("no daily gift on the home page");
        m_out->giftShown = true;
        m_game.Wait(2);
        Shot("gift");
        m_game.Wait(8); // the player looks at the gift for a while
        if (!Press("CollectButton"))
            return false;
        if (!RunUntil(3, [](const json& s) { return !PageUp(s, "DailyRewardPage"); }))
            return Fail("the gift page stays");
        m_game.Wait(3);
        // A message over the page ("Endless Challenge Unlocked") goes by itself, or at a tap.
        if (!RunUntil(5, [](const json& s) { return s["popup"].is_null(); }))
        {
            m_game.Swipe({0, 0}, {0, 0}, 0.05f);
            if (!RunUntil(3, [](const json& s) { return s["popup"].is_null(); }))
                return Fail("the message over the home page stays");
        }
        m_game.Wait(1);
        return true;
    }

    // A finger drag over the middle of the screen, in screen pixels from the bottom.
    void Drag(float x0, float y0, float x1, float y1, float seconds)
    {
        eng::Input::InjectTouch(0, eng::TouchPhase::Began, {x0, y0});
        m_game.Frame();
        const long steps = m_game.FramesFor(seconds);
        for (long i = 1; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            eng::Input::InjectTouch(0, eng::TouchPhase::Moved, {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t});
            m_game.Frame();
        }
        eng::Input::InjectTouch(0, eng::TouchPhase::Ended, {x1, y1});
        m_game.Frame();
    }

    bool List()
    {
        if (!Press("LevelButton"))
            return false;
        if (!RunUntil(2, [](const json& s) { return s["levelList"].is_object(); }))
            return Fail("no level list");
        m_out->listShown = true;
        m_game.Wait(1);
        Shot("list");
        const float w = static_cast<float>(m_options.width), h = static_cast<float>(m_options.height);
        // To the list's end and back, a flick at a time, the list gliding on between them.
        for (int dir : {1, -1})
            for (int i = 0; i < 10; ++i, ++m_out->listScrolls)
            {
                const float lo = h * 0.3f, hi = h * 0.75f;
                Drag(w / 2, dir > 0 ? lo : hi, w / 2, dir > 0 ? hi : lo, 0.15f);
                m_game.Wait(0.5f);
            }
        Shot("list-scrolled");
        // The special blocks' carousel, round a few blocks, and back to the normal list.
        if (!Press("SpecialButton"))
            return false;
        m_game.Wait(0.8f);
        for (int i = 0; i < 4; ++i)
        {
            Drag(w * 0.8f, h * 0.5f, w * 0.2f, h * 0.5f, 0.15f);
            m_game.Wait(0.8f);
        }
        if (!Press("ClassicButton"))
            return false;
        m_game.Wait(0.8f);
        if (!Press("BackButton"))
            return false;
        m_game.Wait(1);
        return true;
    }

    static bool Phase(const json& s, const char* phase) { return s["fire"].is_object() && s["fire"]["phase"] == phase; }

    bool Fire()
    {
        if (!game::ProgressStore::Get().IsFireModeUnlocked())
            game::ProgressStore::Get().SetFireModeScore(0);
        if (!Press("PlayEndlessButton"))
            return false;
        if (!RunUntil(6, [](const json& s) { return Phase(s, "waiting") && s["object"].is_object(); }))
            return Fail("no endless run");
        m_out->fireRun = true;
        m_game.Wait(1.5f);
        // Three good cuts, then the bar runs out: the revive, watched; two more cuts; the bar runs
        // out again and the run ends.
        auto cuts = [&](int n)
        {
            for (int i = 0; i < n; ++i)
            {
                const int score = m_state["fire"]["score"].get<int>();
                if (!Cut(false))
                    return false;
                if (!RunUntil(6, [score](const json& s) { return s["fire"]["score"] > score && s["cut"].is_null(); }))
                    return Fail("a cut in the endless run did not score");
                m_game.Wait(1.0f);
            }
            return true;
        };
        auto timeOut = [&]
        {
            m_game.Swipe({-2.6f, -4.2f}, {2.6f, -4.2f}, 0.1f); // beside the object: the clock runs
            return RunUntil(12,
                            [](const json& s) { return s["fire"]["revivePanel"].is_number() || Phase(s, "ended"); });
        };
        if (!cuts(3))
            return false;
        if (!timeOut() || !m_state["fire"]["revivePanel"].is_number())
            return Fail("no revive offered");
        m_game.Wait(0.8f);
        if (!Press("ReviveButton"))
            return false;
        if (!RunUntil(8, [](const json& s) { return Phase(s, "waiting"); }))
            return Fail("the revive did not bring the run back");
        ++m_out->revives;
        m_game.Wait(1.0f);
        if (!cuts(2))
            return false;
        if (!timeOut())
            return Fail("the run did not end");
        if (!RunUntil(4, [](const json& s) { return s["fire"]["endCard"].is_object(); }))
            return Fail("no card after the run");
        m_game.Wait(2);
        if (const std::string why = m_game.LoadScene("HomeScene"); !why.empty())
            return Fail(why);
        m_game.Wait(1.5f);
        return true;
    }

    HarnessOptions m_options;
    Harness m_game;
    Frames* m_out = nullptr;
    MemorySampler* m_memory = nullptr;
    FILE* m_log = nullptr;
    Clock::time_point m_t0;
    json m_state;
};

struct Config
{
    int w, h;
    int threads; // 0: the software GPU's default
    bool window;
};

void RunOne(const Config& c)
{
    if (c.threads > 0)
        ::setenv("LP_NUM_THREADS", std::to_string(c.threads).c_str(), 1);
    else
        ::unsetenv("LP_NUM_THREADS");
    const std::string tag =
        std::to_string(c.w) + "x" + std::to_string(c.h) + "-" + (c.threads ? std::to_string(c.threads) : "default");
    FILE* log = nullptr;
    if (const char* prefix = std::getenv("TOVARA_FRAME_LOG"))
        if ((log = std::fopen((std::string(prefix) + "-" + tag + ".txt").c_str(), "w")))
            std::fprintf(log, "%6s %-9s %8s %-8s %5s %8s %8s %7s %7s\n", "frame", "part", "ms", "drawn", "calls",
                         "fill Mp", "blend Mp", "anonMiB", "texMiB");
    std::string dir = (std::filesystem::temp_directory_path() / "tovara-play-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data()))
    {
        std::perror("mkdtemp");
        ::_exit(1);
    }
    const Resident before = ReadResident();
    Frames f;
    bool ok = false;
    size_t peakAnon = 0, peakFile = 0;
    const char* peakPart = "";
    {
        MemorySampler memory;
        Play play(c.w, c.h, c.window, dir, log);
        ok = play.Run(f, memory);
        memory.Stop();
        peakAnon = memory.peakAnon(), peakFile = memory.peakFile(), peakPart = memory.peakPart();
    }
    if (log)
        std::fclose(log);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);

    const double budget = c.h >= 1920 ? 16.7 : 8.3;
    const std::string threads = c.threads ? std::to_string(c.threads) : "default";
    std::printf("-- %dx%d%s, GPU threads %s: %zu frames, first %.1f ms; %d levels won, %d lost, rating prompt %d, "
                "block gift %d, "
                "daily gift %s, list %s (%d flicks), endless run %s with %d revive%s\n",
                c.w, c.h, c.window ? " in a window" : "", threads.c_str(), f.all.size(), f.firstMs, f.wins, f.losses,
                f.prompts, f.blockGifts, f.giftShown ? "yes" : "NO", f.listShown ? "yes" : "NO", f.listScrolls,
                f.fireRun ? "yes" : "NO", f.revives, ok ? "" : ("  FAILED: " + f.failure).c_str());
    std::printf("   %-9s %7s %8s %8s %8s %8s %8s %9s\n", "part", "frames", "p50", "p99", "max", ">budget", ">50ms",
                "screens");
    bool within = ok;
    for (const char* part : kParts)
    {
        auto it = f.byPart.find(part);
        if (it == f.byPart.end())
            continue;
        const auto& v = it->second;
        const long over = std::count_if(v.begin(), v.end(), [&](double ms) { return ms > budget; });
        const long stalls = std::count_if(v.begin(), v.end(), [](double ms) { return ms > 50; });
        const double p99 = Percentile(v, 99);
        within = within && p99 < budget && stalls == 0;
        const double screens = f.filled[part] / static_cast<double>(v.size()) / (static_cast<double>(c.w) * c.h);
        std::printf("   %-9s %7zu %8.2f %8.2f %8.2f %8ld %8ld %9.2f%s\n", part, v.size(), Percentile(v, 50), p99,
                    *std::max_element(v.begin(), v.end()), over, stalls, screens,
                    p99 < budget && stalls == 0 ? "" : "  <--");
    }
    std::vector<double> rest(f.all.begin() + (f.all.empty() ? 0 : 1), f.all.end());
    std::printf("   %-9s %7zu %8.2f %8.2f %8.2f\n", "all", rest.size(), Percentile(rest, 50), Percentile(rest, 99),
                rest.empty() ? 0.0 : *std::max_element(rest.begin(), rest.end()));
    const size_t tex = eng::Texture::PeakBytes();
    const double own = MiB(peakAnon) - MiB(before.anon);
    std::printf("   memory: textures %.1f MiB at most; own (anonymous) %.1f MiB at most (%.1f over the textures, "
                "budget 64; at its most in '%s'), of which %.1f before the game started; shared library pages "
                "%.1f MiB at most; the software GPU's libraries' own copied pages %.1f MiB of the own\n",
                MiB(tex), MiB(peakAnon), MiB(peakAnon) - MiB(tex), peakPart, MiB(before.anon), MiB(peakFile),
                MiB(f.driverAnon));
    (void)own;
    std::printf("   %s\n", within && MiB(peakAnon) - MiB(tex) <= 64 ? "within budget" : "OVER BUDGET");
    std::fflush(stdout);
    ::_exit(ok ? 0 : 1);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<int, int>> sizes;
    std::vector<int> threads;
    bool window = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        int w = 0, h = 0;
        if (a == "--window")
            window = true;
        else if (a == "--threads" && i + 1 < argc)
        {
            const std::string t = argv[++i];
            threads.push_back(t == "default" ? 0 : std::atoi(t.c_str()));
        }
        else if (std::sscanf(a.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
            sizes.push_back({w, h});
        else
        {
            std::fprintf(stderr, "usage: %s [WxH]... [--threads default|N]... [--window]\n", argv[0]);
            return 2;
        }
    }
    if (sizes.empty())
        sizes = {{540, 960}, {1080, 1920}};
    if (threads.empty())
        threads = {0, 2};
    std::printf("== the whole play, %s (budget: p99 under 8.3 ms at 540x960, 16.7 ms at 1080x1920; no "
                "frame over 50 ms but the first; own memory at most the textures + 64 MiB) ==\n",
                window ? "in a window" : "headless");
    std::fflush(stdout);
    // One calendar day for every run: the day's gift is there each time.
    game::GameClock::SetNow(game::GameClock::LocalDate(2026, 5, 4));
    int failed = 0;
    for (auto [w, h] : sizes)
        for (int t : threads)
        {
            // Each play in its own process: its memory is its own, and the software GPU reads its
            // thread count when it starts.
            const pid_t pid = ::fork();
            if (pid == 0)
            {
                eng::SetLogEcho(false);
                RunOne({w, h, t, window});
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++failed;
        }
    std::printf("(ms a frame, wall clock, from the frame's start to its end, the picture handed over included;\n"
                " screens: the pixels a frame of the part draws, on average, in outputs, copies not counted)\n");
    return failed ? 1 : 0;
}
