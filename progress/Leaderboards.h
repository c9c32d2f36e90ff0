// The game's side of the online leaderboards: what the progress store reports to them. Every
// call is recorded (the last few hundred, for tests and the state report) and handed to the
// games service; calls made before one is attached (the store can start before the loader
// connects the service) are kept, the best score per board, and handed over when it is.
#pragma once

#include "progress/ILeaderboardService.h"

#include <string>
#include <vector>

namespace game
{

class Leaderboards
{
  public:
    enum class CallKind
    {
        SignInSilently,
        Submit,
    };
    struct Call
    {
        CallKind kind;
        std::string board; // empty for a sign-in
        int score = 0;     // submissions only
        bool operator==(const Call&) const = default;
    };

    static void SignInSilently();
    static void Submit(const std::string& board, int score);

    // The service that receives the calls; null detaches. Not owned.
    static void SetService(ILeaderboardService* service);

    static const std::vector<Call>& Calls();
    // Also forgets the calls waiting for a service.
    static void ClearCalls();

  private:
    static void Record(Call c);
};

} // namespace game
