// The command line of the tovara executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct Options
{
    std::string dataDir;
    bool headless = false;
    std::optional<float> fixedDt;
    std::optional<uint64_t> seed;
    std::optional<long> frames;
    std::string script; // a file, or "-" for standard input
    std::string screenshot;
    int width = 540;
    int height = 960;
    bool sizeGiven = false; // --size was on the command line (else a window takes its stored size)
    std::string scene;      // start in this scene instead of the normal start-up
    bool verbose = false;   // start-up step times and the folders in use, on standard error
    // --set KEY=VALUE: stored settings overridden for this run only, in command-line order.
    std::vector<std::pair<std::string, std::string>> settings;
    bool noVideo = false; // no rewarded video ever loads
    bool help = false;
    bool version = false;
};

struct ParseResult
{
    Options options;
    std::string error; // empty when the command line is fine
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// "tovara <version>" and a newline.
std::string VersionText();
