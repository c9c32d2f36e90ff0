// Pop-in scalers: zero on showing, the wobble curve on the right clock after the delay, the
// sound and effect once per showing, and game time against real time.
#include "framework/CombineEffect.h"
#include "framework/Math.h"
#include "framework/ScaleOnEnable.h"
#include "framework/ScaleOnEnableUnscaled.h"
#include "framework/SoundPlayer.h"
#include "framework/SoundSwitches.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"

#include "SceneFixture.h"

#include <algorithm>

using namespace eng;
using fw::ScaleOnEnable;
using fw::ScaleOnEnableUnscaled;

namespace
{

// Frame times and delays that are exact in binary, so the timer lands on known values.
constexpr float kDt = 1.0f / 16;
constexpr float kDelay = 2 * kDt;
const Vector3 kOrg{2, 2, 1};

float PopCurve(float t) { return fw::Math::ScaleHandler2(true, 1, t, 0.4f); }

struct PopTest : framework_test::SceneTest
{
    template <class T> T* MakePopper(const char* name = "star")
    {
        GameObject* go = GameObject::CreateInactive(name);
        go->transform()->SetLocalScale(kOrg);
        T* p = go->AddComponent<T>();
        p->SetDelay(kDelay);
        return p;
    }
    static float ScaleX(Component* c) { return c->transform()->localScale().x; }
};

} // namespace

TEST_F(PopTest, FollowsTheCurveFromTheEndOfTheDelayOnBothClocks)
{
    auto* scaled = MakePopper<ScaleOnEnable>("scaled");
    auto* real = MakePopper<ScaleOnEnableUnscaled>("real");
    scaled->gameObject()->SetActive(true);
    real->gameObject()->SetActive(true);
    EXPECT_EQ(scaled->transform()->localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(real->transform()->localScale(), Vector3(0, 0, 0));

    // The scale of frame n shows the timer as it stood before that frame's step.
    struct Step
    {
        int frame;
        float t;
    };
    const Step steps[] = {{1, -2 * kDt}, {2, -kDt}, {3, 0}, {4, kDt}, {6, 3 * kDt}, {7, 4 * kDt}, {12, 9 * kDt}};
    int done = 0;
    for (const Step& s : steps)
    {
        Frames(s.frame - done, kDt);
        done = s.frame;
        EXPECT_FLOAT_EQ(ScaleX(scaled), kOrg.x * PopCurve(s.t)) << "frame " << s.frame;
        EXPECT_FLOAT_EQ(ScaleX(real), kOrg.x * PopCurve(s.t)) << "frame " << s.frame;
        if (s.t == 0)
        {
            EXPECT_NEAR(ScaleX(scaled), kOrg.x * 0.717f, 1e-3f) << "appears at about 0.717 of its size";
        }
    }
    EXPECT_EQ(scaled->transform()->localScale(), kOrg) << "settled from a third of a second on";
}

TEST_F(PopTest, StoppedGameTimeFreezesTheScaledPopperOnly)
{
    auto* scaled = MakePopper<ScaleOnEnable>("scaled");
    auto* real = MakePopper<ScaleOnEnableUnscaled>("real");
    Time::SetTimeScale(0);
    scaled->gameObject()->SetActive(true);
    real->gameObject()->SetActive(true);
    Frames(20, kDt);
    EXPECT_FLOAT_EQ(ScaleX(scaled), 0) << "still waiting out its delay";
    EXPECT_FLOAT_EQ(ScaleX(real), kOrg.x);

    // At half speed the scaled timer runs half as fast as the frames.
    Time::SetTimeScale(0.5f);
    auto* slow = MakePopper<ScaleOnEnable>("slow");
    slow->gameObject()->SetActive(true);
    Frames(6, kDt); // timer before the sixth step: -2 dt + 5 dt / 2
    EXPECT_FLOAT_EQ(ScaleX(slow), kOrg.x * PopCurve(0.5f * kDt));
}

TEST_F(PopTest, SoundAndEffectFireOnceAsTheObjectAppearsEachTimeItIsShown)
{
    Audio::Init(AudioOutputMode::Silent);
    Audio::SetPaused(false);
    fw::SoundSwitches::SetSoundOn(true);
    GameObject* player = GameObject::Create("sound");
    player->AddComponent<AudioSource>();
    auto* audio = player->AddComponent<fw::SoundPlayer>();
    fw::SoundDesc pop;
    pop.name = "StarPop";
    pop.clip = AudioClip::Create("pop", std::vector<int16_t>(100, 100), 1000, 1);
    audio->sounds = {pop};

    GameObject* fxObj = GameObject::CreateInactive("fx");
    ParticleSystem* ps = fxObj->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    auto* fx = fxObj->AddComponent<fw::CombineEffect>();
    fx->OnValidate();

    auto* star = MakePopper<ScaleOnEnable>();
    star->SetSound("StarPop");
    star->SetEffect(fx);
    Frames(1, kDt); // the sound player takes its sources
    Audio::ClearPlayLog();

    auto pops = []
    {
        const auto& log = Audio::PlayLog();
        return std::count_if(log.begin(), log.end(), [](const PlayRecord& r) { return r.clipName == "pop"; });
    };
    star->gameObject()->SetActive(true);
    Frames(2, kDt);
    EXPECT_EQ(pops(), 0);
    EXPECT_FALSE(fx->IsPlaying());
    Frames(1, kDt);
    EXPECT_EQ(pops(), 1);
    EXPECT_TRUE(fx->IsPlaying());
    Frames(10, kDt);
    EXPECT_EQ(pops(), 1);

    // Shown again: zero size, and one more pop after the delay.
    star->gameObject()->SetActive(false);
    star->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(ScaleX(star), 0);
    Frames(3, kDt);
    EXPECT_EQ(pops(), 2);

    // The real-time popper plays its effect but never a sound.
    fx->ResetMe();
    auto* quiet = MakePopper<ScaleOnEnableUnscaled>("quiet");
    quiet->SetEffect(fx);
    quiet->gameObject()->SetActive(true);
    Frames(3, kDt);
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_EQ(pops(), 2);
}
