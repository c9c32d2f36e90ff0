// What the games service offers the leaderboards.
#pragma once

#include <string>
#include <vector>

namespace game
{

class ILeaderboardService
{
  public:
    virtual ~ILeaderboardService() = default;
    virtual void SetDefaultLeaderboardForUI(const std::string& board) = 0;
    virtual void SignInSilently() = 0;
    virtual void Submit(const std::string& board, int score) = 0;
};

} // namespace game
