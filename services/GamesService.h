// The game's one access point to the games service: silent sign-in at launch, interactive
// sign-in from the leaderboard button, the three leaderboards' scores, and the leaderboard
// screen. Scores submitted while signed out are held back (the best per board) and sent after
// the next sign-in. Held scores are kept in the stored settings until the service confirms
// them, so a report that failed is sent again after the next sign-in, in this run or a later
// one; a score the service has confirmed is not sent again unless the service, at a later
// sign-in, holds less (its boards lost it), and a report that reaches the service twice carries
// the same submission id, so it counts once.
#pragma once

#include "framework/GameContext.h"
#include "platform/online/GamesClient.h"
#include "progress/Leaderboards.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game
{

class GamesService : public ILeaderboardService
{
  public:
    static constexpr const char* PENDING_SETTING = "GAMES_PENDING";
    static constexpr const char* REPORTED_SETTING = "GAMES_REPORTED";

    static GamesService& Get();

    // The service; tests hand in one over their own downloader.
    eng::GamesClient& client() const { return *m_client; }
    void UseClient(eng::GamesClient* client) { m_client = client; }
    // What opens the game's leaderboard page (set by the page that draws it; null: none).
    void SetLeaderboardOpener(std::function<void()> open) { m_openLeaderboard = std::move(open); }
    // The scores held for the service until it has them: board -> score.
    const std::map<std::string, int>& HeldScores() const { return m_heldScores; }
    // The leaderboard page opens once the sign-in under way succeeds.
    bool OpensLeaderboardAfterSignIn() const { return m_openLeaderboardAfterSignIn; }

    bool Authenticated() const { return m_client->IsSignedIn(); }
    bool Authenticating() const { return m_authenticating; }
    void TrySilentSignIn();
    // An interactive sign-in; `automatic` (not asked for by the player) tries once a run.
    void Authenticate(bool automatic);
    void SubmitLeaderboard(const std::string& board, int score);
    void ShowLeaderboardUI();
    void SignOut();

    using BoardLoaded = std::function<void(bool ok, const eng::LeaderboardView& view, const std::string& error)>;
    // What the game's leaderboard page shows of a board: its top, the player's rank and best,
    // and the entries nearby. Answers on the main loop. While a report to that board is under
    // way the board is asked for once the report has ended, so the page shows what was sent.
    void LoadBoard(const std::string& board, BoardLoaded done);

    // Reports under way (for the state report and tests).
    int ReportsInFlight() const { return static_cast<int>(m_inFlight.size()); }

    // The progress store's calls.
    void SignInSilently() override { TrySilentSignIn(); }
    void Submit(const std::string& board, int score) override { SubmitLeaderboard(board, score); }

    // Forgets this run (sign-in flags, reports under way) and reads the held scores again, as
    // a new launch does.
    void NewLaunch();

  private:
    friend class fw::Game; // one per running game
    GamesService();
    void OnSignInResult(bool success);
    void SubmitPendingLeaderboards();
    void Reconcile();
    void Hold(const std::string& board, int score);
    void SendNext(const std::string& board);
    void LoadsAfterReport(const std::string& board);
    void Load();
    void Persist() const;

    eng::GamesClient* m_client = &eng::GamesClient::Get();
    std::function<void()> m_openLeaderboard;
    bool m_authenticating = false;             // an interactive sign-in is under way
    bool m_signInStarted = false;              // an interactive sign-in has been started in this run
    bool m_openLeaderboardAfterSignIn = false; // open the leaderboard page after the sign-in under way
    std::map<std::string, int> m_heldScores;   // board -> score not yet confirmed by the service
    std::map<std::string, int> m_reported;     // board -> best score the service confirmed
    std::set<std::string> m_inFlight;
    std::map<std::string, std::vector<BoardLoaded>> m_loadsAfterReport;
    bool m_silentUnderWay = false;
    // Answers from an earlier launch, or for a service that is gone, are dropped: they hold
    // this launch's token only weakly.
    std::shared_ptr<const int> m_launch = std::make_shared<const int>(0);
};

} // namespace game
