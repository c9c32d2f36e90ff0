/*
 * Passes sign-in and scores to the attached service, or holds them until SetService attaches one,
 * and logs each request either way. The log and the waiting requests are part of the current
 * fw::Game.
 */
#include "progress/Leaderboards.h"
#include "progress/ILeaderboardService.h"

#include "framework/GameContext.h"

#include <algorithm>
#include <utility>

namespace game
{

namespace
{
constexpr size_t kMaxCalls = 256;

struct State
{
    ILeaderboardService* service = nullptr;
    std::vector<Leaderboards::Call> calls;
    // What was asked for while no service was attached, handed over when one is.
    bool waitingSignIn = false;
    std::vector<std::pair<std::string, int>> waitingScores;
};
// The running game's calls and the service it attached.
State& S() { return fw::Game::Current().Part<State>(); }
} // namespace

void Leaderboards::Record(Call c)
{
    auto& calls = S().calls;
    // At 256 calls the oldest 128 go, so the list holds 129 after the push.
    if (calls.size() >= kMaxCalls)
        calls.erase(calls.begin(), calls.begin() + kMaxCalls / 2);
    calls.push_back(std::move(c));
}

void Leaderboards::SignInSilently()
{
    Record({CallKind::SignInSilently, {}, 0});
    if (S().service)
        S().service->SignInSilently();
    else
        S().waitingSignIn = true;
}

void Leaderboards::Submit(const std::string& board, int score)
{
    Record({CallKind::Submit, board, score});
    if (S().service)
        return S().service->Submit(board, score);
    auto& waiting = S().waitingScores;
    for (auto& [b, s] : waiting)
        if (b == board)
        {
            // A waiting board keeps its highest score: 5, then 9, then 7 hands over 9.
            s = std::max(s, score);
            return;
        }
    // A full list turns new boards away but still raises the scores of those in it.
    if (waiting.size() < kMaxCalls)
        waiting.emplace_back(board, score);
}

void Leaderboards::SetService(ILeaderboardService* service)
{
    State& s = S();
    s.service = service;
    if (!service)
        return;
    // Each exchange empties the waiting state before the service is called, so a later SetService
    // does not hand the same requests over again.
    if (std::exchange(s.waitingSignIn, false))
        service->SignInSilently();
    for (const auto& [board, score] : std::exchange(s.waitingScores, {}))
        service->Submit(board, score);
}
const std::vector<Leaderboards::Call>& Leaderboards::Calls() { return S().calls; }
void Leaderboards::ClearCalls()
{
    State& s = S();
    // The attached service stays attached.
    s.calls.clear();
    s.waitingSignIn = false;
    s.waitingScores.clear();
}

} // namespace game
