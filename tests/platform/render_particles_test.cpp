/*
 * Runs particle systems in the headless scene and checks how many particles are alive, what state
 * the system reports, where the particles are and how they look when drawn. Time moves in two
 * ways: Simulate advances one system by a number of seconds, while Frames steps the whole engine
 * at 60 frames a second. MakeSystem returns a system that emits nothing by itself, so each count
 * comes from the bursts, rate or Emit call that a test adds.
 */
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"

#include "render_fixture.h"

using namespace render_test;

namespace
{

struct ParticleTest : HeadlessScene
{
    ParticleSystem* MakeSystem(const char* name = "fx")
    {
        GameObject* go = GameObject::Create(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        ps->looping = false;
        ps->duration = 1;
        // Longer than the time any test here runs with this value, so unless a test shortens it
        // the particle count equals the number emitted.
        ps->startLifetime = 10;
        ps->startSpeed = 0;
        return ps;
    }
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Engine::Get().Step(1.0f / 60);
    }
};

} // namespace

TEST_F(ParticleTest, BurstsFireAtTheirTimesAndAgainEachLoop)
{
    ParticleSystem* ps = MakeSystem();
    // The second burst releases 2 particles three times, at 0.5, 0.6 and 0.7 s. By 0.75 s the
    // total is 7 + 3 * 2 = 13.
    ps->bursts = {{0, 7}, {0.5f, 2, 3, 0.1f}};
    ps->Simulate(0.05f);
    EXPECT_EQ(ps->particleCount(), 7);
    ps->Simulate(0.7f, false);
    EXPECT_EQ(ps->particleCount(), 13);
    ps->Simulate(3, false); // not looping: nothing more
    EXPECT_EQ(ps->particleCount(), 13);

    ParticleSystem* loop = MakeSystem("loop");
    loop->looping = true;
    loop->bursts = {{0, 5}};
    loop->Simulate(2.5f);
    // With a duration of 1 s, cycles start at 0, 1 and 2 s, giving 3 * 5 = 15.
    EXPECT_EQ(loop->particleCount(), 15);
    // A burst at the very end of the cycle fires once, before the cycle restarts.
    ParticleSystem* end = MakeSystem("end");
    end->bursts = {{1, 4}};
    end->Simulate(1.5f);
    EXPECT_EQ(end->particleCount(), 4);
}

TEST_F(ParticleTest, RateEmitsOverTimeUpToTheParticleLimit)
{
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 30;
    ps->Play();
    Frames(30);
    // Half a second at 30 a second gives 15, with one particle of slack for rounding in the summed
    // frame times.
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    ps->maxParticles = 20;
    Frames(60);
    // Emission for the full 1 s duration would give 30 particles, so it is the limit that holds
    // the count at 20.
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleTest, PlayingEndsWhenTheLastParticleDiesAndStopLetsThemRunOut)
{
    ParticleSystem* ps = MakeSystem();
    ps->startLifetime = 0.5f;
    ps->duration = 0.2f;
    ps->bursts = {{0, 3}};
    ps->Play();
    Frames(2);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 3);
    // 42 frames in all are 0.7 s, past both the 0.2 s duration and the 0.5 s lifetime.
    Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());

    // Stop keeps what is out until it dies; Stop(true) and Clear remove it at once.
    ps->looping = true;
    // Playing a stopped system starts its cycle again: the burst at time 0 fires once more and
    // gives the 3 particles checked below.
    ps->Play();
    Frames(2);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 3);
    // 40 frames are 0.67 s, long enough for the last particles to die. Had it still been emitting,
    // the 0.2 s loop would have kept adding new ones.
    Frames(40);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    Frames(2);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    Frames(2);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    // Clear removes particles but leaves the system emitting, unlike Stop(true).
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhereTheyWereEmitted)
{
    ParticleSystem* local = MakeSystem("local");
    ParticleSystem* world = MakeSystem("world");
    world->simulationSpace = SimulationSpace::World;
    for (ParticleSystem* ps : {local, world})
    {
        ps->shape = ParticleShape::Point;
        ps->startSize = 0.2f;
        ps->transform()->SetPosition({1, 0, 0});
        ps->Emit(1);
        // The emitter moves after its particle is out. A local particle moves along to x = 4,
        // while a world one stays at x = 1.
        ps->transform()->SetPosition({4, 0, 0});
    }
    EXPECT_NEAR(local->bounds().center.x, 4, 1e-4f);
    EXPECT_NEAR(world->bounds().center.x, 1, 1e-4f);
}

TEST_F(ParticleTest, GravityAndUnscaledTime)
{
    ParticleSystem* scaled = MakeSystem("scaled");
    ParticleSystem* unscaled = MakeSystem("unscaled");
    unscaled->useUnscaledTime = true;
    for (ParticleSystem* ps : {scaled, unscaled})
    {
        ps->shape = ParticleShape::Point;
        ps->gravityModifier = 1;
        ps->Play();
        ps->Emit(1);
    }
    Time::SetTimeScale(0);
    Frames(60);
    // The time scale is shared by the whole program and TearDown does not reset it, so it is put
    // back here for later tests.
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(scaled->particles()[0].velocity.y, 0.0f);
    EXPECT_NEAR(unscaled->particles()[0].velocity.y, -9.81f, 0.01f);
    // Falling for 1 s covers 4.905 units. Adding up 60 steps can differ from that by about 9.81 /
    // 120 = 0.08, hence the wide tolerance.
    EXPECT_NEAR(unscaled->particles()[0].position.y, -0.5f * 9.81f, 0.1f);
}

TEST(ParticleCurves, GradientAndCurveInterpolateAndClampToTheirEnds)
{
    Gradient g{{{0, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1, {0, 0, 1, 0}}}};
    EXPECT_EQ(g.Evaluate(-1), (Color{1, 0, 0, 1}));
    // 0.25 is halfway between the keys at 0 and 0.5, so red and green are both half.
    EXPECT_EQ(g.Evaluate(0.25f), (Color{0.5f, 0.5f, 0, 1}));
    EXPECT_EQ(g.Evaluate(2), (Color{0, 0, 1, 0}));
    EXPECT_EQ(Gradient{}.Evaluate(0.3f), Color::White());
    Curve c{{{0.2f, 1}, {1, 0}}};
    EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
    // 0.6 is halfway between the keys at 0.2 and 1, so the value is halfway from 1 to 0.
    EXPECT_FLOAT_EQ(c.Evaluate(0.6f), 0.5f);
    EXPECT_FLOAT_EQ(Curve{}.Evaluate(0.6f), 1);
}

TEST_F(ParticleTest, ParticlesDrawAdditivelyWithTheSoftDot)
{
    camera->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
    ParticleSystem* ps = MakeSystem();
    ps->shape = ParticleShape::Point;
    ps->startSize = 2;
    ps->startColor = {1, 0, 0, 1};
    ps->blendMode = BlendMode::Additive;
    ps->Play();
    ps->Emit(1);
    Image img = RenderAndRead();
    // One unit is 96 pixels here, so a dot of size 2 has a radius of 96 and the rim sample at 90
    // is just inside it.
    auto centre = PixelAt(img, 270, 480), rim = PixelAt(img, 270 + 90, 480);
    EXPECT_GT(centre[0], 240);
    // The background's 0.2 is 51 as a byte. Normal blending would have pulled green down towards
    // 0.
    EXPECT_NEAR(centre[1], 51, 2); // green and blue untouched by a red additive dot
    EXPECT_LT(rim[0], centre[0]);  // soft edge
}
