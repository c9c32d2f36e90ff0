/*
 * Logs each leaderboard request and then forwards it to the service, if one is set. Without a
 * service requests are only logged, not kept for sending later.
 */
#include "progress/Leaderboards.h"
#include "progress/ILeaderboardService.h"

namespace game
{

namespace
{
constexpr size_t kMaxCalls = 256;

struct State
{
    ILeaderboardService* service = nullptr;
    std::vector<Leaderboards::Call> calls;
};
State& S()
{
    static State s;
    return s;
}
} // namespace

void Leaderboards::Record(Call c)
{
    auto& calls = S().calls;
    // At 256 calls the oldest 128 go, so the log drops to 128 and the new call makes 129; trimming
    // by half avoids shifting the list on each call.
    if (calls.size() >= kMaxCalls)
        calls.erase(calls.begin(), calls.begin() + kMaxCalls / 2);
    calls.push_back(std::move(c));
}

void Leaderboards::SetDefaultLeaderboardForUI(const std::string& board)
{
    Record({CallKind::SetDefaultForUI, board, 0});
    if (S().service)
        S().service->SetDefaultLeaderboardForUI(board);
}

void Leaderboards::SignInSilently()
{
    Record({CallKind::SignInSilently, {}, 0});
    if (S().service)
        S().service->SignInSilently();
}

void Leaderboards::Submit(const std::string& board, int score)
{
    Record({CallKind::Submit, board, score});
    if (S().service)
        S().service->Submit(board, score);
}

// The pointer is kept without ownership, so set null before the service is destroyed.
void Leaderboards::SetService(ILeaderboardService* service) { S().service = service; }
const std::vector<Leaderboards::Call>& Leaderboards::Calls() { return S().calls; }
void Leaderboards::ClearCalls() { S().calls.clear(); }

} // namespace game
