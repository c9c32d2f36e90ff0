// leaderboard-server: the leaderboards the game reports to.
//   leaderboard-server [--port N] [--host ADDRESS] [--db sqlite:FILE | --db postgresql://...]
//                      [--cert CHAIN.pem --key KEY.pem] [--threads N] [--no-rate-limits]
// Listens on 127.0.0.1 unless told otherwise; boards in leaderboards.sqlite beside it by
// default. Then start the game with --set leaderboard_url=http://127.0.0.1:N
#include "tools/leaderboard/LeaderboardServer.h"
#include "tools/leaderboard/SqlLink.h"

#include <charconv>
#include <iostream>
#include <string>

namespace
{
// True only when the whole text is a number within low and high. "80x" stops at the x and fails;
// 70000 for a port parses but is out of range. By then out may already be overwritten, so callers
// must not go on after false.
bool Number(const std::string& v, int low, int high, int& out)
{
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc{} && p == v.data() + v.size() && out >= low && out <= high;
}
} // namespace

// Exits with 0 on success or --help, 1 when the server fails to run, and 2 for a bad command line.
int main(int argc, char** argv)
{
    tools::LeaderboardServerOptions o;
    // Defaults, set before the loop so that options replace them; when an option is repeated, the
    // last one wins.
    o.port = 8787;
    o.database = "sqlite:leaderboards.sqlite";
    const char* usage = "usage: leaderboard-server [--port N] [--host ADDRESS] [--db sqlite:FILE|postgresql://...] "
                        "[--cert CHAIN.pem --key KEY.pem] [--threads N] [--no-rate-limits]\n";
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        // An option that needs a value but comes last matches no branch and ends at the usage
        // text.
        const bool hasValue = i + 1 < argc;
        if (a == "--port" && hasValue)
        {
            // The increment consumes the value, so the loop does not read it as an option and the
            // message below can quote it.
            if (!Number(argv[++i], 1, 65535, o.port))
            {
                std::cerr << "leaderboard-server: --port needs a port number, not '" << argv[i] << "'\n";
                return 2;
            }
        }
        else if (a == "--threads" && hasValue)
        {
            if (!Number(argv[++i], 1, 1024, o.threads))
            {
                std::cerr << "leaderboard-server: --threads needs a number from 1 to 1024, not '" << argv[i] << "'\n";
                return 2;
            }
        }
        else if (a == "--host" && hasValue)
            o.host = argv[++i];
        else if ((a == "--db" || a == "--file") && hasValue)
            o.database = argv[++i];
        else if (a == "--cert" && hasValue)
            o.certificate = argv[++i];
        else if (a == "--key" && hasValue)
            o.privateKey = argv[++i];
        else if (a == "--no-rate-limits")
            o.addressRate = o.newPlayersPerMinute = o.playerWriteRate = 0;
        else
        {
            std::cerr << usage;
            return a == "--help" ? 0 : 2;
        }
    }
    // True when just one of the two was given.
    if (o.certificate.empty() != o.privateKey.empty())
    {
        std::cerr << "leaderboard-server: --cert and --key go together\n";
        return 2;
    }
    tools::LeaderboardServer server(o);
    const bool postgres = tools::IsPostgres(o.database);
    // For PostgreSQL only the word is printed, since the connection string can contain a password.
    // The line appears before Run, so it does not show that the server has started.
    std::cout << "leaderboard-server: " << (o.certificate.empty() ? "http" : "https") << "://" << o.host << ":"
              << o.port << " (boards in " << (postgres ? "PostgreSQL" : o.database) << ")" << std::endl;
    if (!server.Run())
    {
        std::cerr << "leaderboard-server: " << server.Error() << "\n";
        return 1;
    }
    return 0;
}
