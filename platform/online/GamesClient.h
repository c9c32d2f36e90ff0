// The games service as the game sees it: silent and interactive sign-in with a success flag,
// a signed-in query, reporting a score to a leaderboard, loading what a leaderboard screen
// shows, and signing out. Answers reach the callbacks on the main loop.
//
// On the desktop the boards are kept on a leaderboard server at the address in the stored
// setting "leaderboard_url" (the tool tools/leaderboard): HTTPS, or plain HTTP to this machine
// only; without an address, in a file in the data folder. The server makes the player's id and
// secret at the first interactive sign-in; the game keeps them in the data folder
// (games_identity.json, per server address, readable by its owner only) and never logs the
// secret. Interactive sign-in can be refused (by the server, or locally by the setting
// "games_sign_in" = "refuse"); silent sign-in works only for a player who has signed in
// interactively before. A sign-in or report that takes too long fails; a report refused because
// the session ran out signs in again silently and is sent once more.
#pragma once

#include "platform/online/LeaderboardBook.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace eng
{

class Web;

struct GamesClientOptions
{
    long signInTimeoutMs = 8000;
    long requestTimeoutMs = 8000;
};

class GamesClient
{
  public:
    static constexpr const char* URL_SETTING = "leaderboard_url";
    static constexpr const char* PLAYER_SETTING = "games_player_id";
    static constexpr const char* NAME_SETTING = "games_player_name";
    static constexpr const char* SIGNED_IN_BEFORE_SETTING = "games_signed_in_before";
    static constexpr const char* LOCAL_FILE = "leaderboards.json";
    // The downloader's line for this service: other hosts hanging never delay the boards.
    static constexpr const char* QUEUE = "leaderboard";
    static constexpr const char* IDENTITY_FILE = "games_identity.json";

    static GamesClient& Get();
    explicit GamesClient(Web& web, GamesClientOptions options = {});

    void SignIn(bool silent, std::function<void(bool)> done);
    bool IsSignedIn() const { return !m_token.empty(); }
    void SignOut();

    // ok false with a reason when the report did not reach the board.
    void ReportScore(const std::string& board, std::int64_t score, const std::string& submission,
                     std::function<void(bool ok, const std::string& error)> done);
    void LoadBoard(const std::string& board,
                   std::function<void(bool ok, const LeaderboardView& view, const std::string& error)> done);

    // The player's id: the server's, once it made one; on this device alone, a random one.
    std::string PlayerId() const;
    std::string PlayerName() const;
    bool Remote() const;
    // The player's bests on the boards as the server held them at the last sign-in (for the
    // game to send again what the server lost).
    const std::map<std::string, std::int64_t>& ServerBests() const { return m_serverBests; }

    // An address the game may send a player's secret to: https, or http to this machine.
    static bool SafeAddress(const std::string& url);

  private:
    struct Identity
    {
        std::string player, secret;
    };
    std::string Base() const;
    std::optional<Identity> ReadIdentity() const;
    bool WriteIdentity(const std::optional<Identity>& identity) const;
    void SendReport(const std::string& board, std::int64_t score, const std::string& submission, bool again,
                    std::function<void(bool ok, const std::string& error)> done);
    bool ReadLocal(LeaderboardBook& book) const;
    bool WriteLocal(const LeaderboardBook& book) const;

    Web& m_web;
    GamesClientOptions m_options;
    std::string m_token;
    std::map<std::string, std::int64_t> m_serverBests;
    std::uint64_t m_generation = 0; // a sign-out makes answers to older sign-ins stale
};

} // namespace eng
