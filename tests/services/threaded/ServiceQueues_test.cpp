// The outside services share one downloader: with the remote-configuration host and the
// cross-promotion host both hanging, the leaderboard still answers at once.
#include "services/threaded/ServicesFixture.h"

#include "platform/core/GameObject.h"
#include "platform/online/GamesClient.h"
#include "platform/online/RemoteConfigClient.h"
#include "services/CrossPromotion.h"

namespace
{

// Puts three services on one downloader, with two of them pointed at a server that holds its
// answers for a minute, and checks that the third gets its board in the meantime. The order
// matters: the slow requests go out first, and the board is asked for only once they have arrived.
class ServiceQueuesTest : public ServicesTest
{
};

TEST_F(ServiceQueuesTest, HangingHostsHoldUpNoOtherService)
{
    testsupport::HttpTestServer hanging;
    hanging.Set("/config.json", {.body = "{}", .delayMs = 60000});
    hanging.Set("/apps.txt", {.body = "Apps\n{\n}\n", .delayMs = 60000});
    server.Set("/boards/LB_TOP_STAR", {.body = R"({"board":"LB_TOP_STAR","players":0,"top":[],"nearby":[]})"});
    eng::Settings& settings = eng::Settings::Get();
    settings.SetString("remote_config_url", hanging.Url("/config.json"));
    settings.SetString("cross_promotion_list_url", hanging.Url("/apps.txt"));
    settings.SetString("cross_promotion_video_url", hanging.Url("/video/{0}.mp4"));
    settings.SetString("leaderboard_url", server.Url(""));

    eng::RemoteConfigClient config(web);
    bool configDone = false;
    config.Fetch(0, [&](eng::FetchOutcome) { configDone = true; });
    auto* promotion = eng::GameObject::Create("CrossPromotion")->AddComponent<game::CrossPromotion>();
    promotion->UseWeb(&web);
    // Without this wait the board could be answered first simply because the slow requests had not
    // started.
    ASSERT_TRUE(RunUntil([&] { return hanging.Count("/config.json") + hanging.Count("/apps.txt") >= 2; }));

    eng::GamesClient games(web);
    bool answered = false;
    games.LoadBoard("LB_TOP_STAR", [&](bool, const eng::LeaderboardView&, const std::string&) { answered = true; });
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    EXPECT_FALSE(configDone) << "the board waited until the configuration host gave up";
    EXPECT_EQ(config.Info().status, eng::LastFetchStatus::Pending);
    // Both slow services must still be waiting, or the board's answer would prove nothing about
    // sharing.
    EXPECT_FALSE(promotion->done());
    EXPECT_EQ(server.Count("/boards/LB_TOP_STAR"), 1);
}

} // namespace
