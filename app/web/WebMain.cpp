// tovara in a browser: the page's animation frames drive the game one frame each (the browser
// gets control back between them), the data folder is kept in the page's IndexedDB, and the
// page's script object (window.tovara, see page/index.html) reads the game's state and runs
// automation commands between two frames.
#include "app/Harness.h"
#include "app/Script.h"
#include "framework/NotchMarker.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/StateReport.h"
#include "platform/input/Input.h"
#include "platform/io/FileSystem.h"
#include "platform/render/RenderDevice.h"
#include "progress/ProgressStore.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{

// Where the player's data lives: a folder of the page's file system that is copied to and from
// IndexedDB (the copy back after every save, see platform/web/WebStorage.cpp).
constexpr const char* kDataDir = "/data";

enum class Stage
{
    WaitingForStorage,
    Running,
    Failed,
};

// The browser page runs one game for its whole life; the page's callbacks find it here.
Stage g_stage = Stage::WaitingForStorage;
Harness* g_game = nullptr;
std::string g_reply;
std::vector<float> g_frameMs; // the game's work in each frame since the page last asked

// Stored settings overridden for this visit, from the page's address: ?set=KEY=VALUE&set=...
// (as the desktop's --set KEY=VALUE), e.g. the leaderboard server to use.
std::vector<std::pair<std::string, std::string>> SettingsFromAddress()
{
    const std::string lines = emscripten_run_script_string(
        "new URLSearchParams(location.search).getAll('set').join(String.fromCharCode(10))");
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
    {
        const std::size_t eq = line.find('=');
        if (eq == 0 || eq == std::string::npos)
        {
            eng::LogWarning("web: the address's set=" + line + " is not KEY=VALUE; it is left out");
            continue;
        }
        out.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    return out;
}

void StartGame()
{
    HarnessOptions o;
    o.headless = false;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    o.width = cssW > 0 ? static_cast<int>(cssW) : 390;
    o.height = cssH > 0 ? static_cast<int>(cssH) : 844;
    o.keepSize = true;
    o.fixedDt = 0; // the real clock
    o.dataDir = kDataDir;
    o.settings = SettingsFromAddress();
    o.verbose = true; // the page's console keeps the whole log
    // The page's safe-area insets first: the first scene lays out around a notch from its start.
    emscripten_run_script("if (typeof sendSafeArea === 'function') sendSafeArea();");
    static Harness game; // lives as long as the page
    std::string error;
    if (!game.Start(o, error))
    {
        eng::LogError("web: the game cannot start: " + error);
        g_stage = Stage::Failed;
        EM_ASM(
            {
                if (Module.onGameFailed)
                    Module.onGameFailed(UTF8ToString($0));
            },
            error.c_str());
        return;
    }
    g_game = &game;
    g_stage = Stage::Running;
}

void Tick()
{
    // A hidden page is a phone app in the background: paused, no frames (the browser sends
    // few animation frames then anyway), until it shows again.
    if (g_stage == Stage::Running && !eng::Engine::Get().applicationPaused())
    {
        const double start = emscripten_get_now();
        g_game->Frame();
        if (g_frameMs.size() < 2000)
            g_frameMs.push_back(static_cast<float>(emscripten_get_now() - start));
        static bool told = false; // the page hears of the first frame once
        if (!told)
        {
            told = true;
            EM_ASM({
                if (Module.onFirstFrame)
                    Module.onFirstFrame();
            });
        }
    }
}

std::string RunCommands(const std::vector<ScriptCommand>& cmds)
{
    using K = ScriptCommand::Kind;
    std::ostringstream out;
    for (const ScriptCommand& c : cmds)
    {
        std::string why;
        switch (c.kind)
        {
        case K::Frames:
            g_game->Frames(c.count);
            break;
        case K::Wait:
            g_game->Wait(c.seconds);
            break;
        case K::Touch:
        {
            static const eng::TouchPhase phases[] = {eng::TouchPhase::Began, eng::TouchPhase::Moved,
                                                     eng::TouchPhase::Ended};
            eng::Input::InjectTouch(c.id, phases[c.phase], {c.x1, c.y1});
            break;
        }
        case K::Wheel:
            eng::Input::InjectScroll({c.x1, c.y1}, {0, c.y2});
            g_game->Frame();
            break;
        case K::Swipe:
            g_game->Swipe({c.x1, c.y1}, {c.x2, c.y2}, c.seconds);
            break;
        case K::Press:
            why = g_game->Press(c.text);
            break;
        case K::Scene:
            why = g_game->LoadScene(c.text);
            break;
        case K::Back:
            eng::Input::InjectBackKey();
            g_game->Frame();
            break;
        case K::State:
            out << eng::StateReport::Get().Line() << "\n";
            break;
        case K::Video:
            why = g_game->AskForVideo(c.text);
            break;
        case K::Screenshot:
            why = "screenshots are the browser's to take in a page";
            break;
        }
        if (!why.empty())
        {
            out << "error: line " << c.line << ": " << why << "\n";
            break;
        }
    }
    return out.str();
}

} // namespace

extern "C"
{

    // Mounts the data folder on the page's IndexedDB and loads it (platform/web/web-library.js).
    void web_mount_storage(const char* dir);

    // The page's storage is loaded (ok: IndexedDB holds the data folder; otherwise it lives in
    // memory for this visit only); the game starts on the next animation frame.
    EMSCRIPTEN_KEEPALIVE void web_storage_ready(int ok)
    {
        if (!ok) // the player's progress will not be kept: an error, shown whatever the log's switches
            eng::LogError("web: the browser keeps no storage for this page (a private window, or storage is "
                          "blocked): the game starts fresh and its progress lasts until the page closes");
        if (g_stage == Stage::WaitingForStorage)
            StartGame();
    }

    // The milliseconds of the game's own work in each frame since the last call (a JSON array),
    // for the page's measurements; the browser's compositing comes on top.
    EMSCRIPTEN_KEEPALIVE const char* web_frame_times()
    {
        g_reply = "[";
        for (std::size_t i = 0; i < g_frameMs.size(); ++i)
            g_reply += (i ? "," : "") + std::to_string(g_frameMs[i]);
        g_reply += "]";
        g_frameMs.clear();
        return g_reply.c_str();
    }

    // The game's state as the automation's `state` command prints it (one JSON line).
    EMSCRIPTEN_KEEPALIVE const char* web_state()
    {
        g_reply = g_game ? eng::StateReport::Get().Line() : std::string("{}");
        return g_reply.c_str();
    }

    // Runs automation commands (the executable's --script language) now, between two frames; returns
    // what they print: `state` lines, and "error: ..." for a wrong command (the rest then not run).
    EMSCRIPTEN_KEEPALIVE const char* web_run(const char* script)
    {
        if (!g_game)
            return (g_reply = "error: the game has not started\n").c_str();
        const ScriptParse p = ParseScript(script ? script : "");
        g_reply = p.error.empty() ? RunCommands(p.commands) : "error: " + p.error + "\n";
        return g_reply.c_str();
    }

    // The page's safe-area insets in CSS pixels (env(safe-area-inset-*)): a top inset is a notch or
    // a status bar that covers the top edge, which the layout keeps clear of.
    EMSCRIPTEN_KEEPALIVE void web_safe_area(double top, double right, double bottom, double left)
    {
        fw::NotchMarker::SetNotched(top > 0);
        eng::Log("web: safe-area insets " + std::to_string(top) + " " + std::to_string(right) + " " +
                 std::to_string(bottom) + " " + std::to_string(left));
    }

    // The page was hidden (another tab, the phone's home screen, the screen off) or shown again.
    EMSCRIPTEN_KEEPALIVE void web_hidden(int hidden)
    {
        if (!g_game || eng::Engine::Get().applicationPaused() == (hidden != 0))
            return;
        eng::Log(hidden ? "app: in the background, paused" : "app: back from the background, resuming");
        eng::Engine::Get().SetApplicationPaused(hidden != 0);
    }

    // The browser's back gesture (or its back button) acts as the device back key.
    EMSCRIPTEN_KEEPALIVE void web_back()
    {
        if (g_game)
            eng::Input::InjectBackKey();
    }

    // A world point as CSS pixels of the page from its top-left corner ("x y"), for touches made by
    // the page's automation.
    EMSCRIPTEN_KEEPALIVE const char* web_world_to_page(double x, double y)
    {
        if (!g_game)
            return "";
        const eng::Vector2 p = g_game->WorldToScreen({static_cast<float>(x), static_cast<float>(y)});
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size("#canvas", &cssW, &cssH);
        const auto& dev = eng::RenderDevice::Get();
        const double sx = dev.width() > 0 ? cssW / dev.width() : 1, sy = dev.height() > 0 ? cssH / dev.height() : 1;
        g_reply = std::to_string(p.x * sx) + " " + std::to_string((dev.height() - p.y) * sy);
        return g_reply.c_str();
    }

    // For the browser test: opens the endless challenge, as a first finished run would (the desktop
    // tests do the same through the progress store).
    EMSCRIPTEN_KEEPALIVE void web_open_endless_for_testing()
    {
        if (!game::ProgressStore::Get().IsFireModeUnlocked())
            game::ProgressStore::Get().SetFireModeScore(0);
    }

} // extern "C"

int main()
{
    // The data folder comes from IndexedDB first; the page calls web_storage_ready when it has.
    web_mount_storage(kDataDir);
    emscripten_set_main_loop(Tick, 0, false);
    return 0;
}
