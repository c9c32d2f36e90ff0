// Rewarded videos from the game's side: the handler and its network over the desktop
// stand-in service (its events come from the service's worker thread), and the game manager
// that asks for a video by position and hands out what it pays on the main loop.
#include "services/threaded/ServicesFixture.h"

#include "framework/GameContext.h"
#include "gameplay/RewardedVideoFlow.h"
#include "platform/ads/DesktopAdService.h"
#include "platform/core/AppPause.h"
#include "platform/core/GameObject.h"
#include "services/AdNetwork.h"
#include "services/AdsHandler.h"

#include <thread>

namespace
{

using game::AdNetwork;
using game::AdsHandler;
using game::AdStatus;
using game::RewardedVideoFlow;

class AdsTest : public ServicesTest
{
  protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // These times set the frame counts used below: 0.6 seconds is enough for a load, and a
        // video runs for 2 seconds.
        eng::Settings::Get().SetOverride("ads_load_seconds", "0.5");
        eng::Settings::Get().SetOverride("ads_video_seconds", "2");
        service.SetCreative({.pictures = {"levels/textures/apple.png"}});
        fw::Game::Current().Part<game::AdOptions>().service = &service;
    }
    void TearDown() override
    {
        // The scene goes first, so the handler and the manager are gone before the service they
        // use is reset. The pause is cleared so that it cannot carry over to the next test.
        eng::SceneManager::Get().Reset();
        service.Reset();
        eng::AppPause::Reset();
        ServicesTest::TearDown();
    }

    // A launch: a fresh scene, the handler (which registers its network and asks for a video)
    // and the game manager; the stand-in's clock runs with the frames.
    void Launch(const char* mode)
    {
        // Set before the scene is made, because the handler asks for its first video during the
        // launch.
        eng::Settings::Get().SetOverride("ads_mode", mode);
        NewScene();
        service.Reset();
        eng::AppPause::Reset();
        eng::Engine::Get().hooks().afterFrame = [this]
        {
            // Unscaled time moves the service, so the game's time scale does not affect a video.
            // The queue runs after it, so work posted from the worker thread is carried out here
            // on the main thread.
            service.Pump(eng::Time::unscaledDeltaTime());
            eng::MainThreadQueue::Get().RunPending();
        };
        handler = AdsHandler::Find();
        // A fatal failure leaves only this function, not the test that called it, so the flow
        // pointer would keep its earlier value.
        ASSERT_NE(handler, nullptr);
        flow = eng::GameObject::Create("GameManager")->AddComponent<RewardedVideoFlow>();
        flow->m_showText = [this](const std::string& t) { shown.push_back(t); };
        // A test may launch several times in a loop, so results of the case before are dropped
        // here.
        paid.clear();
        shown.clear();
    }
    // Takes the first network and expects it to be an AdNetwork. The reference belongs to the
    // current launch and must not be kept over the next one.
    AdNetwork& Network() const { return *dynamic_cast<AdNetwork*>(handler->networks().at(0).get()); }
    static void Frames(float seconds)
    {
        // The added half rounds to the nearest frame: 0.6 seconds gives 36. Plain truncation could
        // lose a frame when the float product falls just below a whole number.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            Frame();
    }
    // Every reward of both positions records what it paid, the frame and the thread.
    void ListenToRewards()
    {
        auto record = [this](std::string what)
        {
            // The text is copied into the callback because the callback is run long after this
            // function has returned.
            return [this, what]
            {
                paid.push_back(what);
                paidFrame = eng::Time::frameCount();
                paidOnMain = std::this_thread::get_id() == mainThread;
            };
        };
        // A hint that was not earned does nothing, while a revive that was not earned ends the
        // run. Both outcomes go into paid, so "run lost" there is a result and not a reward.
        flow->SetReward(RewardedVideoFlow::HINT, {.earned = record("hint"), .notEarned = nullptr});
        flow->SetReward(RewardedVideoFlow::REVIVE, {.earned = record("revive"), .notEarned = record("run lost")});
    }

    eng::DesktopAdService service;
    AdsHandler* handler = nullptr;
    RewardedVideoFlow* flow = nullptr;
    std::vector<std::string> paid, shown;
    uint64_t paidFrame = 0;
    bool paidOnMain = false;
    // Taken when the fixture is made, on the thread that runs the test, and compared with the
    // thread of each payment.
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(AdsTest, AVideoPaysForItsPositionOnTheMainLoopAndTheNextOneIsAskedFor)
{
    struct Case
    {
        const char* mode;
        RewardedVideoFlow::VIDEO_PLACE place;
        std::vector<std::string> paid;
    };
    const Case cases[] = {
        {"ok", RewardedVideoFlow::HINT, {"hint"}},
        {"early-close", RewardedVideoFlow::HINT, {}},
        {"ok", RewardedVideoFlow::REVIVE, {"revive"}},
        {"early-close", RewardedVideoFlow::REVIVE, {"run lost"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mode) + (c.place == RewardedVideoFlow::HINT ? " hint" : " revive"));
        Launch(c.mode);
        ListenToRewards();
        Frames(0.6f);
        ASSERT_TRUE(handler->IsRewardBasedVideoLoaded());
        EXPECT_EQ(Network().videoStatus(), AdStatus::Loaded);
        // Counted before the video is shown, so the check for loads + 1 covers only the request
        // that follows it.
        const int loads = service.LoadsRequested();

        ASSERT_TRUE(flow->ShowVideoAds(c.place, -1));
        EXPECT_TRUE(flow->IsShowingAds());
        EXPECT_EQ(handler->videoResult(), fw::VideoAdStatus::Waiting);
        // Frame by frame until the video closes: the reward comes in the frame after.
        uint64_t closedFrame = 0;
        // Five seconds of frames is the limit for a video of two, so a video that never closes
        // fails the checks instead of looping forever.
        for (int i = 0; i < 60 * 5 && flow->IsShowingAds(); ++i)
        {
            Frame();
            // Frame 0 stands for not closed yet, so only the first frame that shows Closed is
            // kept. Nothing may be paid by then; the payment is expected in exactly the next
            // frame.
            if (!closedFrame && Network().videoStatus() == AdStatus::Closed)
            {
                closedFrame = eng::Time::frameCount();
                EXPECT_TRUE(paid.empty()) << "paid inside the close";
            }
        }
        EXPECT_FALSE(flow->IsShowingAds());
        EXPECT_EQ(paid, c.paid);
        // An early closed hint pays nothing, and paidFrame would then still hold the value of an
        // earlier case.
        if (!paid.empty())
        {
            EXPECT_EQ(paidFrame, closedFrame + 1);
            EXPECT_TRUE(paidOnMain);
        }
        // Once the outcome is handled the handler is back at its idle values, so the same result
        // cannot pay again.
        EXPECT_EQ(handler->videoResult(), fw::VideoAdStatus::Invalid);
        EXPECT_FALSE(handler->videoShown());
        EXPECT_EQ(flow->videoPosition(), -1);
        EXPECT_EQ(service.LoadsRequested(), loads + 1);
        Frames(0.6f);
        EXPECT_TRUE(handler->IsRewardBasedVideoLoaded()) << "the next video";
        EXPECT_EQ(shown, std::vector<std::string>{});
    }
}

TEST_F(AdsTest, WithoutAVideoThePlayerIsToldSoAndNothingElseChanges)
{
    struct Case
    {
        const char* what;
        const char* mode;
        bool noVideo;
        AdStatus status;
    };
    const Case cases[] = {
        {"no fill", "none", false, AdStatus::FailedToLoad},
        {"load fails", "fail", false, AdStatus::FailedToLoad},
        {"videos switched off", "ok", true, AdStatus::Invalid},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set before Launch for the same reason as the mode. The status then stays Invalid, which
        // shows that no load was even tried.
        fw::Game::Current().Part<game::AdOptions>().noVideo = c.noVideo;
        Launch(c.mode);
        ListenToRewards();
        Frames(0.6f);
        EXPECT_FALSE(handler->IsRewardBasedVideoLoaded());
        EXPECT_EQ(Network().videoStatus(), c.status);
        EXPECT_FALSE(flow->ShowVideoAds(RewardedVideoFlow::HINT, -1));
        EXPECT_EQ(shown, std::vector<std::string>{"ADS NOT AVAILABLE!"});
        // Three seconds is longer than a load and a whole video together, 2.5 seconds, so one that
        // started late would be noticed.
        Frames(3.0f);
        EXPECT_FALSE(flow->IsShowingAds());
        EXPECT_FALSE(service.Showing());
        EXPECT_EQ(handler->videoResult(), fw::VideoAdStatus::Invalid);
        EXPECT_EQ(paid, std::vector<std::string>{});
    }
}

TEST_F(AdsTest, AFailedLoadIsAskedForAgainAtTheNextTrigger)
{
    Launch("fail");
    Frames(0.6f);
    EXPECT_EQ(Network().videoStatus(), AdStatus::FailedToLoad);
    EXPECT_TRUE(Logged("HandleRewardBasedVideoFailedToLoad event received with message: Network error"));
    // The session goes on without a new launch, so the changed mode has to be picked up by the
    // next load.
    eng::Settings::Get().SetOverride("ads_mode", "ok"); // the network is back
    handler->RequestRewardedVideo();
    Frames(0.6f);
    EXPECT_TRUE(handler->IsRewardBasedVideoLoaded());
    EXPECT_EQ(Network().videoStatus(), AdStatus::Loaded);
}

TEST_F(AdsTest, AnEmptyOrUnusedUnitStopsEveryLoadForTheRun)
{
    for (const char* unit : {"", "unused"})
    {
        SCOPED_TRACE(std::string("unit '") + unit + "'");
        eng::Settings::Get().SetOverride(AdNetwork::UNIT_SETTING, unit);
        // The log is emptied so that the message found below comes from this pass and not from the
        // one before.
        eng::ClearRecentLog();
        Launch("ok");
        // Asked once before and once after the frames, besides the launch's own request. The count
        // must stay 0, so the stop comes before the service is called.
        handler->RequestRewardedVideo();
        Frames(0.6f);
        handler->RequestRewardedVideo();
        EXPECT_EQ(service.LoadsRequested(), 0);
        EXPECT_TRUE(Network().noVideoAds());
        EXPECT_TRUE(Logged("No rewarded video unit is set"));
    }
}

TEST_F(AdsTest, TwoRequestsWhileALoadIsUnderWayBothReachTheService)
{
    Launch("ok"); // the handler's own request
    handler->RequestRewardedVideo();
    // No frame has run yet. The status is still Invalid, not Requesting, and Invalid allows a new
    // request, which is why the second one goes through.
    EXPECT_EQ(service.LoadsRequested(), 2);
    EXPECT_EQ(Network().videoStatus(), AdStatus::Invalid); // until the service answers
    EXPECT_TRUE(Logged("RequestRewardBasedVideo tovara-rewarded"));
    Frames(0.6f); // the game manager's start asks too, and the same load answers it
    EXPECT_EQ(Network().videoStatus(), AdStatus::Loaded);
    const int loads = service.LoadsRequested();
    handler->RequestRewardedVideo(); // a loaded video is not asked for again
    EXPECT_EQ(service.LoadsRequested(), loads);
}

TEST_F(AdsTest, AVideoComesFromThePreferredNetworkOrElseFromAnyThatHasOne)
{
    for (int preferred : {1, 0, 3})
    {
        SCOPED_TRACE(preferred);
        // Stored before Launch so that the new handler starts with it. Whatever the preferred
        // number is, the same first network is expected to supply the video.
        eng::Settings::Get().SetInt(AdsHandler::RV_TYPE_SETTING, preferred);
        Launch("ok");
        EXPECT_EQ(static_cast<int>(handler->preferredNetwork()), preferred);
        EXPECT_EQ(handler->GetRVAvailable(), nullptr); // nothing loaded yet
        Frames(0.6f);
        EXPECT_EQ(handler->GetRVAvailable(), &Network());
        ASSERT_TRUE(flow->ShowVideoAds(RewardedVideoFlow::HINT, -1));
        Frame();
        EXPECT_TRUE(service.Showing());
    }
}

TEST_F(AdsTest, ANewVideoIsAskedForOnlyWhenNoneIsLoadedOpenOrPlaying)
{
    struct Case
    {
        AdStatus status;
        bool newAd;
    };
    // The rule is a static function of the status alone, so the table needs neither a launch nor a
    // service.
    const Case cases[] = {
        {AdStatus::Invalid, true},      {AdStatus::Requesting, false}, {AdStatus::Loaded, false},
        {AdStatus::FailedToLoad, true}, {AdStatus::Opened, false},     {AdStatus::Started, false},
        {AdStatus::Closed, true},       {AdStatus::Shown, false},      {AdStatus::LeavingApplication, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdNetwork::ShouldGetNewAd(c.status), c.newAd) << game::AdStatusName(c.status);
}

TEST_F(AdsTest, TheApplicationsPauseReachesTheServiceAndHoldsTheVideo)
{
    Launch("ok");
    Frames(0.6f);
    ASSERT_TRUE(flow->ShowVideoAds(RewardedVideoFlow::HINT, -1));
    Frames(1.0f);
    eng::AppPause::Set(true);
    // Read after the pause is set, with about one of the two seconds played. Five more seconds of
    // frames would finish the video if the pause did not hold it.
    const float at = service.VideoElapsed();
    Frames(5.0f);
    EXPECT_FLOAT_EQ(service.VideoElapsed(), at);
    EXPECT_TRUE(flow->IsShowingAds());
    eng::AppPause::Set(false);
    // The video goes on from where it stood: 1.0 and 1.2 seconds make 2.2, just past its length of
    // 2.
    Frames(1.2f);
    EXPECT_EQ(handler->videoResult(), fw::VideoAdStatus::Success);
}

} // namespace
