// The leaderboard page's layout: a title, the three boards one above the other, and the
// sign-in button at the bottom.
#pragma once

namespace eng
{
class Transform;
}

namespace game
{

class LeaderboardPage;

// Builds the page as a child of the UI root.
LeaderboardPage* BuildLeaderboardPage(eng::Transform* root);

} // namespace game
