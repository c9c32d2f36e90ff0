/*
 * Turns script text into a list of commands, one line at a time. A line loses its comment, is
 * split at white space, and its first word picks the branch that checks the arguments and fills
 * the fields of that kind. The first bad line ends the parse with an error and an empty list, so a
 * caller gets the whole script or nothing of it.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace
{
// The whole word must be a finite number. from_chars stops at the first character it can't use, so
// p == end refuses "1.5s", though out already holds 1.5 by then; it also reads "inf" and "nan",
// which isfinite refuses.
bool ToFloat(const std::string& s, float& out)
{
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && p == end && std::isfinite(out);
}

bool ToLong(const std::string& s, long& out)
{
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && p == end;
}
} // namespace

ScriptParse ParseScript(const std::string& text)
{
    ScriptParse r;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw))
    {
        ++lineNo;
        // A '#' cuts the line even inside a word: "scene a#b" asks for scene "a".
        if (auto hash = raw.find('#'); hash != std::string::npos)
            raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        // Blank lines make no command but were counted above, so error numbers match the text.
        if (w.empty())
            continue;
        auto fail = [&](const std::string& why)
        {
            r.error = "line " + std::to_string(lineNo) + ": " + why;
            r.commands.clear();
            return r;
        };
        ScriptCommand c;
        c.line = lineNo;
        const std::string& verb = w[0];
        // Arguments without the verb. Each branch tests n before it reads w[1] and up, which keeps
        // the indexing in range.
        const size_t n = w.size() - 1;
        if (verb == "frames")
        {
            c.kind = ScriptCommand::Kind::Frames;
            if (n != 1 || !ToLong(w[1], c.count) || c.count < 0)
                return fail("'frames' needs one whole number of frames");
        }
        else if (verb == "wait")
        {
            c.kind = ScriptCommand::Kind::Wait;
            if (n != 1 || !ToFloat(w[1], c.seconds) || c.seconds < 0)
                return fail("'wait' needs a number of seconds");
        }
        else if (verb == "touch")
        {
            c.kind = ScriptCommand::Kind::Touch;
            if (n != 4)
                return fail("'touch' needs down|move|up ID X Y");
            if (w[1] == "down")
                c.phase = 0;
            else if (w[1] == "move")
                c.phase = 1;
            else if (w[1] == "up")
                c.phase = 2;
            else
                return fail("'touch' phase must be down, move or up, not '" + w[1] + "'");
            long id = 0;
            // The range is checked while the id is still a long: where long has 64 bits,
            // 4294967297 cast first would pass as finger 1.
            if (!ToLong(w[2], id) || id < 0 || id > 64)
                return fail("'touch' needs a finger id from 0 to 64");
            c.id = static_cast<int>(id);
            if (!ToFloat(w[3], c.x1) || !ToFloat(w[4], c.y1))
                return fail("'touch' needs X and Y in screen pixels");
        }
        else if (verb == "wheel")
        {
            c.kind = ScriptCommand::Kind::Wheel;
            if (n != 3)
                return fail("'wheel' needs X Y NOTCHES");
            // The notches travel in y2; x2 stays 0.
            if (!ToFloat(w[1], c.x1) || !ToFloat(w[2], c.y1) || !ToFloat(w[3], c.y2))
                return fail("'wheel' needs X and Y in screen pixels and a number of notches");
        }
        else if (verb == "swipe")
        {
            c.kind = ScriptCommand::Kind::Swipe;
            if (n != 4 && n != 5)
                return fail("'swipe' needs X1 Y1 X2 Y2 [SECONDS]");
            if (!ToFloat(w[1], c.x1) || !ToFloat(w[2], c.y1) || !ToFloat(w[3], c.x2) || !ToFloat(w[4], c.y2))
                return fail("'swipe' needs four numbers (world points)");
            // Stands when the fifth argument is absent; an explicit 0 is accepted and replaces it.
            c.seconds = 0.25f;
            if (n == 5 && (!ToFloat(w[5], c.seconds) || c.seconds < 0))
                return fail("'swipe' duration must be a number of seconds");
        }
        else if (verb == "press" || verb == "scene" || verb == "screenshot")
        {
            c.kind = verb == "press"   ? ScriptCommand::Kind::Press
                     : verb == "scene" ? ScriptCommand::Kind::Scene
                                       : ScriptCommand::Kind::Screenshot;
            // Words are split at white space and quotes mean nothing, so a name with a space
            // counts as two and is refused.
            if (n != 1)
                return fail("'" + verb + "' needs one name");
            c.text = w[1];
        }
        else if (verb == "video")
        {
            c.kind = ScriptCommand::Kind::Video;
            if (n != 1 || (w[1] != "hint" && w[1] != "revive"))
                return fail("'video' needs hint or revive");
            c.text = w[1];
        }
        else if (verb == "back")
        {
            c.kind = ScriptCommand::Kind::Back;
            if (n != 0)
                return fail("'back' takes no arguments");
        }
        else if (verb == "state")
        {
            c.kind = ScriptCommand::Kind::State;
            if (n != 0)
                return fail("'state' takes no arguments");
        }
        else
            return fail("unknown command '" + verb + "'");
        r.commands.push_back(std::move(c));
    }
    return r;
}
