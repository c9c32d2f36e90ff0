#include "app/App.h"

#include "app/Script.h"
#include "content/Content.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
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
#include "platform/render/RenderDevice.h"
#include "platform/ui/UiSystem.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;

class AppRunner
{
public:
    AppRunner(const Options& o, std::ostream& out, std::ostream& err) : m_opt(o), m_out(out), m_err(err) {}

    int Run()
    {
        std::vector<ScriptCommand> script;
        if (!m_opt.script.empty() && !LoadScript(script))
            return 2;
        if (!m_opt.dataDir.empty())
            eng::SetDataDir(m_opt.dataDir);
        eng::Settings::Get().SetFolder(eng::DataDir());
        if (m_opt.seed)
            eng::Random::Seed(*m_opt.seed);

        auto& dev = eng::RenderDevice::Get();
        const bool ok = m_opt.headless ? dev.OpenHeadless(m_opt.width, m_opt.height)
                                       : dev.OpenWindow("Tovara", m_opt.width, m_opt.height);
        if (!ok)
        {
            m_err << "tovara: cannot open " << (m_opt.headless ? "the off-screen surface" : "a window")
                  << (m_opt.headless ? "" : " (no display? try --headless)") << "\n";
            return 1;
        }
        eng::AppServices::Get().SetHeadless(m_opt.headless);
        eng::Audio::Init(m_opt.headless ? eng::AudioOutputMode::Silent : eng::AudioOutputMode::Device);
        if (!m_opt.headless)
            eng::Haptics::Init();
        eng::Haptics::SetEnabled(eng::Settings::Get().GetInt("QV_VIBRATE", 1) == 1);
        m_dt = m_opt.fixedDt ? *m_opt.fixedDt : (m_opt.headless ? 1.0f / 60.0f : 0.0f);

        WireFrame();
        eng::StateReport::Get().Set("frame", [] { return eng::Time::frameCount(); });
        eng::StateReport::Get().Set("scene", [] {
            eng::Scene* s = eng::SceneManager::Get().activeScene();
            return s ? s->name() : std::string();
        });
        std::string contentError;
        if (!RegisterContent(contentError))
        {
            m_err << "tovara: " << contentError << "\n";
            Shutdown();
            return 2;
        }
        const std::string first = m_opt.scene.empty() ? StartSceneName() : m_opt.scene;
        if (!eng::SceneManager::Get().LoadSceneNow(first))
        {
            m_err << "tovara: unknown scene '" << first << "'\n";
            Shutdown();
            return 2;
        }

        int rc = script.empty() ? RunFree() : RunScript(script);
        if (rc == 0 && !m_opt.screenshot.empty())
            rc = Screenshot(m_opt.screenshot) ? 0 : 1;
        Shutdown();
        return rc;
    }

private:
    bool LoadScript(std::vector<ScriptCommand>& out)
    {
        std::string text;
        if (m_opt.script == "-")
        {
            std::stringstream ss;
            ss << std::cin.rdbuf();
            text = ss.str();
        }
        else
        {
            std::ifstream f(m_opt.script, std::ios::binary);
            if (!f)
            {
                m_err << "tovara: cannot read the script '" << m_opt.script << "'\n";
                return false;
            }
            std::stringstream ss;
            ss << f.rdbuf();
            text = ss.str();
        }
        ScriptParse p = ParseScript(text);
        if (!p.error.empty())
        {
            m_err << "tovara: script " << (m_opt.script == "-" ? "<stdin>" : m_opt.script) << ": " << p.error << "\n";
            return false;
        }
        out = std::move(p.commands);
        return true;
    }

    void WireFrame()
    {
        auto& hooks = eng::Engine::Get().hooks();
        hooks.input = [] {
            eng::RenderDevice::Get().PollEvents();
            eng::Input::BeginFrame();
            eng::UiSystem::Update();
        };
        hooks.physicsStep = [](float dt) { eng::Physics2D::StepAll(dt); };
        hooks.render = [] { eng::Graphics::RenderFrame(); };
        hooks.afterFrame = [] {
            eng::Web::Get().Pump();
            eng::Audio::Update();
            eng::Settings::Get().Flush();
        };
    }

    // One frame; on the real clock unless a fixed frame time was asked for.
    void Frame()
    {
        float dt = m_dt;
        if (dt <= 0)
        {
            auto now = Clock::now();
            dt = m_last.time_since_epoch().count() == 0 ? 1.0f / 60.0f
                                                        : std::chrono::duration<float>(now - m_last).count();
            m_last = now;
        }
        eng::Engine::Get().Step(dt);
        ++m_frames;
    }

    bool FrameLimitReached() const { return m_opt.frames && m_frames >= *m_opt.frames; }

    int RunFree()
    {
        while (!FrameLimitReached() && !eng::RenderDevice::Get().quitRequested())
            Frame();
        return 0;
    }

    // Frames needed for a stretch of game time at the current frame time.
    long FramesFor(float seconds) const
    {
        const float dt = m_dt > 0 ? m_dt : 1.0f / 60.0f;
        return std::max(1L, static_cast<long>(std::ceil(seconds / dt - 1e-4f)));
    }

    eng::Vector2 WorldToScreen(float x, float y) const
    {
        eng::Camera* cam = eng::Camera::main();
        if (!cam)
            return {x, y};
        eng::Vector3 s = cam->WorldToScreenPoint({x, y, 0});
        return {s.x, s.y};
    }

    int RunScript(const std::vector<ScriptCommand>& cmds)
    {
        using K = ScriptCommand::Kind;
        for (const ScriptCommand& c : cmds)
        {
            if (eng::RenderDevice::Get().quitRequested())
                break;
            switch (c.kind)
            {
            case K::Frames:
                for (long i = 0; i < c.count; ++i)
                    Frame();
                break;
            case K::Wait:
                for (long i = 0, n = c.seconds > 0 ? FramesFor(c.seconds) : 0; i < n; ++i)
                    Frame();
                break;
            case K::Touch:
            {
                static const eng::TouchPhase phases[] = {eng::TouchPhase::Began, eng::TouchPhase::Moved,
                                                         eng::TouchPhase::Ended};
                eng::Input::InjectTouch(c.id, phases[c.phase], {c.x1, c.y1});
                break;
            }
            case K::Swipe:
            {
                const eng::Vector2 a = WorldToScreen(c.x1, c.y1), b = WorldToScreen(c.x2, c.y2);
                eng::Input::InjectTouch(0, eng::TouchPhase::Began, a);
                Frame();
                const long n = FramesFor(c.seconds);
                for (long i = 1; i <= n; ++i)
                {
                    eng::Input::InjectTouch(0, eng::TouchPhase::Moved, a + (b - a) * (float(i) / float(n)));
                    Frame();
                }
                eng::Input::InjectTouch(0, eng::TouchPhase::Ended, b);
                Frame();
                break;
            }
            case K::Press:
                if (!eng::UiSystem::PressButton(c.text))
                {
                    m_err << "tovara: script line " << c.line << ": no active, interactable button named '" << c.text
                          << "'\n";
                    return 3;
                }
                Frame();
                break;
            case K::Scene:
                if (!eng::SceneManager::Get().LoadScene(c.text))
                {
                    m_err << "tovara: script line " << c.line << ": unknown scene '" << c.text << "'\n";
                    return 3;
                }
                Frame();
                break;
            case K::State:
                m_out << eng::StateReport::Get().Line() << std::endl;
                break;
            case K::Screenshot:
                if (!Screenshot(c.text))
                {
                    m_err << "tovara: script line " << c.line << ": cannot write the screenshot '" << c.text << "'\n";
                    return 3;
                }
                break;
            }
            if (FrameLimitReached())
                break;
        }
        return 0;
    }

    bool Screenshot(const std::string& path)
    {
        // The picture is of the last frame drawn; draw one if none was.
        if (m_frames == 0)
            Frame();
        return eng::RenderDevice::Get().SaveScreenshot(path);
    }

    void Shutdown()
    {
        eng::Settings::Get().Flush();
        eng::SceneManager::Get().Reset();
        eng::Audio::Shutdown();
        eng::Haptics::Shutdown();
        eng::RenderDevice::Get().Close();
    }

    const Options& m_opt;
    std::ostream& m_out;
    std::ostream& m_err;
    float m_dt = 0;
    long m_frames = 0;
    Clock::time_point m_last{};
};

} // namespace

int RunApp(const Options& options, std::ostream& out, std::ostream& err)
{
    AppRunner runner(options, out, err);
    return runner.Run();
}
