// The particle group: playing and stopping every emitter as one, hiding itself once they run
// out, following a target; and the particle budget trimmer.
#include "framework/CombineEffect.h"
#include "framework/ParticleBudget.h"
#include "platform/render/ParticleSystem.h"

#include "SceneFixture.h"

using namespace eng;
using fw::CombineEffect;

namespace
{

// One burst of three particles at the start, a quarter second of emission, particles that
// live one second and stand still.
ParticleSystem* AddEmitter(GameObject* go)
{
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 0.25f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 3}};
    ps->startLifetime = 1;
    ps->startSpeed = 0;
    return ps;
}

struct CombineEffectTest : framework_test::SceneTest
{
    // An inactive effect with an emitter on its root and one on a child, validated the way
    // content builds it.
    CombineEffect* fx = nullptr;
    ParticleSystem* a = nullptr;
    ParticleSystem* b = nullptr;

    void SetUp() override
    {
        SceneTest::SetUp();
        GameObject* root = GameObject::CreateInactive("fx");
        a = AddEmitter(root);
        b = AddEmitter(GameObject::Create("sparks", root->transform()));
        fx = root->AddComponent<CombineEffect>();
        ASSERT_TRUE(fx->OnValidate());
        ASSERT_EQ(fx->EmitterCount(), 2u);
    }
};

} // namespace

TEST_F(CombineEffectTest, PlayStartsEveryEmitterAndTheGroupHidesAfterTheyRunOut)
{
    fx->Play();
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    EXPECT_TRUE(fx->IsPlaying());
    Frames(1);
    EXPECT_EQ(a->particleCount(), 3);
    EXPECT_EQ(b->particleCount(), 3);

    // Emission is over, particles live on: a second Play must not restart the emitters.
    Frames(30);
    ASSERT_FALSE(a->isEmitting());
    fx->Play();
    Frames(1);
    EXPECT_EQ(a->particleCount(), 3);
    EXPECT_EQ(b->particleCount(), 3);

    // Stopping lets the particles run out; the frame after the last one dies the group hides.
    fx->Stop();
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->IsAnyParticlePlaying());
    Frames(40);
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    EXPECT_FALSE(fx->IsAnyParticlePlaying());

    // Played again from hidden, the bursts fire again.
    fx->Play();
    Frames(1);
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    EXPECT_EQ(a->particleCount(), 3);
}

TEST_F(CombineEffectTest, StopActsOnlyWhilePlayingUnlessReset)
{
    a->Play();
    b->Play();
    fx->Stop(false);
    EXPECT_TRUE(a->isEmitting()) << "a stopped group leaves its emitters alone";
    fx->Stop(true);
    EXPECT_FALSE(a->isEmitting());
    EXPECT_FALSE(b->isEmitting());
}

TEST_F(CombineEffectTest, ResetMeDropsParticlesAndTheNextPlayStartsAfresh)
{
    fx->Play();
    Frames(2);
    fx->ResetMe();
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    EXPECT_EQ(a->particleCount(), 0);
    EXPECT_EQ(b->particleCount(), 0);
    EXPECT_FALSE(a->isEmitting());

    fx->Play();
    Frames(1);
    EXPECT_EQ(a->particleCount(), 3);
}

TEST_F(CombineEffectTest, FollowsItsTargetWithTheOffsetUntilTheTargetIsGone)
{
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({1, 2, 0});
    fx->Play({0.5f, -1, 0}, target->transform());
    EXPECT_EQ(fx->transform()->position(), Vector3(1.5f, 1, 0));

    target->transform()->SetPosition({3, 3, 0});
    Frames(1);
    EXPECT_EQ(fx->transform()->position(), Vector3(3.5f, 2, 0));

    Destroy(target);
    Frames(2);
    EXPECT_EQ(fx->transform()->position(), Vector3(3.5f, 2, 0));

    // Without a target the position is the given point, and nothing is followed.
    fx->ResetMe();
    GameObject* other = GameObject::Create("other");
    fx->Play({-4, 5, 0});
    EXPECT_EQ(fx->transform()->position(), Vector3(-4, 5, 0));
    other->transform()->SetPosition({9, 9, 0});
    Frames(1);
    EXPECT_EQ(fx->transform()->position(), Vector3(-4, 5, 0));
}

TEST_F(CombineEffectTest, AGroupThatNothingPlaysHidesOnItsFirstFrame)
{
    GameObject* idle = GameObject::Create("idle");
    AddEmitter(idle);
    auto* group = idle->AddComponent<CombineEffect>(); // not validated: finds its emitter on waking
    EXPECT_EQ(group->EmitterCount(), 1u);
    Frames(1);
    EXPECT_FALSE(idle->activeSelf());

    // A group without emitters plays nothing and hides again.
    GameObject* empty = GameObject::Create("empty");
    auto* none = empty->AddComponent<CombineEffect>();
    none->Play();
    EXPECT_FALSE(none->IsAnyParticlePlaying());
    Frames(1);
    EXPECT_FALSE(empty->activeSelf());
}

TEST_F(CombineEffectTest, BudgetTrimmerCutsEachEmitterOnceWhenItWakes)
{
    GameObject* root = GameObject::CreateInactive("budget");
    ParticleSystem* top = AddEmitter(root);
    top->maxParticles = 1000;
    GameObject* child = GameObject::Create("child", root->transform());
    ParticleSystem* mid = AddEmitter(child);
    mid->maxParticles = 20;
    // A nested effect with its own trimmer, still hidden when the outer one wakes.
    GameObject* nested = GameObject::CreateInactive("nested", child->transform());
    ParticleSystem* inner = AddEmitter(nested);
    inner->maxParticles = 100;
    nested->AddComponent<fw::ParticleBudget>();
    root->AddComponent<fw::ParticleBudget>();

    EXPECT_EQ(top->maxParticles, 1000) << "nothing is cut before the object wakes";
    root->SetActive(true);
    EXPECT_EQ(top->maxParticles, 850);
    EXPECT_EQ(mid->maxParticles, 17);
    EXPECT_EQ(inner->maxParticles, 100);

    nested->SetActive(true);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(top->maxParticles, 850);
    EXPECT_EQ(mid->maxParticles, 17);
    EXPECT_EQ(inner->maxParticles, 85);
}
