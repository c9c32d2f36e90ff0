// The game manager while a rewarded video is on screen: the game's clock stands still and its
// sound is silent until the result is handed out, and a video that could not be shown holds
// nothing.
#include "framework/GameManager.h"
#include "framework/RewardedVideoHandler.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

#include "SceneFixture.h"

#include <vector>

using namespace eng;

namespace
{

// A rewarded-video side whose answers the test sets; `showFails` plays the network that has
// lost its video by the time it is asked to show it.
struct FakeVideos : fw::RewardedVideoHandler
{
    FakeVideos() { SetCurrent(this); }
    ~FakeVideos() override { SetCurrent(nullptr); }
    bool loaded = true, showFails = false;
    bool IsRewardBasedVideoLoaded() const override { return loaded; }
    void ShowRewardBasedVideo(bool) override
    {
        if (showFails)
            return;
        MarkVideoShown();
    }
    void RequestRewardedVideo() override {}
};

struct HoldTest : framework_test::SceneTest
{
    void SetUp() override
    {
        SceneTest::SetUp();
        Audio::Init(AudioOutputMode::Silent);
        Audio::SetPaused(false);
        Audio::SetHeld(false);
        auto* go = GameObject::Create("music");
        music = go->AddComponent<AudioSource>();
        music->SetClip(AudioClip::Create("tune", std::vector<int16_t>(44100 * 20, 100), 44100, 1));
        manager = GameObject::Create("GameManager")->AddComponent<fw::GameManager>();
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        Audio::SetPaused(false);
        Audio::SetHeld(false);
    }
    // Frames with the sound moving on as in the game.
    static void Run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
        {
            Frames(1);
            Audio::Update();
        }
    }

    FakeVideos videos;
    AudioSource* music = nullptr;
    fw::GameManager* manager = nullptr;
};

TEST_F(HoldTest, WhileAVideoShowsTheGamesClockAndSoundHoldAndTheSoundSwitchIsKept)
{
    for (bool soundOn : {true, false})
    {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        Audio::SetPaused(!soundOn);
        music->Stop();
        music->Play();
        Run(0.5f);
        const float tuneAt = music->time();

        ASSERT_TRUE(manager->ShowVideoAds(1, -1));
        const float gameAt = Time::time(), realAt = Time::unscaledTime();
        Run(30); // a long video
        EXPECT_FLOAT_EQ(Time::time(), gameAt) << "a timed object would run out behind the video";
        EXPECT_EQ(Time::deltaTime(), 0);
        EXPECT_GT(Time::unscaledTime(), realAt + 29);
        EXPECT_TRUE(Audio::silenced());
        EXPECT_FLOAT_EQ(music->time(), tuneAt);
        Audio::ClearPlayLog();
        music->PlayOneShot(music->clip());
        EXPECT_TRUE(Audio::PlayLog().empty()) << "nothing new sounds over the video";

        videos.OnVideoResult(false, true);
        Run(0.5f);
        EXPECT_FALSE(manager->IsShowingAds());
        EXPECT_GT(Time::time(), gameAt);
        EXPECT_EQ(Audio::paused(), !soundOn) << "the player's switch is as it was";
        EXPECT_EQ(Audio::silenced(), !soundOn);
        if (soundOn)
        {
            EXPECT_GT(music->time(), tuneAt);
        }
    }
}

TEST_F(HoldTest, AVideoThatCannotBeShownHoldsNothingAndAGoneManagerLetsGo)
{
    videos.showFails = true;
    EXPECT_FALSE(manager->ShowVideoAds(1, -1)) << "the network lost its video";
    EXPECT_FALSE(manager->IsShowingAds());
    EXPECT_EQ(manager->videoPosition(), -1);
    EXPECT_FALSE(Time::held());
    EXPECT_FALSE(Audio::held());

    videos.showFails = false;
    ASSERT_TRUE(manager->ShowVideoAds(1, -1));
    EXPECT_TRUE(Time::held());
    Destroy(manager->gameObject()); // its scene goes while the video plays
    Frames(1);
    EXPECT_FALSE(Time::held());
    EXPECT_FALSE(Audio::held());
}

} // namespace
