// The start-up chain's pieces: the screen fader's two ways of changing scene, the load
// thresholds of the loaders, the game manager's rewarded video round, and the small helpers (angles, the depth-first
// child search, platform objects).
#include "framework/GameManager.h"
#include "framework/Helpers.h"
#include "framework/LogoLoader.h"
#include "framework/Platform.h"
#include "framework/RewardedVideoHandler.h"
#include "framework/ScreenFader.h"

#include "platform/io/AppServices.h"
#include "platform/io/Settings.h"

#include "SceneFixture.h"

#include <algorithm>
#include <cmath>

namespace
{

using framework_test::SceneTest;

// Tests start in scene T with a second scene, Next, ready to load, so the active scene's name
// tells whether a change has happened.
struct FlowTest : SceneTest
{
    void SetUp() override
    {
        SceneTest::SetUp();
        eng::ClearRecentLog();
        eng::SceneManager::Get().Register("Next", [](eng::Scene&) { eng::GameObject::Create("NextRoot"); });
    }
    static std::string Active() { return eng::SceneManager::Get().activeScene()->name(); }
};

TEST_F(FlowTest, FaderThresholdsAndDurations)
{
    fw::ScreenFader* f = fw::ScreenFader::Find();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->alpha(), 0) << "clear once it exists";
    const struct
    {
        int dir;
        float alpha;
        bool finished;
    } finished[] = {{-1, 0.001f, true},  {-1, 0.0011f, false}, {-1, 0, true},     {1, 0.999f, true},
                    {1, 0.9989f, false}, {1, 1, true},         {0, 0.999f, true}, {-1, 1, false}};
    // The direction asked about is the argument, not the fader's own. Fading to clear is finished
    // at 0.001 or below and fading to black at 0.999 or above, so 0.0011 and 0.9989 are both still
    // under way.
    for (const auto& c : finished)
    {
        f->Reset(c.alpha);
        EXPECT_EQ(f->IsFinished(c.dir), c.finished) << c.dir << " at " << c.alpha;
    }
    const struct
    {
        int dir;
        float factor;
        float seconds;
    } fades[] = {{1, 1, 0.4f}, {1, 1.5f, 0.26667f}, {-1, 0.75f, 0.53333f}, {-1, 2, 0.2f}};
    // BeginFade returns the length of a full fade, 0.4 s divided by the factor: 0.4 / 1.5 gives
    // 0.26667. The alpha is still 1 from the last Reset, yet a fade to black reports its full 0.4
    // s, so the way left to go does not count.
    for (const auto& c : fades)
    {
        EXPECT_NEAR(f->BeginFade(c.dir, c.factor), c.seconds, 1e-4f) << c.factor;
        EXPECT_EQ(f->direction(), c.dir);
        EXPECT_EQ(f->speedFactor(), c.factor);
    }
}

TEST_F(FlowTest, LoadThresholdsAreReachedBecauseAHeldLoadStopsAtNineTenths)
{
    // The loading scene's own rule (>= 0.85) is tested with the screens.
    const struct
    {
        float progress;
        bool logo, fader;
    } cases[] = {
        {0.45f, false, false}, {0.85f, false, false}, {0.851f, true, false}, {0.899f, true, false}, {0.9f, true, true},
    };
    // The logo loader wants more than 0.85 and the fader at least 0.9. A held load never gets past
    // 0.9, so a higher threshold would wait for ever.
    for (const auto& c : cases)
    {
        EXPECT_EQ(fw::LogoLoader::ReadyToActivate(c.progress), c.logo) << c.progress;
        EXPECT_EQ(fw::ScreenFader::LoadReady(c.progress), c.fader) << c.progress;
    }
    auto load = eng::SceneManager::Get().LoadSceneAsync("Next");
    load->allowSceneActivation = false;
    Frames(20);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    load->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(Active(), "Next");
}

TEST_F(FlowTest, FadingToBlackStartsTheLoadOnlyOnceTheScreenIsBlack)
{
    for (const bool black : {true, false})
    {
        // Each case gets a fresh scene by calling the fixture's own SetUp and TearDown. They also
        // run around the whole test, so both must stand being repeated.
        SetUp();
        fw::ScreenFader* f = fw::ScreenFader::Find();
        f->Reset(black ? 1.0f : 0.0f);
        // The clear case starts out fading towards clear, so the direction of 1 checked below can
        // only come from LoadSceneAsync.
        f->BeginFade(black ? 1 : -1, 1);
        f->LoadSceneAsync("Next", 1.5f);
        EXPECT_EQ(f->direction(), 1);
        EXPECT_EQ(f->speedFactor(), 1.5f);
        Frames(1);
        if (black)
        {
            EXPECT_NE(f->pendingLoad(), nullptr) << "already black: the load starts in the first frame";
            EXPECT_TRUE(f->sceneWaitingForBlack().empty());
        }
        else
        {
            // 2.5 x 1.5 alpha per second: 0.999 takes 16 frames at 60 a second.
            int frames = 1;
            // The count starts at 1 for the frame already stepped above. Each frame adds 3.75 / 60
            // = 0.0625, so alpha is 0.9375 after 15 frames and 1 after 16, and the 17th sees it
            // and starts the load. The limit of 60 ends the loop if the load never starts.
            for (; !f->pendingLoad() && frames < 60; ++frames)
            {
                EXPECT_EQ(f->sceneWaitingForBlack(), "Next") << "waiting for black";
                Frames(1);
            }
            EXPECT_EQ(frames, 17) << "the frame after the alpha reached 0.999";
        }
        ASSERT_NE(f->pendingLoad(), nullptr) << black;
        EXPECT_FALSE(f->pendingLoad()->allowSceneActivation) << "held until the fader lets it in";
        // Stops on the very frame that makes Next active, so the alpha is read before the fade
        // back to clear can lower it.
        for (int i = 0; i < 10 && Active() != "Next"; ++i)
            Frames(1);
        EXPECT_EQ(Active(), "Next") << black;
        EXPECT_EQ(f->alpha(), 1) << "the switch happens under a black screen";
        EXPECT_EQ(fw::ScreenFader::Find(), f) << "the fader survives the change";
        TearDown();
    }
}

TEST_F(FlowTest, LoadingWhileClearFadesToBlackOnlyWhenTheLoadIsReady)
{
    fw::ScreenFader* f = fw::ScreenFader::Find();
    // The 0.4 s matches a fade to black at factor 1, which comes later, and not the fade to clear
    // begun here, which at factor 2 would take 0.2 s.
    EXPECT_FLOAT_EQ(f->LoadScene("Next", 2), 0.4f);
    EXPECT_EQ(f->direction(), -1);
    EXPECT_EQ(f->speedFactor(), 2);
    Frames(1);
    EXPECT_EQ(f->alpha(), 0) << "the screen stays clear while the scene loads";
    Frames(1);
    EXPECT_EQ(f->direction(), 1) << "ready at 0.9: fade to black";
    EXPECT_EQ(f->speedFactor(), 1);
    // 2.5 alpha per second: black after 0.4 s, then the new scene comes in.
    Frames(23);
    EXPECT_EQ(Active(), "T");
    Frames(3);
    EXPECT_EQ(Active(), "Next");
    EXPECT_EQ(f->alpha(), 1);

    // An empty name only forgets the pending load.
    f->LoadScene("Next", 2);
    EXPECT_NE(f->pendingLoad(), nullptr);
    EXPECT_EQ(f->LoadScene("", 2), 0);
    EXPECT_EQ(f->pendingLoad(), nullptr);
    // Sets a direction that LoadSceneAsync would turn to 1 if it took the empty name for a scene.
    f->BeginFade(-1, 1);
    f->LoadSceneAsync("", 1.5f);
    EXPECT_EQ(f->direction(), -1) << "an empty name changes nothing else";
    EXPECT_TRUE(f->sceneWaitingForBlack().empty());
}

// A rewarded-video side whose answers the test sets.
struct FakeVideos : fw::RewardedVideoHandler
{
    FakeVideos() { SetCurrent(this); }
    // The manager in the scene outlives this local object until TearDown, so the handler must take
    // itself out as the current one or a dangling pointer would stay behind.
    ~FakeVideos() override { SetCurrent(nullptr); }
    bool loaded = false;
    int shows = 0, requests = 0;
    // Starts as true so that the false expected later must come from a real call.
    bool lastRequestNew = true;
    bool IsRewardBasedVideoLoaded() const override { return loaded; }
    void ShowRewardBasedVideo(bool requestNew) override
    {
        ++shows;
        lastRequestNew = requestNew;
        // Without this mark ShowVideoAds takes the video as not shown and returns false.
        MarkVideoShown();
    }
    void RequestRewardedVideo() override { ++requests; }
};

// Notes each result and then passes it on, so the manager's own handling still runs.
struct RecordingManager : fw::GameManager
{
    std::vector<std::pair<int, bool>> rewards; // position, success
    void OnRewarded(bool success) override
    {
        // Read before the base call, while the round is still open; once the round is over the
        // position is -1.
        rewards.emplace_back(videoPosition(), success);
        fw::GameManager::OnRewarded(success);
    }
};

TEST_F(FlowTest, TheGameManagerAsksForAVideoAndHandsItsResultOutOnTheNextFrame)
{
    FakeVideos videos;
    auto* m = eng::GameObject::Create("GameManager")->AddComponent<RecordingManager>();
    EXPECT_EQ(fw::GameManager::Find(), m);

    EXPECT_FALSE(m->ShowVideoAds(1, 5)) << "no video loaded";
    EXPECT_FALSE(m->IsShowingAds());
    EXPECT_EQ(m->videoPosition(), -1);
    EXPECT_EQ(videos.shows, 0);

    const struct
    {
        bool rewarded; // the reward came before the close
        bool success;
    } rounds[] = {{true, true}, {false, false}};
    // Both rounds use the same manager and handler, so the second, which fails, also shows that
    // the reward of the first was not carried over.
    for (const auto& r : rounds)
    {
        videos.loaded = true;
        videos.requests = 0;
        m->rewards.clear();
        ASSERT_TRUE(m->ShowVideoAds(1, 5));
        EXPECT_TRUE(m->IsShowingAds());
        EXPECT_EQ(m->videoPosition(), 1);
        EXPECT_EQ(m->videoExtraData(), 5);
        EXPECT_FALSE(videos.lastRequestNew) << "the game shows the loaded video without asking for a new one";
        Frames(5);
        EXPECT_TRUE(m->rewards.empty()) << "still playing";
        if (r.rewarded)
            videos.OnVideoResult(true, false);
        Frames(2);
        EXPECT_TRUE(m->rewards.empty()) << "a reward before the close is not the end";
        // The close carries no reward itself. Success comes from the earlier reward call, so a
        // close without one gives false.
        videos.OnVideoResult(false, true); // closed, maybe from the advertising side's thread
        EXPECT_TRUE(m->rewards.empty()) << "nothing is handed out inside the callback";
        Frames(1);
        ASSERT_EQ(m->rewards.size(), 1u);
        EXPECT_EQ(m->rewards[0], std::make_pair(1, r.success));
        EXPECT_FALSE(m->IsShowingAds());
        EXPECT_EQ(m->videoPosition(), -1);
        EXPECT_EQ(m->videoExtraData(), -1);
        // The handler is cleared along with the manager, so an old result cannot end the next
        // video.
        EXPECT_EQ(videos.videoResult(), fw::VideoAdStatus::Invalid);
        EXPECT_FALSE(videos.videoShown());
        EXPECT_EQ(videos.requests, 1) << "the next video is asked for";
    }

    // A video that never reports its end keeps the manager waiting.
    m->rewards.clear();
    ASSERT_TRUE(m->ShowVideoAds(0, -1));
    // Ten seconds of frames: the manager has no time limit of that length.
    Frames(600);
    EXPECT_TRUE(m->IsShowingAds());
    EXPECT_TRUE(m->rewards.empty());
}

TEST(Helpers, Angles)
{
    const struct
    {
        float a, positive, negative;
    } folds[] = {{0, 0, 0},         {180, 180, 180}, {181, 181, -179}, {-1, 359, -1},
                 {-180, 180, -180}, {359, 359, -1},  {360, 360, 0}};
    // A full turn is added or taken off only outside the range: -1 becomes 359 and 181 becomes
    // -179. The ends stay as they are, so 360 is not folded to 0 as a positive angle, nor -180 to
    // 180 as a negative one.
    for (const auto& c : folds)
    {
        EXPECT_FLOAT_EQ(fw::Helpers::GetPositiveAngle(c.a), c.positive) << c.a;
        EXPECT_FLOAT_EQ(fw::Helpers::GetNegativeAngle(c.a), c.negative) << c.a;
    }
    const eng::Vector3 up{0, 1, 0}, right{1, 0, 0};
    const struct
    {
        eng::Vector3 from, to, forward;
        float degrees;
    } angles[] = {
        {{0, 0, 0}, {0, 5, 0}, up, 0},         {{0, 0, 0}, {3, 0, 0}, up, -90},
        {{0, 0, 0}, {-3, 0, 0}, up, 90},       {{0, 0, 0}, {0, -2, 0}, up, 180},
        {{1, 1, 0}, {2, 2, 0}, up, -45},       {{1, 1, 0}, {0, 2, 0}, up, 45},
        {{0, 0, 0}, {0, 1, 0}, right, 90},     {{0, 0, 0}, {0, -1, 0}, right, -90},
        {{2, 0, 0}, {2 + 1e-4f, 1, 0}, up, 0}, // a near-straight line stays a number
    };
    // The angle is that of the line between the points, counted from the forward direction and
    // positive anticlockwise: with up as forward, left is 90 and right is -90. Straight down gives
    // 180, not -180. In the last case the true angle is about -0.006 degrees, within the
    // tolerance; rounding there can push a cosine past 1, for which acos gives NaN.
    for (const auto& c : angles)
    {
        const float a = fw::Helpers::GetAngle(c.from, c.to, c.forward);
        EXPECT_FALSE(std::isnan(a));
        EXPECT_NEAR(a, c.degrees, 0.01f) << c.to.x << "," << c.to.y;
    }
}

// An empty component, so that a child can have the right name with or without the right type.
struct Tagged : eng::Component
{
};

TEST_F(FlowTest, ChildSearchGoesDepthFirstAndWantsTheNameAndTheComponent)
{
    // A search level by level would reach the second Item under Root first. Going depth first, it
    // passes the first Item, which lacks the component, and finds the one two levels below it.
    eng::GameObject* root = eng::GameObject::Create("Root");
    eng::GameObject* a = eng::GameObject::Create("Item", root->transform()); // the name, no component
    eng::GameObject* deep = eng::GameObject::Create("Holder", a->transform());
    eng::GameObject* deepItem = eng::GameObject::Create("Item", deep->transform());
    deepItem->AddComponent<Tagged>();
    eng::GameObject* later = eng::GameObject::Create("Item", root->transform());
    later->AddComponent<Tagged>();
    eng::GameObject::Create("Other", root->transform())->AddComponent<Tagged>();

    Tagged* t = fw::Helpers::FindChildRecursive<Tagged>(*root, "Item");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject(), deepItem) << "the first child's subtree is searched before the next child";
    EXPECT_EQ(fw::Helpers::FindChildRecursive<Tagged>(*root, "Missing"), nullptr);
    // This object matches by name and component but has no children, so nothing is found.
    EXPECT_EQ(fw::Helpers::FindChildRecursive<Tagged>(*deepItem, "Item"), nullptr)
        << "the object itself is not searched";
}

TEST_F(FlowTest, StoreLinksOpenOnlyWhenAsked)
{
    auto& app = eng::AppServices::Get();
    app.ClearOpenedURLs();
    eng::Settings::Get().SetString(fw::Helpers::kAppLinkKey, "https://store.example/tovara");
    eng::Settings::Get().SetString(fw::Helpers::kMoreGamesKey, "https://store.example/maker");
    // RateUs returns whether it opened the link; MoreGames takes no such switch and opens its link
    // at once.
    EXPECT_FALSE(fw::Helpers::RateUs(false));
    EXPECT_TRUE(app.OpenedURLs().empty());
    EXPECT_TRUE(fw::Helpers::RateUs(true));
    fw::Helpers::MoreGames();
    EXPECT_EQ(app.OpenedURLs(),
              (std::vector<std::string>{"https://store.example/tovara", "https://store.example/maker"}));
    // The settings and the list of opened links are shared by the whole program, so the test
    // clears what it put there.
    app.ClearOpenedURLs();
    eng::Settings::Get().DeleteKey(fw::Helpers::kAppLinkKey);
    eng::Settings::Get().DeleteKey(fw::Helpers::kMoreGamesKey);
}

TEST_F(FlowTest, ObjectsMarkedForTheOtherPlatformSwitchOff)
{
    using OS = fw::Platform::OS;
    // Invalid stands for no restriction. The test expects to run as Android, so only the object
    // marked for iOS goes off.
    for (const auto& [os, active] : {std::pair{OS::Invalid, true}, {OS::Android, true}, {OS::iOS, false}})
    {
        // Made inactive so that the platform is set before the object is first switched on.
        eng::GameObject* go = eng::GameObject::CreateInactive("Marked");
        go->AddComponent<fw::Platform>()->OnlyOn(os);
        go->SetActive(true);
        EXPECT_EQ(go->activeSelf(), active) << static_cast<int>(os);
    }
}

} // namespace
