/*
 * Runs the game on top of the process-wide engine services. Start opens them in order of need
 * (settings and log, device, audio, engine hooks, content, first scene), and Stop takes them down,
 * also after a start that failed midway. Every frame goes through Frame, which picks the time
 * step, steps the engine through the installed hooks, and then pauses or paces a window. Waits,
 * swipes, presses and scene loads are built from injected touches and repeated calls to Frame, so
 * they take game time just as a player's actions do. Since the services are shared by the process,
 * Stop also has to put their state back for the next run.
 */
#include "app/Harness.h"

#include "content/Content.h"
#include "framework/GameContext.h"
#include "framework/GameLoaderBase.h"
#include "framework/Localizer.h"
#include "framework/ScreenFader.h"
#include "gameplay/PlayState.h"
#include "gameplay/RewardedVideoFlow.h"
#include "platform/ads/DesktopAdService.h"
#include "platform/audio/Audio.h"
#include "platform/core/Ambient.h"
#include "platform/core/AppPause.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Scene.h"
#include "platform/core/StateReport.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/io/AppServices.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Settings.h"
#include "platform/io/Web.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/PictureLoader.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "progress/LevelCatalogue.h"
#include "screens/PressableButtons.h"
#include "services/AdNetwork.h"
#include "services/AdsHandler.h"
#include "services/GamesService.h"
#include "services/RemoteConfig.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace game;

namespace
{

// Big blocks (decoded pictures, the software GPU's textures and stores of pixels, up to a few MB
// each) are mapped from the system apart and go back to it when freed. By default the C library
// raises that threshold to the size of each such block freed, so later ones come from the heap,
// which keeps their memory once they go.
void BigBlocksApart()
{
#if defined(__GLIBC__)
    // Setting the threshold by hand also turns off glibc's own adjustment of it, so it stays at
    // 256 KiB for the whole process.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

} // namespace

// On failure the caller gets false and a reason, and whatever was opened stays so until Stop or
// the destructor. m_started tells Stop how far it got: it is set once the device is open.
bool Harness::Start(const HarnessOptions& o, std::string& error)
{
    // Ends an earlier run of this same harness, so Start can be called again.
    Stop();
    BigBlocksApart();
    m_onStep = o.onStep;
    m_scenesShown.clear();
    auto step = [&o](std::string_view name)
    {
        if (o.onStep)
            o.onStep(name);
    };
    // A fresh game for the run: its parts are made anew, the platform's run state starts clean.
    m_game = std::make_unique<fw::Game>();
    // The game that was current is kept, so that EndGame can make it current again.
    m_gameBefore = fw::Game::SetCurrent(m_game.get());
    m_game->Part<game::AdOptions>().noVideo = o.noVideo;
    m_game->Part<fw::GameLoaderBase::StepTimer>().onStepTimed = o.onLoaderStep;
    eng::RouteIoLogIntoLog(); // one log, one switch
    // The data folder comes first: the settings folder and the log file are both taken from it.
    eng::SetDataDir(o.dataDir);
    eng::Settings::Get().SetFolder(eng::DataDir());
    // Overrides are in place before the language, the window's place and the vibration setting are
    // read below.
    for (const auto& [key, value] : o.settings)
        eng::Settings::Get().SetOverride(key, value);
    // The log starts a new file in the data folder.
    eng::SetLogVerbose(o.verbose);
    // A log that cannot be written is only warned about; the game still starts.
    if (!eng::SetLogFile(eng::DataPath("log.txt")))
        eng::LogWarning("cannot write the log file in " + eng::DataDir());
    fw::ChooseLanguage(); // the stored choice, else the system's locale
    step("data folder and settings");
    auto& dev = eng::RenderDevice::Get();
    bool ok = false;
    if (o.headless)
        ok = dev.OpenHeadless(o.width, o.height);
    else
        ok = dev.OpenWindow("Tovara", o.rememberWindow ? StoredPlace(o) : eng::WindowPlace{0, 0, o.width, o.height});
    if (!ok)
    {
        error = o.headless ? "cannot open the off-screen surface" : "cannot open a window (no display? try --headless)";
        return false;
    }
    // From here on Stop has a device to close and services to shut down.
    m_started = true;
    m_rememberWindow = o.rememberWindow && !o.headless;
    m_pauseInBackground = o.pauseInBackground && !o.headless;
    // Only a window on the real clock is paced. With a fixed step, frames run as fast as they can
    // be made.
    m_pace = !o.headless && o.fixedDt <= 0;
#ifdef __EMSCRIPTEN__
    m_pace = false; // a browser's animation frames pace the loop
#endif
    {
        const int hz = dev.refreshRate();
        // A rate outside 30 to 500 Hz, such as 0 from a display that does not say, counts as 60.
        // That gives a period of about 16.7 ms.
        m_period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / (hz >= 30 && hz <= 500 ? hz : 60)));
    }
    m_frameStart = {};
    step(o.headless ? "off-screen surface" : "window and renderer");
    eng::AppServices::Get().SetHeadless(o.headless);
    eng::Audio::Init(o.headless ? eng::AudioOutputMode::Silent : eng::AudioOutputMode::Device);
    if (!o.headless)
        eng::Haptics::Init();
    eng::Haptics::SetEnabled(eng::Settings::Get().GetInt("QV_VIBRATE", 1) == 1);
    step("audio and haptics");
    m_dt = o.fixedDt;
    m_frames = 0;
    m_last = {};

    eng::UiSystem::Install();
    auto& hooks = eng::Engine::Get().hooks();
    // Runs at the input stage of each engine step. Window events are polled before input begins
    // its frame, and the UI is updated last, after both.
    hooks.input = []
    {
        eng::RenderDevice::Get().PollEvents();
        eng::Input::BeginFrame();
        eng::UiSystem::Update();
    };
    hooks.physicsStep = [](float dt) { eng::Physics2D::StepAll(dt); };
    hooks.render = [] { eng::Graphics::RenderFrame(); };
    hooks.applicationPause = [](bool paused) { eng::Audio::SetSuspended(paused); };
    // Work left for the end of the frame. Ads are given unscaled time, so slowing or stopping the
    // game's time does not hold them up.
    hooks.afterFrame = []
    {
        eng::Web::Get().Pump();
        eng::DesktopAdService::Get().Pump(eng::Time::unscaledDeltaTime());
        eng::MainThreadQueue::Get().RunPending();
        eng::Audio::Update();
        eng::Settings::Get().Flush();
    };
    eng::StateReport::Get().Set("frame", [] { return eng::Time::frameCount(); });
    eng::StateReport::Get().Set("scene",
                                []
                                {
                                    eng::Scene* s = eng::SceneManager::Get().activeScene();
                                    return s ? s->name() : std::string();
                                });
    // Every loaded scene in load order: the loading scene shows here beside the logo.
    eng::StateReport::Get().Set("scenes",
                                []
                                {
                                    std::vector<std::string> names;
                                    auto& sm = eng::SceneManager::Get();
                                    // The keep-alive scene is left out: it holds what outlives
                                    // scene changes and is not one the game opened.
                                    for (eng::Scene* s : sm.loadedScenes())
                                        if (s != &sm.keepAliveScene())
                                            names.push_back(s->name());
                                    return names;
                                });

    step("engine hooks");
    // Content is registered before the first scene is loaded, because scenes are looked up by
    // name.
    if (!RegisterContent(error))
        return false;
    step("content");
    const std::string first = o.scene.empty() ? StartSceneName() : o.scene;
    if (!eng::SceneManager::Get().LoadSceneNow(first))
    {
        error = "unknown scene '" + first + "'";
        return false;
    }
    step("first scene");
    return true;
}

// Calling it again does nothing, as m_started and m_game are cleared. Start and the destructor
// rely on that.
void Harness::Stop()
{
    if (!m_started)
        return EndGame(); // a start that failed before the device opened
    m_started = false;
    // The place must be read before the device closes, and stored before the flush below so that
    // it is written too.
    if (m_rememberWindow)
        StorePlace(eng::RenderDevice::Get().windowPlace());
    // The engine outlives this run. One stopped in the background would otherwise leave it paused
    // for the next Start.
    eng::Engine::Get().SetApplicationPaused(false);
    eng::Settings::Get().Flush(true); // the last chance, even while a failed write waits
    // The scenes and parts end while the audio, haptics and render devices they may use are still
    // open.
    EndGame();
    eng::Audio::Shutdown();
    eng::Audio::SetHeld(false);
    eng::Haptics::Shutdown();
    eng::RenderDevice::Get().Close();
    eng::SetLogFile("");
}

// The game ends while it is still the current one. Only then is the earlier game put back and this
// one destroyed.
void Harness::EndGame()
{
    if (!m_game)
        return;
    // The game ends: its scenes and parts go, the platform's run state is reset.
    m_game->End();
    fw::Game::SetCurrent(m_gameBefore);
    m_game.reset();
}

void Harness::Frame()
{
    auto& dev = eng::RenderDevice::Get();
    auto& engine = eng::Engine::Get();
    if (engine.applicationPaused())
    {
        dev.WaitForEvents(250);
        dev.PollEvents();
        // A quit request also gets past this return, so the game is resumed rather than kept
        // waiting. A call that returns here does not add to m_frames.
        if (dev.inBackground() && !dev.quitRequested())
            return;
        eng::Log("app: back from the background, resuming");
        engine.SetApplicationPaused(false);
        m_last = {}; // the time away is not part of a frame
        m_frameStart = {};
    }
    float dt = m_dt;
    if (dt <= 0)
    {
        auto now = std::chrono::steady_clock::now();
        // A zero m_last marks the first frame or the first after a pause. There is no earlier time
        // to measure from, so 1/60 s is used.
        dt = m_last.time_since_epoch().count() == 0 ? 1.0f / 60.0f : std::chrono::duration<float>(now - m_last).count();
        // A stall (a debugger, a dragged window) is not a jump in the game's time.
        dt = std::min(dt, 0.25f);
        m_last = now;
    }
    // The hook encloses the engine step alone, so the pacing sleep further down is not in a
    // benchmark's times.
    if (m_frameHook)
        m_frameHook(true);
    engine.Step(dt);
    if (m_frameHook)
        m_frameHook(false);
    ++m_frames;
    // Each scene name is told once per run; coming back to a scene already shown says nothing.
    if (m_onStep)
        if (eng::Scene* s = eng::SceneManager::Get().activeScene();
            s && std::find(m_scenesShown.begin(), m_scenesShown.end(), s->name()) == m_scenesShown.end())
        {
            m_scenesShown.push_back(s->name());
            m_onStep("first frame of " + s->name());
        }
    // Looked at after the frame, so the game gets that frame before it is paused. The next call
    // then waits for events, which makes pacing needless here.
    if (m_pauseInBackground && dev.inBackground())
    {
        eng::Log("app: in the background, paused");
        engine.SetApplicationPaused(true);
    }
    else if (m_pace)
        Pace();
}

void Harness::Pace()
{
    // The frame is measured from the start of the previous one, so the sleep makes up only
    // what vsync (or the frame's own work) did not already take.
    const auto now = std::chrono::steady_clock::now();
    // With no previous frame there is nothing to wait for, and only the time is noted.
    if (m_frameStart.time_since_epoch().count() != 0)
    {
        const auto due = m_frameStart + m_period;
        if (now < due)
        {
            std::this_thread::sleep_until(due);
            // The planned time is kept, not the moment of waking, so late wake-ups do not add up.
            // At 60 Hz, a frame due at 16.7 ms that wakes at 17.2 ms still has its successor due
            // at 33.3 ms.
            m_frameStart = due;
            return;
        }
    }
    // A late frame starts the schedule afresh from now, so no burst of short frames follows to
    // catch up.
    m_frameStart = now;
}

eng::WindowPlace Harness::StoredPlace(const HarnessOptions& o)
{
    const auto& s = eng::Settings::Get();
    eng::WindowPlace p{0, 0, o.width, o.height};
    const int w = s.GetInt(kWindowW, 0), h = s.GetInt(kWindowH, 0);
    // Both sides must be within 16 to 8192, or the requested size is used. A missing value reads
    // as 0 and fails the test.
    if (!o.keepSize && w >= 16 && h >= 16 && w <= 8192 && h <= 8192)
    {
        p.w = w;
        p.h = h;
    }
    // A position counts only when both coordinates are stored.
    if (s.HasKey(kWindowX) && s.HasKey(kWindowY))
    {
        p.x = s.GetInt(kWindowX);
        p.y = s.GetInt(kWindowY);
        p.positioned = true;
    }
    p.fullscreen = s.GetInt(kWindowFullscreen, 0) == 1;
    return p;
}

void Harness::StorePlace(const eng::WindowPlace& p)
{
    // A place without a real size is not stored, so the one remembered earlier stays. The same
    // goes for the coordinates of a window without a position.
    if (p.w <= 0 || p.h <= 0)
        return;
    auto& s = eng::Settings::Get();
    s.SetInt(kWindowW, p.w);
    s.SetInt(kWindowH, p.h);
    if (p.positioned)
    {
        s.SetInt(kWindowX, p.x);
        s.SetInt(kWindowY, p.y);
    }
    s.SetInt(kWindowFullscreen, p.fullscreen ? 1 : 0);
}

void Harness::Frames(long n)
{
    for (long i = 0; i < n; ++i)
        Frame();
}

// Rounds up to whole frames, at least one. The small subtraction absorbs float error: 0.25 s at
// 1/60 s is 15 frames, even if the division gives slightly more than 15, while 0.26 s (15.6) gives
// 16. On the real clock 60 frames a second are assumed, so the time is then approximate.
long Harness::FramesFor(float seconds) const
{
    const float dt = m_dt > 0 ? m_dt : 1.0f / 60.0f;
    return std::max(1L, static_cast<long>(std::ceil(seconds / dt - 1e-4f)));
}

void Harness::Wait(float seconds)
{
    if (seconds > 0)
        Frames(FramesFor(seconds));
}

eng::Vector2 Harness::WorldToScreen(eng::Vector2 world) const
{
    // Without a main camera the point is passed on unchanged, as if it were in screen pixels.
    eng::Camera* cam = eng::Camera::main();
    if (!cam)
        return world;
    const eng::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
}

void Harness::Swipe(eng::Vector2 aWorld, eng::Vector2 bWorld, float seconds)
{
    // Both ends are converted once, before the touch begins, so a camera that moves during the
    // swipe does not bend its path.
    const eng::Vector2 a = WorldToScreen(aWorld), b = WorldToScreen(bWorld);
    eng::Input::InjectTouch(0, eng::TouchPhase::Began, a);
    Frame();
    const long n = FramesFor(seconds);
    // The last move has i equal to n and lands on b. The default 0.25 s at 1/60 s takes 17 frames:
    // one down, 15 moves, one up.
    for (long i = 1; i <= n; ++i)
    {
        eng::Input::InjectTouch(0, eng::TouchPhase::Moved, a + (b - a) * (float(i) / float(n)));
        Frame();
    }
    eng::Input::InjectTouch(0, eng::TouchPhase::Ended, b);
    Frame();
}

bool Harness::quitRequested() const { return eng::RenderDevice::Get().quitRequested(); }

// Makes a real tap and listens to the button's own click event, so success means the button
// reacted and not merely that it was found.
std::string Harness::Press(const std::string& name)
{
    eng::Vector2 at;
    eng::Button* b = game::FindPressableButton(name, at);
    if (!b)
        return "no button named '" + name + "' can be pressed now";
    // Shared with the listener, so the flag stays valid for as long as either side holds it.
    auto clicked = std::make_shared<bool>(false);
    // The tap may destroy the button, for instance by changing the scene, so it is looked up
    // through this reference before the listener is removed.
    eng::Ref<eng::Button> ref(b);
    const int id = b->onClick.AddListener([clicked] { *clicked = true; });
    constexpr int kFinger = 9; // apart from the fingers scripts move themselves
    eng::Input::InjectTouch(kFinger, eng::TouchPhase::Began, at);
    Frame();
    eng::Input::InjectTouch(kFinger, eng::TouchPhase::Ended, at);
    Frame();
    if (eng::Button* still = ref.Get())
        still->onClick.RemoveListener(id);
    return *clicked ? std::string() : "the tap on button '" + name + "' did not press it";
}

// Goes through the fader as the game does, then runs frames until the load is done. An unknown
// name is refused before any fade starts.
std::string Harness::LoadScene(const std::string& name)
{
    if (!eng::SceneManager::Get().IsRegistered(name))
        return "unknown scene '" + name + "'";
    fw::ScreenFader* fader = fw::ScreenFader::Find();
    if (!fader)
        return "no screen fader";
    fader->LoadSceneAsync(name, 1.5f);
    std::shared_ptr<eng::AsyncOperation> load;
    // Gives up after 10 s of game time, which is 600 frames at 1/60 s.
    for (long i = 0, limit = FramesFor(10); i < limit; ++i)
    {
        Frame();
        // The fader is found anew each frame, since the one that began the load may go with its
        // scene. Once the pending load is known it is held here, so its end can be seen without
        // the fader.
        if (fw::ScreenFader* f = fw::ScreenFader::Find(); !load && f)
            load = f->pendingLoad();
        if (load && load->isDone())
            return {};
    }
    return "scene '" + name + "' did not open";
}

std::string Harness::AskForVideo(const std::string& place)
{
    // The cast gives null both when there is no manager and when the scene's manager does not
    // handle rewarded videos.
    auto* flow = dynamic_cast<game::RewardedVideoFlow*>(fw::GameManager::Find());
    if (!flow)
        return "no game manager in this scene";
    if (flow->IsShowingAds())
        return "a rewarded video is already being shown";
    // Any place other than "revive" is taken as a hint.
    flow->ShowVideoAds(place == "revive" ? game::RewardedVideoFlow::REVIVE : game::RewardedVideoFlow::HINT, -1);
    Frame();
    return {};
}
