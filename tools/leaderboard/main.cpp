// leaderboard-server: the leaderboards the desktop game reports to. Listens on 127.0.0.1 only.
//   leaderboard-server [--port N] [--file BOARDS.json]
// then start the game with --set leaderboard_url=http://127.0.0.1:N
#include "tools/leaderboard/LeaderboardServer.h"

#include <charconv>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    tools::LeaderboardServerOptions o;
    // Replaces the struct's 0 (any free port), so the address printed before Run is the one it
    // will bind.
    o.port = 8787;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--port" && i + 1 < argc)
        {
            const std::string v = argv[++i];
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.port);
            // The end pointer catches trailing text: "80x" parses as 80 but stops at the x.
            // "70000" fits an int yet exceeds the port range, and 0 is refused too.
            if (ec != std::errc{} || p != v.data() + v.size() || o.port < 1 || o.port > 65535)
            {
                std::cerr << "leaderboard-server: --port needs a port number, not '" << v << "'\n";
                return 2;
            }
        }
        else if (a == "--file" && i + 1 < argc)
            o.file = argv[++i];
        else
        {
            // A trailing --port or --file without its value lands here as well, along with --help,
            // which alone exits with 0.
            std::cerr << "usage: leaderboard-server [--port N] [--file BOARDS.json]\n";
            return a == "--help" ? 0 : 2;
        }
    }
    tools::LeaderboardServer server(o);
    // Printed first because Run blocks while serving; std::endl flushes it so the address shows at
    // once.
    std::cout << "leaderboard-server: http://127.0.0.1:" << o.port << " (boards in "
              << (o.file.empty() ? std::string("memory") : o.file) << ")" << std::endl;
    if (!server.Run())
    {
        std::cerr << "leaderboard-server: cannot listen on 127.0.0.1:" << o.port << "\n";
        return 1;
    }
    return 0;
}
