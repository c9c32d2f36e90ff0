/*
 * Checks the order in which the engine calls component callbacks, and what happens to objects on
 * destruction, scene loads and a move to the background. Probe writes its tag and the callback's
 * name to the shared g_events, so a test compares whole sequences of calls. Waking and enabling
 * happen inside the call that causes them, while Start and the updates wait for Frame(), a step of
 * 1/60 s. The fixture clears the engine hooks in SetUp only, so a test that installs one must
 * remove it before it returns.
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
std::vector<std::string> g_events;

// The tag tells several probes apart in the one shared list.
struct Probe : Component
{
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { g_events.push_back(tag + ".Awake"); }
    void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
    void Start() override { g_events.push_back(tag + ".Start"); }
    void Update() override { g_events.push_back(tag + ".Update"); }
    void LateUpdate() override { g_events.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override { g_events.push_back(tag + (paused ? ".Pause" : ".Resume")); }
};

struct LifecycleTest : ::testing::Test
{
    void SetUp() override
    {
        g_events.clear();
        SceneManager::Get().Reset();
        SceneManager::Get().Register("T", [](Scene&) {});
        SceneManager::Get().LoadSceneNow("T");
        Engine::Get().hooks() = {};
    }
    void TearDown() override { SceneManager::Get().Reset(); }
    static void Frame() { Engine::Get().Step(1.0f / 60); }
};
} // namespace

TEST_F(LifecycleTest, StepsRunInOrderAndStartPrecedesFirstUpdate)
{
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Probe>("a");
    // Both calls come from within AddComponent, before any frame has run.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Frame();
    Frame();
    // Start comes once, in the first frame and ahead of the first Update; the second frame brings
    // only the two updates.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                                  "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnlyWhenActivated)
{
    GameObject* parent = GameObject::CreateInactive("parent");
    // The child is not switched off itself. Its inactive parent alone is enough to hold back even
    // Awake.
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<Probe>("c");
    Frame();
    EXPECT_TRUE(g_events.empty());

    parent->SetActive(true);
    // Activating the parent wakes the child's components at once, without waiting for a frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_events.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake runs once only; enabling again calls OnEnable again.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButKeepsItsObjectActive)
{
    GameObject* go = GameObject::Create("go");
    Probe* p = go->AddComponent<Probe>("a");
    // Gets Start and the first updates out of the way, so that the list below shows only the
    // effect of disabling.
    Frame();
    g_events.clear();
    p->SetEnabled(false);
    Frame();
    // The one entry comes from SetEnabled itself; the frame after it adds no updates.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.OnDisable"}));
    EXPECT_TRUE(go->activeInHierarchy());
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndHandlesGoNull)
{
    // Destroys its victim in the middle of a frame and then reads the victim's name, to show that
    // the object lives on until the frame ends. The victim must be set before the first frame, as
    // Update uses it unchecked.
    struct Killer : Component
    {
        GameObject* victim = nullptr;
        void Update() override
        {
            Destroy(victim);
            stillThere = victim->name() == "victim"; // usable until the frame ends
        }
        bool stillThere = false;
    };
    GameObject* victim = GameObject::Create("victim");
    GameObject* child = GameObject::Create("child", victim->transform());
    // The probe sits on the child, so its events and handle show that destroying an object takes
    // its descendants along.
    Probe* probe = child->AddComponent<Probe>("c");
    Ref<GameObject> ref(victim);
    Ref<Probe> probeRef(probe);
    Killer* k = GameObject::Create("killer")->AddComponent<Killer>();
    k->victim = victim;

    Frame();
    EXPECT_TRUE(k->stillThere);
    // Both handles turn null by themselves; nobody had to clear them. The raw victim and probe
    // pointers must not be used from here on.
    EXPECT_FALSE(ref);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_EQ(g_events.back(), "c.OnDestroy");
    EXPECT_EQ(SceneManager::Get().activeScene()->Find("child"), nullptr);

    // A slot reused by a new object does not revive an old handle.
    GameObject* fresh = GameObject::Create("fresh");
    EXPECT_FALSE(ref);
    // A handle made from the new object does find it, so the old one fails because of what it
    // refers to and not because lookup is broken.
    EXPECT_EQ(Ref<GameObject>(fresh).Get(), fresh);
}

TEST_F(LifecycleTest, ComponentSearchSkipsInactiveUnlessAsked)
{
    GameObject* root = GameObject::Create("root");
    GameObject* off = GameObject::CreateInactive("off", root->transform());
    Probe* hidden = off->AddComponent<Probe>("h");
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), hidden);
    // The search upwards begins at the object itself, so it finds the Transform of "off" and not
    // that of its parent, even though "off" is inactive.
    EXPECT_EQ(off->GetComponentInParent<Transform>(), off->transform());
}

TEST_F(LifecycleTest, SingleLoadReplacesObjectsButKeepsTheKeptOnes)
{
    // The function given to Register fills the scene when it is loaded, which is why
    // "made-by-next" can be found after the switch.
    SceneManager::Get().Register("Next", [](Scene&) { GameObject::Create("made-by-next"); });
    GameObject* kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);
    Ref<GameObject> gone(GameObject::Create("gone"));

    auto op = SceneManager::Get().LoadSceneAsync("Next");
    // Holds the load just before the switch: progress stays at 0.9 and the old scene's objects
    // live on, however many frames pass.
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FALSE(op->isDone());
    EXPECT_NEAR(op->progress(), 0.9f, 1e-6);
    EXPECT_TRUE(gone);
    op->allowSceneActivation = true;
    // Once allowed, a single frame does the whole switch: the old objects go, the new scene
    // becomes active and the operation is done.
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(gone);
    EXPECT_EQ(SceneManager::Get().activeScene()->name(), "Next");
    EXPECT_NE(SceneManager::Get().activeScene()->Find("made-by-next"), nullptr);
    // The kept object does not move into the new scene; it belongs to a separate one that a load
    // leaves alone.
    EXPECT_EQ(kept->scene(), &SceneManager::Get().keepAliveScene());
    // An unregistered name is reported through the return value.
    EXPECT_FALSE(SceneManager::Get().LoadScene("NoSuchScene"));
}

// Going to the background and back reaches every enabled component on an active object once per
// change, before the hook that stops the sound; repeating a state says nothing.
TEST_F(LifecycleTest, ApplicationPauseReachesEnabledComponentsOncePerChange)
{
    std::vector<bool> hook;
    Engine::Get().hooks().applicationPause = [&](bool p)
    {
        hook.push_back(p);
        g_events.push_back("hook");
    };
    GameObject* on = GameObject::Create("on");
    on->AddComponent<Probe>("a");
    // This probe is disabled and the next one sits on an inactive object. Neither may appear in
    // the list of pause events.
    on->AddComponent<Probe>("off")->SetEnabled(false);
    GameObject::CreateInactive("hidden")->AddComponent<Probe>("h");
    // Lets Start and the updates happen now, so that only pause events follow the clear.
    Frame();
    g_events.clear();

    Engine::Get().SetApplicationPaused(true);
    Engine::Get().SetApplicationPaused(true);
    EXPECT_TRUE(Engine::Get().applicationPaused());
    Engine::Get().SetApplicationPaused(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Pause", "hook", "a.Resume", "hook"}));
    EXPECT_EQ(hook, (std::vector<bool>{true, false}));
    // The hook refers to the local vector, and TearDown does not clear hooks, so it has to go
    // before this function returns.
    Engine::Get().hooks() = {};
}
