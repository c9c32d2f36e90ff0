/*
 * Checks when coroutines started on a component run, wait, resume and stop while the test steps
 * the engine by hand. The sequences in Runner write to the shared g_log around their waits, so a
 * test reads the order of events, and in places the frame number, from that list. StartCoroutine
 * runs a sequence up to its first wait before it returns; after that, each Frame() moves the
 * engine on by 0.1 s. Clock, scenes and hooks are global, so the fixture resets them before and
 * after each test.
 */
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace
{
std::vector<std::string> g_log;

struct Runner : Component
{
    Co Seq(float wait)
    {
        g_log.push_back("begin");
        co_await Seconds(wait);
        g_log.push_back("after-seconds@" + std::to_string(Time::frameCount()));
    }
    Co Frames()
    {
        // The entry is written before the wait, so the first one appears during StartCoroutine,
        // and one more resume is needed after the third for the sequence to end.
        for (int i = 0; i < 3; ++i)
        {
            g_log.push_back("f" + std::to_string(Time::frameCount()));
            co_await NextFrame();
        }
    }
    Co Inner()
    {
        g_log.push_back("inner");
        co_await NextFrame();
        g_log.push_back("inner-done");
    }
    Co Outer()
    {
        co_await Inner();
        g_log.push_back("outer-done");
    }
    Co EndOfFrameSeq()
    {
        co_await EndOfFrame();
        g_log.push_back("eof");
    }
    Co UntilSeq(bool* flag)
    {
        // The condition reads the flag through the pointer each time it is checked, so the bool
        // must outlive the sequence.
        co_await Until([flag] { return *flag; });
        g_log.push_back("until");
    }
};

struct CoroutineTest : ::testing::Test
{
    Runner* runner = nullptr;
    void SetUp() override
    {
        g_log.clear();
        // Puts the frame count back to 0, which the expected "f0" and "@13" entries rely on.
        Time::Reset();
        SceneManager::Get().Reset();
        SceneManager::Get().Register("T", [](Scene&) {});
        SceneManager::Get().LoadSceneNow("T");
        Engine::Get().hooks() = {};
        runner = GameObject::Create("runner")->AddComponent<Runner>();
    }
    void TearDown() override
    {
        Time::Reset();
        SceneManager::Get().Reset();
        // Removes the render hook a test may have set, so that it does not run in later tests.
        Engine::Get().hooks() = {};
    }
    static void Frame() { Engine::Get().Step(0.1f); }
};
} // namespace

TEST_F(CoroutineTest, RunsAtOnceUntilItsFirstWaitThenOncePerFrame)
{
    runner->StartCoroutine(runner->Frames());
    EXPECT_EQ(g_log, (std::vector<std::string>{"f0"}));
    Frame();
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"f0", "f1", "f2"}));
}

TEST_F(CoroutineTest, SecondsWaitInScaledTimeAndFreezeAtTimeScaleZero)
{
    runner->StartCoroutine(runner->Seq(0.25f));
    Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i)
        Frame();
    // Ten frames at time scale 0 add nothing to the wait, so only "begin" is there.
    EXPECT_EQ(g_log.size(), 1u);
    Time::SetTimeScale(1);
    Frame(); // 0.1
    Frame(); // 0.2
    EXPECT_EQ(g_log.size(), 1u);
    Frame(); // 0.3
    ASSERT_EQ(g_log.size(), 2u);
    // Frozen frames still count as frames: 10 + 3 = 13. The wait of 0.25 s lies between two steps,
    // 0.2 and 0.3, so rounding in the sums cannot move the result to another frame.
    EXPECT_EQ(g_log[1], "after-seconds@13");
}

TEST_F(CoroutineTest, NestedSequenceResumesItsCaller)
{
    runner->StartCoroutine(runner->Outer());
    Frame();
    // The end of Inner and the rest of Outer fall in the same frame; returning to the caller costs
    // no extra one.
    EXPECT_EQ(g_log, (std::vector<std::string>{"inner", "inner-done", "outer-done"}));
}

TEST_F(CoroutineTest, EndOfFrameWaitsRunAfterRendering)
{
    std::vector<std::string>* log = &g_log;
    Engine::Get().hooks().render = [log] { log->push_back("render"); };
    runner->StartCoroutine(runner->EndOfFrameSeq());
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"render", "eof"}));
}

TEST_F(CoroutineTest, UntilWaitsForItsCondition)
{
    bool flag = false;
    runner->StartCoroutine(runner->UntilSeq(&flag));
    Frame();
    EXPECT_TRUE(g_log.empty());
    flag = true;
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"until"}));
}

TEST_F(CoroutineTest, StopByHandleAndWithItsObject)
{
    CoroutineHandle h = runner->StartCoroutine(runner->Frames());
    runner->StopCoroutine(h);
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"f0"}));

    g_log.clear();
    runner->StartCoroutine(runner->Frames());
    runner->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(g_log.size(), 1u);
    // The sequence is dropped when its object goes inactive, not just held back until it is active
    // again.
    EXPECT_EQ(CoroutineScheduler::Get().RunningCount(), 0u);

    // Disabling the component alone does not stop its sequences.
    runner->gameObject()->SetActive(true);
    g_log.clear();
    runner->StartCoroutine(runner->Frames());
    runner->SetEnabled(false);
    Frame();
    // One entry from the start and one from the frame run with the component disabled.
    EXPECT_EQ(g_log.size(), 2u);

    // A destroyed owner never resumes.
    runner->StopAllCoroutines();
    g_log.clear();
    runner->StartCoroutine(runner->Frames());
    Destroy(runner->gameObject());
    Frame();
    // A sequence still alive would add a third entry in this frame.
    Frame();
    EXPECT_EQ(g_log.size(), 2u); // "f.." at start plus the frame in which it was destroyed
}
