// The game's side of the online leaderboards: what the progress store reports to them. Every
// call is recorded (the last few hundred, for tests and the state report) and handed to the
// games service once one is attached.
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
        SetDefaultForUI,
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

    static void SetDefaultLeaderboardForUI(const std::string& board);
    static void SignInSilently();
    static void Submit(const std::string& board, int score);

    // The service that receives the calls; null detaches. Not owned.
    static void SetService(ILeaderboardService* service);

    static const std::vector<Call>& Calls();
    static void ClearCalls();

  private:
    static void Record(Call c);
};

} // namespace game
