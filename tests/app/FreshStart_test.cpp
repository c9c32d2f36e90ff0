// Every start of the game is a fresh game: what one run counted or was told (the rating
// prompt's requests, the no-video option) is not there in the next run in the same process.
#include "GameDriver.h"

#include "framework/GameContext.h"
#include "screens/RatePromptPage.h"
#include "services/AdNetwork.h"

namespace
{

using namespace driver;

struct FreshStartTest : GameTest
{
    FreshStartTest() : GameTest("fresh-start") {}
};

TEST_F(FreshStartTest, NothingOfOneRunReachesTheNext)
{
    using game::RatePromptPage;
    // The like bar comes at the second request of a run; each run asks once, so it never comes.
    const std::vector<std::pair<std::string, std::string>> settings = {{"rating_pop_up", "2"},
                                                                       {"ads_load_seconds", "0.2"}};
    for (bool noVideo : {true, false, true})
    {
        SCOPED_TRACE(noVideo ? "run without videos" : "run with videos");
        std::string error;
        ASSERT_TRUE(
            game.Start({.dataDir = dataDir, .scene = "HomeScene", .settings = settings, .noVideo = noVideo}, error))
            << error;
        game.Wait(1.0f);
        EXPECT_EQ(fw::Game::Current().Part<game::AdOptions>().noVideo, noVideo);
        EXPECT_EQ(State()["ads"]["loaded"], !noVideo) << State()["ads"].dump();
        EXPECT_FALSE(RatePromptPage::ShowRatePopup()) << "the first request of a run";
        game.Stop();
    }
}

} // namespace
