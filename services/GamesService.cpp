/*
 * Moves scores from the game to the online service through two stored maps: m_heldScores, still to
 * be confirmed, and m_reported, the best confirmed. A submission is held and stored first, then
 * SendNext reports it, and the confirmation moves it from the first map to the second. A
 * successful sign-in runs Reconcile and then sends what is held. Sign-in and report callbacks
 * carry a weak reference to m_launch and do nothing once that token is replaced or the object is
 * gone.
 */
#include "services/GamesService.h"

#include "framework/GameContext.h"
#include "platform/core/Log.h"
#include "platform/io/AppServices.h"
#include "platform/io/Settings.h"
#include "progress/DailyChallenge.h"
#include "progress/GameClock.h"

#include <nlohmann/json.hpp>

namespace game
{
namespace
{
std::map<std::string, int> ReadMap(const char* key)
{
    std::map<std::string, int> out;
    // With exceptions turned off, bad JSON gives a discarded value, which fails the object test
    // below. The "{}" default keeps a first run from logging a warning.
    const auto doc = nlohmann::json::parse(eng::Settings::Get().GetString(key, "{}"), nullptr, false);
    if (!doc.is_object())
    {
        eng::LogWarning(std::string("GamesService: stored ") + key + " is unreadable; starting afresh");
        return out;
    }
    // Entries that do not fit a non-negative int are dropped one by one and the rest are kept: -5,
    // 2.5 and 3000000000 all go. The range is tested as long long, before the value is narrowed to
    // int.
    for (const auto& [board, score] : doc.items())
        if (score.is_number_integer() && score.get<long long>() >= 0 && score.get<long long>() <= INT32_MAX)
            out[board] = score.get<int>();
    return out;
}

void WriteMap(const char* key, const std::map<std::string, int>& m)
{
    // Made an object explicitly, because a default json value would write an empty map as null,
    // which ReadMap reports as unreadable.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [board, score] : m)
        doc[board] = score;
    eng::Settings::Get().SetString(key, doc.dump());
}
} // namespace

GamesService& GamesService::Get() { return fw::Game::Current().Part<GamesService>(); }

GamesService::GamesService() { Load(); }

void GamesService::Load()
{
    m_heldScores = ReadMap(PENDING_SETTING);
    m_reported = ReadMap(REPORTED_SETTING);
    // The daily boards are kept for a week: older ones are neither sent nor remembered.
    const std::string today = GameClock::TodayText();
    const std::size_t before = m_heldScores.size() + m_reported.size();
    std::erase_if(m_heldScores, [&](const auto& e) { return DailyChallenge::BoardExpired(e.first, today); });
    std::erase_if(m_reported, [&](const auto& e) { return DailyChallenge::BoardExpired(e.first, today); });
    // The maps only shrink here, so a changed total means something expired and the stored copies
    // must follow. With nothing expired, no write is made.
    if (m_heldScores.size() + m_reported.size() != before)
        Persist();
}

void GamesService::Persist() const
{
    WriteMap(PENDING_SETTING, m_heldScores);
    WriteMap(REPORTED_SETTING, m_reported);
}

void GamesService::NewLaunch()
{
    // Replacing the token expires the weak references held by earlier callbacks, so their late
    // answers cannot touch the state reset below. Its value is not used; only its lifetime counts.
    m_launch = std::make_shared<const int>(0);
    m_authenticating = m_signInStarted = m_openLeaderboardAfterSignIn = false;
    m_silentUnderWay = false;
    m_inFlight.clear();
    m_loadsAfterReport.clear();
    m_client->SignOut();
    Load();
}

void GamesService::TrySilentSignIn()
{
    if (m_authenticating || m_silentUnderWay || Authenticated())
    {
        eng::LogWarning("Ignoring repeated call to Authenticate().");
        return;
    }
    eng::Log("TrySilentSignIn");
    eng::AppServices::Get().SetNeverSleep(true);
    m_silentUnderWay = true;
    const std::weak_ptr<const int> launch = m_launch;
    m_client->SignIn(true,
                     [this, launch](bool ok)
                     {
                         // Tested before any member is touched, since the object itself may be
                         // gone by then.
                         if (launch.expired())
                             return;
                         m_silentUnderWay = false;
                         OnSignInResult(ok);
                     });
}

void GamesService::Authenticate(bool automatic)
{
    if (Authenticated() || m_authenticating)
    {
        eng::LogWarning("Ignoring repeated call to Authenticate().");
        return;
    }
    // m_signInStarted stays set until NewLaunch, so an automatic try is skipped after any earlier
    // interactive one, even a failed one. A player's own request still goes through.
    if (automatic && m_signInStarted)
        return;
    m_authenticating = true;
    m_signInStarted = true;
    const std::weak_ptr<const int> launch = m_launch;
    m_client->SignIn(false,
                     [this, launch](bool ok)
                     {
                         if (!launch.expired())
                             OnSignInResult(ok);
                     });
}

void GamesService::OnSignInResult(bool success)
{
    m_authenticating = false;
    if (!success)
    {
        eng::LogWarning("Failed to sign in to the games service.");
        // The wish to see the page ends with the failed try, so a later sign-in does not open it
        // unasked.
        m_openLeaderboardAfterSignIn = false;
        return;
    }
    eng::Log("Login successful!");
    // Reconcile must come first: it puts lost scores back among the held ones, and the next call
    // sends them in the same pass.
    Reconcile();
    SubmitPendingLeaderboards();
    if (m_openLeaderboardAfterSignIn)
        ShowLeaderboardUI();
}

// Compares each confirmed score with what the service now has; the local named held is the
// service's figures, not m_heldScores. If 500 was confirmed and the service has 300, 500 is held
// again and the confirmed value falls to 300. Without that lowering, SendNext would take the 500
// as delivered and drop it. A board the service lacks counts as -1.
void GamesService::Reconcile()
{
    // Where the service holds less than it once confirmed (its boards lost it), the game's best
    // goes to it again.
    const auto& held = m_client->ServerBests();
    bool changed = false;
    for (auto& [board, reported] : m_reported)
    {
        const auto it = held.find(board);
        const std::int64_t there = it == held.end() ? -1 : it->second;
        if (there >= reported)
            continue;
        eng::LogWarning("The games service holds less than " + std::to_string(reported) + " on " + board +
                        "; it is sent again");
        auto [p, added] = m_heldScores.emplace(board, reported);
        // A better score may already be waiting for this board, and it must not be replaced by the
        // older one.
        if (!added)
            p->second = std::max(p->second, reported);
        reported = there < 0 ? -1 : static_cast<int>(there);
        changed = true;
    }
    // Boards marked -1 are removed after the loop, because erasing the current entry inside it
    // would break the iteration.
    std::erase_if(m_reported, [](const auto& r) { return r.second < 0; });
    if (changed)
        Persist();
}

void GamesService::Hold(const std::string& board, int score)
{
    auto [it, added] = m_heldScores.emplace(board, score);
    // Equal or lower scores change nothing and cost no write to the settings.
    if (!added && it->second >= score)
        return;
    it->second = score;
    Persist();
}

void GamesService::SubmitLeaderboard(const std::string& board, int score)
{
    if (board.empty() || score < 0)
        return;
    if (auto r = m_reported.find(board); r != m_reported.end() && r->second >= score)
        return; // the board has it already
    if (!Authenticated())
    {
        eng::LogWarning("Not signed in to the games service yet; " + board + " " + std::to_string(score) +
                        " is kept for later");
        Hold(board, score);
        return;
    }
    eng::Log("SubmitLeaderboard + " + board + " " + std::to_string(score));
    // Held even when signed in, so the score survives a failed report or an early exit. SendNext
    // then sends the held best: with 900 waiting, a submitted 700 leads to a report of 900.
    Hold(board, score);
    SendNext(board);
}

void GamesService::SendNext(const std::string& board)
{
    auto it = m_heldScores.find(board);
    // One report per board at a time. A score that arrives during a report stays held, and the
    // success callback calls SendNext again for it.
    if (it == m_heldScores.end() || m_inFlight.count(board) || !Authenticated())
        return;
    const int score = it->second;
    if (auto r = m_reported.find(board); r != m_reported.end() && r->second >= score)
    {
        m_heldScores.erase(it);
        Persist();
        return;
    }
    // Marked before the call, so an answer that comes at once finds the mark to remove.
    m_inFlight.insert(board);
    // The same score on the same board always carries the same id, so it counts once.
    const std::string submission = m_client->PlayerId() + ":" + board + ":" + std::to_string(score);
    const std::weak_ptr<const int> launch = m_launch;
    m_client->ReportScore(board, score, submission,
                          [this, launch, board, score](bool ok, const std::string& error)
                          {
                              if (launch.expired())
                                  return;
                              m_inFlight.erase(board);
                              if (!ok)
                              {
                                  eng::LogWarning("Score report " + board + " " + std::to_string(score) + " failed (" +
                                                  error + "); kept for the next sign-in");
                                  // No new try is made here, which avoids a loop of failing
                                  // reports; the board loads that waited are let go.
                                  LoadsAfterReport(board);
                                  return;
                              }
                              int& reported = m_reported[board];
                              reported = std::max(reported, score);
                              // A higher score held during the report stays. If 500 was sent and
                              // 800 arrived meanwhile, 800 remains and goes out next.
                              if (auto p = m_heldScores.find(board); p != m_heldScores.end() && p->second <= reported)
                                  m_heldScores.erase(p);
                              Persist();
                              SendNext(board); // a better score held meanwhile
                              // Runs after SendNext on purpose: if another report has just
                              // started, the waiting loads stay queued until that one ends.
                              LoadsAfterReport(board);
                          });
}

void GamesService::LoadBoard(const std::string& board, BoardLoaded done)
{
    if (m_inFlight.count(board))
    {
        m_loadsAfterReport[board].push_back(std::move(done));
        return;
    }
    m_client->LoadBoard(board, std::move(done));
}

void GamesService::LoadsAfterReport(const std::string& board)
{
    if (m_inFlight.count(board))
        return; // the next report is under way; the board is asked for after it
    auto it = m_loadsAfterReport.find(board);
    if (it == m_loadsAfterReport.end())
        return;
    std::vector<BoardLoaded> loads = std::move(it->second);
    // The entry is taken out before the loads are passed on, so a callback that calls LoadBoard
    // again cannot disturb the list being walked.
    m_loadsAfterReport.erase(it);
    for (BoardLoaded& l : loads)
        m_client->LoadBoard(board, std::move(l));
}

void GamesService::SubmitPendingLeaderboards()
{
    eng::Log("SubmitPendingLeaderboards");
    // The names are copied first because SendNext may erase from m_heldScores, which would
    // invalidate a loop over the map itself.
    std::vector<std::string> boards;
    for (const auto& [board, score] : m_heldScores)
        boards.push_back(board);
    for (const std::string& b : boards)
        SendNext(b);
}

void GamesService::ShowLeaderboardUI()
{
    if (!Authenticated())
    {
        // If an interactive sign-in is already under way, this starts no second one, and the wish
        // noted below is met when that one succeeds.
        Authenticate(false);
        m_openLeaderboardAfterSignIn = true;
        return;
    }
    m_openLeaderboardAfterSignIn = false;
    if (m_openLeaderboard)
        m_openLeaderboard();
}

void GamesService::SignOut()
{
    m_client->SignOut();
    // Without this, boards whose report was cut off would look busy and SendNext would refuse them
    // after the next sign-in.
    m_inFlight.clear();
    auto waiting = std::move(m_loadsAfterReport);
    // A moved-from map has no guaranteed content, so it is emptied explicitly. The loads that
    // waited for reports go to the client now, so their callers are not left hanging.
    m_loadsAfterReport.clear();
    for (auto& [board, loads] : waiting)
        for (BoardLoaded& l : loads)
            m_client->LoadBoard(board, std::move(l));
}

} // namespace game
