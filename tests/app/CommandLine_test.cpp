/*
 * Pins down how the command line and the script language are parsed, down to the wording of
 * errors, and then checks through RunApp that a bad script stops the run before it begins. The
 * parser tests pass text straight in and inspect the returned options, commands or error; the last
 * one goes through a real file and output streams.
 */
#include "app/App.h"
#include "app/CommandLine.h"
#include "app/Script.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

TEST(CommandLine, ParsesEveryOption)
{
    ParseResult r = ParseCommandLine({"--headless", "--data-dir", "/tmp/x",
                                      "--fixed-dt", "0.02",       "--seed",
                                      "7",          "--frames",   "60",
                                      "--script",   "-",          "--screenshot",
                                      "a.png",      "--size",     "300x500",
                                      "--scene",    "DemoScene",  "--verbose",
                                      "--version",  "--set",      "leaderboard_url=http://127.0.0.1:9/x?a=b",
                                      "--set",      "empty=",     "--ads",
                                      "early-close"});
    ASSERT_EQ(r.error, "");
    const Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_FLOAT_EQ(*o.fixedDt, 0.02f);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(*o.frames, 60);
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 500);
    EXPECT_EQ(o.scene, "DemoScene");
    EXPECT_TRUE(o.verbose);
    EXPECT_TRUE(o.version);
    using KV = std::pair<std::string, std::string>;
    // Settings keep the order of the arguments. The text is split at the first '=', so the address
    // keeps its "?a=b"; "empty=" is a valid pair with an empty value, and --ads arrives as the
    // ads_mode setting.
    EXPECT_EQ(
        o.settings,
        (std::vector<KV>{{"leaderboard_url", "http://127.0.0.1:9/x?a=b"}, {"empty", ""}, {"ads_mode", "early-close"}}));
}

TEST(CommandLine, RejectsBadInputWithAClearReason)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* fragment;
    };
    // Covers unknown options, missing values and values that are well formed yet refused, such as
    // a --fixed-dt of 0 or a --size of 4x4; "=x" fails for its empty key.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--fixed-dt", "nan"}, "--fixed-dt"},
        {{"--size", "100"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "4x4"}, "--size needs WIDTHxHEIGHT"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--set", "novalue"}, "--set needs KEY=VALUE"},
        {{"--set", "=x"}, "--set needs KEY=VALUE"},
        {{"--ads", "sometimes"}, "--ads needs ok, none, fail or early-close, not 'sometimes'"},
        {{"--ads"}, "needs a value"},
    };
    for (const Case& c : cases)
    {
        ParseResult r = ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.fragment), std::string::npos) << c.args[0] << " -> " << r.error;
    }
}

TEST(Script, ParsesCommandsAndSkipsComments)
{
    ScriptParse p = ParseScript("# a comment\nframes 3\n\nwait 0.5 # trailing\ntouch down 0 10 20\n"
                                "swipe -1 0 1 0.5\nswipe 0 0 1 1 0.1\npress NextButton\nscene HomeScene\nstate\n"
                                "screenshot out.png\nvideo revive\nback\n");
    ASSERT_EQ(p.error, "");
    // Eleven commands come from thirteen lines: the comment line and the blank one yield none. The
    // ASSERT protects the indexing below.
    ASSERT_EQ(p.commands.size(), 11u);
    EXPECT_EQ(p.commands[0].count, 3);
    EXPECT_EQ(p.commands[0].line, 2);
    EXPECT_FLOAT_EQ(p.commands[1].seconds, 0.5f);
    EXPECT_EQ(p.commands[2].phase, 0);
    EXPECT_FLOAT_EQ(p.commands[2].y1, 20);
    EXPECT_FLOAT_EQ(p.commands[3].seconds, 0.25f); // default swipe duration
    EXPECT_FLOAT_EQ(p.commands[4].seconds, 0.1f);
    EXPECT_EQ(p.commands[5].text, "NextButton");
    EXPECT_EQ(p.commands[8].kind, ScriptCommand::Kind::Screenshot);
    EXPECT_EQ(p.commands[9].kind, ScriptCommand::Kind::Video);
    EXPECT_EQ(p.commands[9].text, "revive");
    EXPECT_EQ(p.commands[10].kind, ScriptCommand::Kind::Back);
}

TEST(Script, ErrorsNameTheLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"frames 1\njump 3\n", "line 2: unknown command 'jump'"},
        {"frames x\n", "line 1: 'frames' needs one whole number"},
        {"\n\ntouch sideways 0 1 1\n", "line 3: 'touch' phase must be down, move or up"},
        {"swipe 1 2 3\n", "line 1: 'swipe' needs X1 Y1 X2 Y2"},
        {"state now\n", "line 1: 'state' takes no arguments"},
        {"back twice\n", "line 1: 'back' takes no arguments"},
        {"wait -1\n", "line 1: 'wait' needs a number of seconds"},
        {"press\n", "line 1: 'press' needs one name"},
        {"video coins\n", "line 1: 'video' needs hint or revive"},
    };
    for (const Case& c : cases)
    {
        ScriptParse p = ParseScript(c.text);
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the expected text but may go on after it.
        EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << p.error;
        // An error discards the commands parsed before it, as with the valid "frames 1" ahead of
        // "jump 3".
        EXPECT_TRUE(p.commands.empty());
    }
}

TEST(RunApp, AWrongScriptIsRefusedWithItsLineAndNothingRuns)
{
    const std::string path = ::testing::TempDir() + "tovara-bad-script.txt";
    {
        // The inner scope closes the stream, so the text is written out before RunApp reads the
        // file.
        std::ofstream f(path);
        f << "frames 2\n# fine so far\nfly away\n";
    }
    Options o;
    o.headless = true;
    o.script = path;
    std::ostringstream out, err;
    EXPECT_EQ(RunApp(o, out, err), 2);
    EXPECT_NE(err.str().find("line 3: unknown command 'fly'"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
    std::remove(path.c_str());
}
