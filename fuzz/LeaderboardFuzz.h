// Fuzz entries for the leaderboards: the book kept on this device (its file, the names in it,
// the views read back from the server) and the leaderboard server's request bodies, sent over
// loopback to a real server on a throw-away SQLite file.
#pragma once

#include "platform/online/LeaderboardBook.h"
#include "tools/leaderboard/LeaderboardServer.h"

#include <httplib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fuzz
{

struct LeaderboardPromise : std::logic_error
{
    using std::logic_error::logic_error;
};

inline void Promise(bool kept, const char* what)
{
    if (!kept)
        throw LeaderboardPromise(what);
}

// The first byte picks what the rest is: a book file, a board view answer, or a name.
inline bool FuzzLeaderboardBook(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return false;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    switch (data[0] % 3)
    {
    case 0:
    {
        eng::LeaderboardBook book;
        const bool ok = book.FromJson(doc);
        // Whatever was read is written out again and reads back.
        eng::LeaderboardBook again;
        Promise(again.FromJson(nlohmann::json::parse(book.ToJson().dump())), "a written book reads back");
        book.Submit("LB_TOP_STAR", text.substr(0, 80), text, 1, text.substr(0, 16));
        (void)book.ToJson().dump();
        (void)eng::LeaderboardBook::ViewToJson(book.View("LB_TOP_STAR", text.substr(0, 80))).dump();
        return ok;
    }
    case 1:
    {
        const auto view = eng::LeaderboardBook::ViewFromJson(doc);
        if (view)
        {
            Promise(view->top.size() <= 100 && view->nearby.size() <= 100, "a view holds at most 100 entries");
            for (const auto& e : view->top)
                Promise(e.name.size() <= 24 * 4, "a name is short");
            (void)eng::LeaderboardBook::ViewToJson(*view).dump();
        }
        return view.has_value();
    }
    default:
    {
        const std::string name = eng::CleanPlayerName(text);
        Promise(eng::CleanPlayerName(name) == name, "a clean name stays as it is");
        Promise(name.find('<') == std::string::npos && name.find('>') == std::string::npos, "no markup is left");
        (void)nlohmann::json(name).dump(); // valid UTF-8, or this throws
        return !name.empty();
    }
    }
}

// The first byte picks the request (sign-in, score, board read); the rest is its body. The
// server answers every body, never with a failure of its own.
inline bool FuzzLeaderboardRequest(const std::uint8_t* data, std::size_t size)
{
    static tools::LeaderboardServer server(tools::LeaderboardServerOptions{
        .threads = 2, .addressRate = 0, .newPlayersPerMinute = 0, .playerWriteRate = 0});
    static const bool started = server.Start();
    static httplib::Client client("127.0.0.1", server.Port());
    static std::string token;
    if (!started || size == 0)
        return false;
    if (token.empty())
    {
        auto r = client.Post("/signin", R"({"name":"fuzz"})", "application/json");
        if (r && r->status == 200)
            token = nlohmann::json::parse(r->body)["token"];
    }
    std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    // "$T" in the body stands for a live token, so the fuzzer reaches past the sign-in check.
    for (std::size_t at; (at = body.find("$T")) != std::string::npos;)
        body.replace(at, 2, token);
    const char* paths[] = {"/signin", "/scores", "/boards/LB_TOP_STAR"};
    auto r = client.Post(paths[data[0] % 3], body, "application/json");
    Promise(r.error() == httplib::Error::Success, "the server answers");
    Promise(r->status != 500 && !r->has_header("EXCEPTION_WHAT"), "no request breaks the server");
    return r->status == 200;
}

} // namespace fuzz
