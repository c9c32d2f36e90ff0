// tovara: the game's executable.
#include "app/App.h"
#include "app/CommandLine.h"
#include "app/StartupClock.h"

#include <iostream>
#include <string>
#include <vector>

// Exits with 2 on a bad command line, 0 after help or version, otherwise with RunApp's result. The
// error is tested first, so a parse that reports one never reaches the help or version branch.
int main(int argc, char** argv)
{
    StartupClock::Get().Begin();
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty())
    {
        std::cerr << "tovara: " << parsed.error << "\n" << UsageText();
        return 2;
    }
    if (parsed.options.help)
    {
        std::cout << UsageText();
        return 0;
    }
    if (parsed.options.version)
    {
        std::cout << VersionText();
        return 0;
    }
    return RunApp(parsed.options, std::cout, std::cerr);
}
