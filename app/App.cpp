/*
 * Carries one run of the game from parsed options to an exit code. An optional script is read and
 * checked first, then the harness starts, and either a free loop or the script's commands drive
 * its frames. A quit request or the frame limit ends both ways of running without an error. The
 * code is 0 for a finished run, 1 when the final screenshot cannot be written, 2 when the script
 * or the start fails, and 3 when a script command fails. Script state lines go to the output
 * stream, everything else to the error stream.
 */
#include "app/App.h"

#include "app/Harness.h"
#include "app/Script.h"
#include "app/StartupClock.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/StateReport.h"
#include "platform/input/Input.h"
#include "platform/io/FileSystem.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Button.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace
{

class AppRunner
{
  public:
    AppRunner(const Options& o, std::ostream& out, std::ostream& err) : m_opt(o), m_out(out), m_err(err) {}

    int Run()
    {
        std::vector<ScriptCommand> script;
        // The script is read and parsed before the game starts, so a bad one ends the run without
        // a window ever opening.
        if (!m_opt.script.empty() && !LoadScript(script))
            return 2;
        // Seeded before Start, because the first scene is already loaded in there and could draw
        // random numbers.
        if (m_opt.seed)
            eng::Random::Seed(*m_opt.seed);
        HarnessOptions h;
        h.headless = m_opt.headless;
        h.width = m_opt.width;
        h.height = m_opt.height;
        // A given step wins in both modes. Without one, a headless run advances 1/60 s a frame
        // whatever the machine's speed, and a window gets 0, which the harness takes as the real
        // clock.
        h.fixedDt = m_opt.fixedDt ? *m_opt.fixedDt : (m_opt.headless ? 1.0f / 60.0f : 0.0f);
        h.dataDir = m_opt.dataDir;
        h.scene = m_opt.scene;
        // The player's window (not an automation run's) keeps its place and pauses in the background.
        h.rememberWindow = h.pauseInBackground = !m_opt.headless && script.empty();
        h.keepSize = m_opt.sizeGiven;
        if (m_opt.verbose)
            h.onStep = [this](std::string_view step)
            {
                StartupClock::Get().Mark(step);
                // Until ReportStart has printed, steps are only collected, since its report lists
                // them all. Later ones print themselves here.
                if (m_reported) // the scenes after the first: the home scene's first frame
                    m_err << StartupClock::Line(StartupClock::Get().steps().back()) << std::flush;
            };
        // The game loader's own steps, within the scene they start.
        if (m_opt.verbose)
            h.onLoaderStep = [this](const std::string& step, double ms)
            {
                char line[160];
                std::snprintf(line, sizeof line, "start-up:   game loader: %-28s %7.1f ms\n", step.c_str(), ms);
                m_err << line;
            };
        h.settings = m_opt.settings;
        h.verbose = m_opt.verbose;
        h.noVideo = m_opt.noVideo;
        std::string error;
        // No Stop is needed on failure: the harness's destructor calls it, and it handles a start
        // that got only part of the way.
        if (!m_game.Start(h, error))
        {
            m_err << "tovara: " << error << "\n";
            return 2;
        }
        if (m_opt.verbose)
            ReportStart();
        int rc = script.empty() ? RunFree() : RunScript(script);
        // Taken only after a good run, so a script's exit code 3 is kept, and before Stop, which
        // closes the device the picture comes from.
        if (rc == 0 && !m_opt.screenshot.empty() && !Screenshot(m_opt.screenshot))
        {
            m_err << "tovara: cannot write the screenshot '" << m_opt.screenshot << "'\n";
            rc = 1;
        }
        m_game.Stop();
        return rc;
    }

  private:
    // The first frame (the first scene's), timed, then the start-up steps and the folders in use.
    // Each later scene's first frame is told as it comes.
    void ReportStart()
    {
        // Drawn before the report so that the first frame's own time is in it. m_reported is still
        // false here, which keeps onStep from printing the same line as well.
        m_game.Frame();
        m_err << StartupClock::Get().Report();
        m_reported = true;
        m_err << "data folder: " << eng::DataDir() << "\n";
        // Only the first root that exists is told.
        for (const std::string& root : eng::AssetRoots())
            if (eng::Exists(root))
            {
                m_err << "assets: " << root << "\n";
                break;
            }
    }

    bool LoadScript(std::vector<ScriptCommand>& out)
    {
        std::stringstream ss;
        // Standard input is read to its end, so commands cannot be fed in while the game runs.
        if (m_opt.script == "-")
            ss << std::cin.rdbuf();
        else
        {
            std::ifstream f(m_opt.script, std::ios::binary);
            if (!f)
            {
                m_err << "tovara: cannot read the script '" << m_opt.script << "'\n";
                return false;
            }
            ss << f.rdbuf();
        }
        ScriptParse p = ParseScript(ss.str());
        if (!p.error.empty())
        {
            m_err << "tovara: script " << (m_opt.script == "-" ? "<stdin>" : m_opt.script) << ": " << p.error << "\n";
            return false;
        }
        out = std::move(p.commands);
        return true;
    }

    // Without a limit this stays false. The count is the harness's own, so the frame drawn by
    // ReportStart is included, and a limit of 0 is reached at once.
    bool FrameLimitReached() const { return m_opt.frames && m_game.frames() >= *m_opt.frames; }

    int RunFree()
    {
        while (!FrameLimitReached() && !m_game.quitRequested())
            m_game.Frame();
        return 0;
    }

    int Fail(const ScriptCommand& c, const std::string& why)
    {
        m_err << "tovara: script line " << c.line << ": " << why << "\n";
        return 3;
    }

    int RunScript(const std::vector<ScriptCommand>& cmds)
    {
        using K = ScriptCommand::Kind;
        for (const ScriptCommand& c : cmds)
        {
            // Tested between commands only: with a limit of 10, a first command "frames 25" still
            // runs all 25, and then the rest of the script is skipped.
            if (m_game.quitRequested() || FrameLimitReached())
                break;
            switch (c.kind)
            {
            case K::Frames:
                m_game.Frames(c.count);
                break;
            case K::Wait:
                m_game.Wait(c.seconds);
                break;
            case K::Touch:
            {
                // Indexed by ScriptCommand::phase (0 down, 1 move, 2 up), so the order must match
                // it.
                static const eng::TouchPhase phases[] = {eng::TouchPhase::Began, eng::TouchPhase::Moved,
                                                         eng::TouchPhase::Ended};
                // No frame runs here, so a script can move several fingers before its next frame.
                // Wheel and Back run one themselves.
                eng::Input::InjectTouch(c.id, phases[c.phase], {c.x1, c.y1});
                break;
            }
            case K::Wheel:
                // The parsed NOTCHES value travels in y2, as the vertical part of the scroll.
                eng::Input::InjectScroll({c.x1, c.y1}, {0, c.y2});
                m_game.Frame();
                break;
            case K::Swipe:
                m_game.Swipe({c.x1, c.y1}, {c.x2, c.y2}, c.seconds);
                break;
            case K::Press:
                if (std::string why = m_game.Press(c.text); !why.empty())
                    return Fail(c, why);
                break;
            case K::Scene:
                if (std::string why = m_game.LoadScene(c.text); !why.empty())
                    return Fail(c, why);
                break;
            case K::Back:
                eng::Input::InjectBackKey();
                m_game.Frame();
                break;
            case K::State:
                // std::endl flushes, so a program reading the output gets the line before the next
                // command runs.
                m_out << eng::StateReport::Get().Line() << std::endl;
                break;
            case K::Screenshot:
                if (!Screenshot(c.text))
                    return Fail(c, "cannot write the screenshot '" + c.text + "'");
                break;
            case K::Video:
                if (std::string why = m_game.AskForVideo(c.text); !why.empty())
                    return Fail(c, why);
                break;
            }
        }
        return 0;
    }

    bool Screenshot(const std::string& path)
    {
        auto& dev = eng::RenderDevice::Get();
        if (!dev.IsHeadless())
        {
            // A window's frame only exists until it is presented: take the next one.
            dev.QueueScreenshot(path);
            m_game.Frame();
            return std::ifstream(path).good();
        }
        // Without this, a screenshot asked for before the first frame would have no drawn picture
        // to save.
        if (m_game.frames() == 0)
            m_game.Frame(); // the picture is of the last frame drawn
        return dev.SaveScreenshot(path);
    }

    const Options& m_opt;
    std::ostream& m_out;
    std::ostream& m_err;
    bool m_reported = false; // the start-up report is out
    // Declared last, so it is destroyed first: its Stop runs while the streams and the flag used
    // by the onStep callback still exist.
    Harness m_game;
};

} // namespace

int RunApp(const Options& options, std::ostream& out, std::ostream& err)
{
    AppRunner runner(options, out, err);
    return runner.Run();
}
