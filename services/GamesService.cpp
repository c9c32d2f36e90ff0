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
    const auto doc = nlohmann::json::parse(eng::Settings::Get().GetString(key, "{}"), nullptr, false);
    if (!doc.is_object())
    {
        eng::LogWarning(std::string("GamesService: stored ") + key + " is unreadable; starting afresh");
        return out;
    }
    for (const auto& [board, score] : doc.items())
        if (score.is_number_integer() && score.get<long long>() >= 0 && score.get<long long>() <= INT32_MAX)
            out[board] = score.get<int>();
    return out;
}

void WriteMap(const char* key, const std::map<std::string, int>& m)
{
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [board, score] : m)
        doc[board] = score;
    eng::Settings::Get().SetString(key, doc.dump());
}
} // namespace

GamesService& GamesService::Instance() { return fw::Game::Current().Part<GamesService>(); }

GamesService::GamesService() { Load(); }

void GamesService::Load()
{
    m_leaderboardsPending = ReadMap(PENDING_SETTING);
    m_reported = ReadMap(REPORTED_SETTING);
    // The daily boards are kept for a week: older ones are neither sent nor remembered.
    const std::string today = GameClock::TodayText();
    const std::size_t before = m_leaderboardsPending.size() + m_reported.size();
    std::erase_if(m_leaderboardsPending, [&](const auto& e) { return DailyChallenge::BoardExpired(e.first, today); });
    std::erase_if(m_reported, [&](const auto& e) { return DailyChallenge::BoardExpired(e.first, today); });
    if (m_leaderboardsPending.size() + m_reported.size() != before)
        Persist();
}

void GamesService::Persist() const
{
    WriteMap(PENDING_SETTING, m_leaderboardsPending);
    WriteMap(REPORTED_SETTING, m_reported);
}

void GamesService::NewLaunch()
{
    m_launch = std::make_shared<const int>(0);
    m_bAuthenticating = m_bSignedIn = m_bShowLeaderboardUI = m_bShowAchieUI = false;
    m_silentUnderWay = false;
    m_inFlight.clear();
    m_loadsAfterReport.clear();
    m_achievementsPending.clear();
    m_sDefaultLeaderboardForUI.clear();
    leaderboardShownCount = 0;
    m_client->SignOut();
    Load();
}

void GamesService::TrySilentSignIn()
{
    if (m_bAuthenticating || m_silentUnderWay || Authenticated())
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
                         if (launch.expired())
                             return;
                         m_silentUnderWay = false;
                         OnSignInResult(ok);
                     });
}

void GamesService::Authenticate(bool bAuto)
{
    if (Authenticated() || m_bAuthenticating)
    {
        eng::LogWarning("Ignoring repeated call to Authenticate().");
        return;
    }
    if (bAuto && m_bSignedIn)
        return;
    m_bAuthenticating = true;
    m_bSignedIn = true;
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
    m_bAuthenticating = false;
    if (!success)
    {
        eng::LogWarning("Failed to sign in to the games service.");
        m_bShowLeaderboardUI = m_bShowAchieUI = false;
        return;
    }
    eng::Log("Login successful!");
    Reconcile();
    SubmitPendingLeaderboards();
    for (const auto& [id, n] : m_achievementsPending)
        SubmitAchievement(id, n);
    m_achievementsPending.clear();
    if (m_bShowLeaderboardUI)
        ShowLeaderboardUI();
    else if (m_bShowAchieUI)
        ShowAchievementsUI();
}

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
        auto [p, added] = m_leaderboardsPending.emplace(board, reported);
        if (!added)
            p->second = std::max(p->second, reported);
        reported = there < 0 ? -1 : static_cast<int>(there);
        changed = true;
    }
    std::erase_if(m_reported, [](const auto& r) { return r.second < 0; });
    if (changed)
        Persist();
}

void GamesService::Hold(const std::string& board, int score)
{
    auto [it, added] = m_leaderboardsPending.emplace(board, score);
    if (!added && it->second >= score)
        return;
    it->second = score;
    Persist();
}

void GamesService::SubmitLeaderboard(const std::string& sLeaderID, int score)
{
    if (sLeaderID.empty() || score < 0)
        return;
    if (auto r = m_reported.find(sLeaderID); r != m_reported.end() && r->second >= score)
        return; // the board has it already
    if (!Authenticated())
    {
        eng::LogWarning("Not signed in to the games service yet; " + sLeaderID + " " + std::to_string(score) +
                        " is kept for later");
        Hold(sLeaderID, score);
        return;
    }
    eng::Log("SubmitLeaderboard + " + sLeaderID + " " + std::to_string(score));
    Hold(sLeaderID, score);
    SendNext(sLeaderID);
}

void GamesService::SendNext(const std::string& board)
{
    auto it = m_leaderboardsPending.find(board);
    if (it == m_leaderboardsPending.end() || m_inFlight.count(board) || !Authenticated())
        return;
    const int score = it->second;
    if (auto r = m_reported.find(board); r != m_reported.end() && r->second >= score)
    {
        m_leaderboardsPending.erase(it);
        Persist();
        return;
    }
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
                                  LoadsAfterReport(board);
                                  return;
                              }
                              int& reported = m_reported[board];
                              reported = std::max(reported, score);
                              if (auto p = m_leaderboardsPending.find(board);
                                  p != m_leaderboardsPending.end() && p->second <= reported)
                                  m_leaderboardsPending.erase(p);
                              Persist();
                              SendNext(board); // a better score held meanwhile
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
    m_loadsAfterReport.erase(it);
    for (BoardLoaded& l : loads)
        m_client->LoadBoard(board, std::move(l));
}

void GamesService::SubmitPendingLeaderboards()
{
    eng::Log("SubmitPendingLeaderboards");
    std::vector<std::string> boards;
    for (const auto& [board, score] : m_leaderboardsPending)
        boards.push_back(board);
    for (const std::string& b : boards)
        SendNext(b);
}

void GamesService::SubmitAchievement(const std::string& szAchievementID, int nPercent)
{
    if (!Authenticated())
    {
        eng::LogWarning("Not signed in to the games service yet; achievement " + szAchievementID + " is kept");
        int& held = m_achievementsPending[szAchievementID];
        held = std::max(held, nPercent);
        return;
    }
    // The game defines no achievements; the stand-in service has none to increment.
    eng::Log("IncrementAchievement " + szAchievementID + " " + std::to_string(nPercent));
}

void GamesService::ShowLeaderboardUI()
{
    if (!Authenticated())
    {
        Authenticate(false);
        m_bShowLeaderboardUI = true;
        return;
    }
    m_bShowLeaderboardUI = false;
    ++leaderboardShownCount;
    if (onShowLeaderboard)
        onShowLeaderboard();
}

void GamesService::ShowAchievementsUI()
{
    if (!Authenticated())
    {
        Authenticate(false);
        m_bShowAchieUI = true;
        return;
    }
    m_bShowAchieUI = false;
    eng::Log("The games service has no achievements screen in this game");
}

void GamesService::SignOut()
{
    m_client->SignOut();
    m_inFlight.clear();
    auto waiting = std::move(m_loadsAfterReport);
    m_loadsAfterReport.clear();
    for (auto& [board, loads] : waiting)
        for (BoardLoaded& l : loads)
            m_client->LoadBoard(board, std::move(l));
}

} // namespace game
