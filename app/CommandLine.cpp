/*
 * Turns command-line words into an Options value and supplies the usage and version texts. Parsing
 * walks the words from left to right, with options that take a value consuming the next word, and
 * stops at the first error, whose message goes into the result. Nothing is acted on here: help and
 * version only set flags for the caller. A repeated option overwrites its earlier value, except
 * that stored-setting overrides pile up in order.
 */
#include "app/CommandLine.h"

#include "platform/ads/DesktopAdService.h"

#include <charconv>
#include <cmath>

namespace
{
// Succeeds only if the whole string is one number that fits T: "12" passes, while "12x", " 12",
// "+12" and an overflowing value fail. from_chars ignores the locale, so a decimal point is read
// the same everywhere. `out` may already be changed when trailing characters cause the failure.
template <class T> bool ParseNumber(const std::string& s, T& out)
{
    if (s.empty())
        return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && p == end;
}

// Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not a whole number. Either output may be overwritten even on failure, so the caller must treat
// false as an error.
bool ParseSize(const std::string& s, int& w, int& h)
{
    auto x = s.find('x');
    if (x == std::string::npos)
        return false;
    return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w >= 16 && h >= 16 && w <= 8192 &&
           h <= 8192;
}
} // namespace

// Kept in step with ParseCommandLine by hand: a new option needs both a branch there and an entry
// here.
std::string UsageText()
{
    return "usage: tovara [options]\n"
           "  --data-dir DIR      where the save file and stored settings live\n"
           "  --headless          no window; draws into an off-screen output (GL ES, on the\n"
           "                      software GPU without one; TOVARA_RENDERER=software for\n"
           "                      the software renderer)\n"
           "  --fixed-dt S        fixed frame time in seconds (default 1/60 headless, real clock otherwise)\n"
           "  --seed N            seed of the random source\n"
           "  --frames N          stop after N frames\n"
           "  --script FILE|-     run an automation script; stop at its end\n"
           "  --screenshot FILE   write a PNG of the last frame\n"
           "  --size WxH          window or surface size in pixels (default 540x960, or the window's\n"
           "                      size when the game last stopped)\n"
           "  --scene NAME        start in the named scene\n"
           "  --set KEY=VALUE     override a stored setting for this run (repeatable), for example\n"
           "                      --set remote_config_url=http://127.0.0.1:8080/config.json\n"
           "                      (also leaderboard_url, cross_promotion_list_url,\n"
           "                      cross_promotion_video_url, store_page_url,\n"
           "                      developer_page_url)\n"

           "  --verbose           log the start-up steps with their times, and the folders in use;\n"
           "                      keep the game's log on the console (it always goes to log.txt\n"
           "                      in the data folder)\n"
           "  --ads MODE          how the stand-in advertising service behaves: ok (videos load and\n"
           "                      pay), none (no video to give), fail (every load fails),\n"
           "                      early-close (each video is closed before its reward); the same\n"
           "                      as --set ads_mode=MODE\n"
           "  --no-video          rewarded videos switched off (the game never asks for one)\n"
           "  --version           the game's version\n"
           "  --help              this text\n"
           "\n"
           "The player's data lives in $XDG_DATA_HOME/tovara (~/.local/share/tovara) unless --data-dir\n"
           "names another folder.\n";
}

std::string VersionText() { return std::string("tovara ") + TOVARA_VERSION + "\n"; }

// Expects the arguments without the program name, since a word that is not a known option is an
// error. On an error the options read so far stay set, so callers must check `error` first.
ParseResult ParseCommandLine(const std::vector<std::string>& args)
{
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // Takes the next word as the value and moves i past it, so the loop does not read it as an
        // option. The word is taken whatever it looks like: "--seed --headless" tries "--headless"
        // as the seed and fails there. When no word is left it sets the error itself, so callers
        // just return.
        auto value = [&](std::string& out)
        {
            if (i + 1 >= args.size())
            {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--no-video")
            o.noVideo = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--data-dir")
        {
            if (!value(o.dataDir))
                return r;
            // Reached when the shell passes an empty argument, which the harness would otherwise
            // take to mean the default folder.
            if (o.dataDir.empty())
                r.error = "--data-dir needs a folder";
        }
        else if (a == "--fixed-dt")
        {
            if (!value(v))
                return r;
            float f = 0;
            // Accepts values above 0 up to and including 1. Zero is refused because the harness
            // reads it as the real clock. from_chars can parse "nan", and the negated comparison
            // catches it, as a plain f <= 0 would not.
            if (!ParseNumber(v, f) || !(f > 0) || f > 1 || !std::isfinite(f))
                r.error = "--fixed-dt needs a number of seconds between 0 and 1, not '" + v + "'";
            else
                o.fixedDt = f;
        }
        else if (a == "--seed")
        {
            if (!value(v))
                return r;
            uint64_t s = 0;
            // The type is unsigned, so a minus sign fails the parse; the full 64-bit range is
            // allowed.
            if (!ParseNumber(v, s))
                r.error = "--seed needs a whole number, not '" + v + "'";
            else
                o.seed = s;
        }
        else if (a == "--frames")
        {
            if (!value(v))
                return r;
            long n = 0;
            // Zero is valid and sets a limit that is reached at once, unlike leaving the option
            // out, which sets none.
            if (!ParseNumber(v, n) || n < 0)
                r.error = "--frames needs a whole number of frames, not '" + v + "'";
            else
                o.frames = n;
        }
        else if (a == "--script")
        {
            // The file is not opened here, so a bad path shows up only when the script is loaded.
            if (!value(o.script))
                return r;
        }
        else if (a == "--screenshot")
        {
            if (!value(o.screenshot))
                return r;
        }
        else if (a == "--scene")
        {
            if (!value(o.scene))
                return r;
        }
        else if (a == "--size")
        {
            if (!value(v))
                return r;
            if (!ParseSize(v, o.width, o.height))
                r.error = "--size needs WIDTHxHEIGHT in pixels (16 to 8192), not '" + v + "'";
            // Recorded separately because asking for the default 540x960 must still override a
            // remembered window size.
            o.sizeGiven = true;
        }
        else if (a == "--ads")
        {
            if (!value(v))
                return r;
            // The mode is parsed only to check the word. The word itself is stored as a setting
            // override, in the same list that --set fills.
            eng::AdServiceMode mode;
            if (!eng::ParseAdServiceMode(v, mode))
                r.error = "--ads needs ok, none, fail or early-close, not '" + v + "'";
            else
                o.settings.emplace_back(eng::DesktopAdService::MODE_SETTING, v);
        }
        else if (a == "--set")
        {
            if (!value(v))
                return r;
            // Only the first '=' separates, so "url=a?b=c" gives key "url" and value "a?b=c". The
            // value may be empty, the key may not.
            const std::size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0)
                r.error = "--set needs KEY=VALUE, not '" + v + "'";
            else
                o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        }
        else
            r.error = "unknown option '" + a + "'";
        // One check serves the branches above that set an error without returning, so the first
        // bad option ends the parse.
        if (!r.error.empty())
            return r;
    }
    return r;
}
