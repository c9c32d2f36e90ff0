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
    virtual void SignInSilently() = 0;
    virtual void Submit(const std::string& board, int score) = 0;
};

} // namespace game
