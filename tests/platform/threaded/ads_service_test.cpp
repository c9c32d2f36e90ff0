// The desktop advertising stand-in on its own: each behaviour's events in order, sent from the
// service's worker thread, on the service's frame clock; the viewer's close; the application's
// pause; and the requests it refuses.
#include "platform/ads/DesktopAdService.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{

// One frame at 60 a second. Run turns seconds into pumps with it, so the 0.5 s load time set in
// SetUp is 30 frames.
constexpr float kDt = 1.0f / 60;

// The events a listener heard, in order, and whether any came on the test's own thread.
struct Heard
{
    // Guards the two members below, because Add is called by the service's worker while the test
    // thread reads through Take and Run.
    std::mutex mutex;
    std::vector<std::string> events;
    bool onMainThread = false;
    // Filled in when the fixture is built, which happens on the thread that runs the test, so Add
    // can compare the caller with it.
    std::thread::id main = std::this_thread::get_id();

    void Add(std::string e)
    {
        std::lock_guard lock(mutex);
        onMainThread |= std::this_thread::get_id() == main;
        events.push_back(std::move(e));
    }
    std::vector<std::string> Take()
    {
        std::lock_guard lock(mutex);
        // The exchange leaves the list empty, so each Take returns just what came since the one
        // before. Tests rely on this to check the load and the show separately.
        return std::exchange(events, {});
    }
};

class AdServiceTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs this writable string and not
        // a literal. The result is the folder TearDown deletes.
        std::string templ = (std::filesystem::temp_directory_path() / "tovara-ads-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        m_dir = templ;
        eng::SetDataDir(m_dir);
        // Takes the folder from DataDir(), so the data directory has to be set first.
        eng::Settings::Get().SetFolder(eng::DataDir());
        eng::Settings::Get().ClearOverrides();
        eng::SetLogEcho(false);
        // Short times keep the frame counts small: the load takes 30 frames and the video 120.
        // Settings is shared by the whole process, which is why TearDown clears the overrides
        // again.
        Set("ads_load_seconds", "0.5");
        Set("ads_video_seconds", "2");
        ads.SetCreative({.pictures = {"levels/textures/apple.png", "levels/textures/bee.png"}});
        ads.Initialize("test-app");
        ads.SetEvents({
            .loaded = [this] { heard.Add("loaded"); },
            .failedToLoad = [this](const std::string& m) { heard.Add("failed: " + m); },
            .opened = [this] { heard.Add("opened"); },
            .started = [this] { heard.Add("started"); },
            .rewarded = [this](const std::string& type, double amount)
            { heard.Add("rewarded " + type + " " + std::to_string(static_cast<int>(amount))); },
            .closed = [this] { heard.Add("closed"); },
            .leftApplication = [this] { heard.Add("left"); },
        });
    }
    void TearDown() override
    {
        // Comes first because the listeners capture this fixture. heard is declared after ads and
        // so is destroyed before it, and Reset makes the service let go of the listeners while
        // heard still exists.
        ads.Reset();
        eng::Settings::Get().ClearOverrides();
        eng::SetLogEcho(true);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    static void Set(const char* key, const char* value) { eng::Settings::Get().SetOverride(key, value); }
    // Frames of the service's clock; returns the frames run until the first event, or -1.
    int Run(float seconds)
    {
        // Stays -1 when the list is empty after each pump. Events left over from before would make
        // it 1, so tests that use the result call Take first or start with an empty list.
        int first = -1;
        // Adding 0.5 rounds to the nearest frame. Without it, 0.25 s could come out a hair under
        // 15 frames and be cut to 14.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i)
        {
            // The exact counts the tests expect, such as 30, need the worker's event to be in the
            // list by the time Pump returns.
            ads.Pump(kDt);
            std::lock_guard lock(heard.mutex);
            if (first < 0 && !heard.events.empty())
                first = i + 1;
        }
        return first;
    }
    void Load() { ads.LoadAd({}, "unit"); }

    std::string m_dir;
    eng::DesktopAdService ads;
    Heard heard;
};

using Events = std::vector<std::string>;

TEST_F(AdServiceTest, EachBehaviourSendsItsEventsInOrderFromTheWorkerThread)
{
    struct Case
    {
        const char* mode;
        Events load;
        Events show; // empty: nothing to show
    };
    const Case cases[] = {
        {"ok", {"loaded"}, {"opened", "started", "rewarded reward 1", "closed"}},
        {"none", {"failed: No fill"}, {}},
        {"fail", {"failed: Network error: the video could not be downloaded"}, {}},
        {"early-close", {"loaded"}, {"opened", "started", "closed"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Set("ads_mode", c.mode);
        Load();
        // The answer comes in the frame the load time has passed, and not before.
        EXPECT_EQ(Run(1.0f), 30);
        EXPECT_EQ(heard.Take(), c.load);
        // An empty show list stands for a load that failed, so it also tells what IsLoaded must
        // say.
        EXPECT_EQ(ads.IsLoaded(), !c.show.empty());
        if (c.show.empty())
            continue;
        ads.Show();
        EXPECT_TRUE(ads.Showing());
        EXPECT_FALSE(ads.IsLoaded()); // a video is shown once
        EXPECT_EQ(ads.PlayingClip().pictures.size(), 2u);
        // The 2 s video, then the end card, then 0.1 s to spare so that rounding cannot leave the
        // last event out.
        Run(2.0f + eng::DesktopAdService::kEndCardSeconds + 0.1f);
        EXPECT_FALSE(ads.Showing());
        EXPECT_EQ(heard.Take(), c.show);
    }
    // Add only ever sets this flag and never clears it, so one check after the loop covers the
    // events of every mode.
    EXPECT_FALSE(heard.onMainThread);
}

TEST_F(AdServiceTest, TheViewerClosingEndsTheVideoWithoutTheRewardUnlessItWasEarned)
{
    struct Case
    {
        // 0.5 s is before the reward at 2 s. 2.2 s is after it but still inside the end card, so
        // the reward is kept and only the closing is brought forward.
        float closeAt; // seconds into a 2-second video
        Events events;
    };
    const Case cases[] = {
        {0.5f, {"opened", "started", "closed"}},
        {2.2f, {"opened", "started", "rewarded reward 1", "closed"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.closeAt);
        Load();
        Run(0.6f);
        // Drops the "loaded" event, so the comparison below starts at "opened".
        heard.Take();
        ads.Show();
        Run(c.closeAt);
        ads.CloseByViewer();
        ads.Pump(kDt);
        EXPECT_FALSE(ads.Showing()); // closed at once, not at the end of the end card
        EXPECT_EQ(heard.Take(), c.events);
        // The video closed at 0.5 s would have reached its reward 1.5 s later. Three more seconds
        // run past that point and would show a reward sent by mistake.
        Run(3.0f);
        EXPECT_EQ(heard.Take(), Events{}); // nothing more for that video
    }
}

TEST_F(AdServiceTest, FollowingTheAdvertLeavesTheApplicationAndTheVideoPlaysOn)
{
    Load();
    Run(0.6f);
    heard.Take();
    ads.Show();
    Run(0.5f);
    ads.ClickThrough();
    // Together with the half second before the click this passes the end of the end card by 0.5 s,
    // so "closed" must have come.
    Run(2.0f + eng::DesktopAdService::kEndCardSeconds);
    EXPECT_EQ(heard.Take(), (Events{"opened", "started", "left", "rewarded reward 1", "closed"}));
}

TEST_F(AdServiceTest, TheApplicationsPauseHoldsTheLoadAndTheVideo)
{
    Load();
    Run(0.25f);
    ads.OnApplicationPause(true);
    // Ten times the load time: if the pause did not hold the clock, "loaded" would be in the list.
    Run(5.0f);
    EXPECT_EQ(heard.Take(), Events{});
    ads.OnApplicationPause(false);
    EXPECT_EQ(Run(1.0f), 15); // the other half of the load time
    heard.Take();

    ads.Show();
    Run(1.0f);
    ads.OnApplicationPause(true);
    Run(5.0f);
    EXPECT_NEAR(ads.VideoElapsed(), 1.0f, 1e-4f);
    EXPECT_EQ(heard.Take(), (Events{"opened", "started"}));
    ads.OnApplicationPause(false);
    // Brings the video to 2.1 s, just past the reward. "closed" is not expected yet because the
    // end card is still up.
    Run(1.1f);
    EXPECT_EQ(heard.Take(), Events{"rewarded reward 1"});
}

TEST_F(AdServiceTest, RequestsItCannotServeFailWithTheReason)
{
    // A second request while one is under way is answered by the same load.
    Load();
    Load();
    // Both requests are counted, though only one "loaded" comes out of them.
    EXPECT_EQ(ads.LoadsRequested(), 2);
    Run(1.0f);
    EXPECT_EQ(heard.Take(), Events{"loaded"});

    // Nothing loaded: showing does nothing.
    ads.Reset();
    ads.Show();
    EXPECT_FALSE(ads.Showing());

    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        const char* unit;
        const char* message;
    };
    const Case cases[] = {
        {"not initialised", [] {}, "unit", "failed: Internal error: the service was not initialised"},
        {"no unit", [this] { ads.Initialize("test-app"); }, "", "failed: Invalid request: no ad unit"},
        {"missing art",
         [this]
         {
             ads.Initialize("test-app");
             ads.SetCreative({.pictures = {"levels/textures/no-such-object.png"}});
         },
         "unit", "failed: Internal error: the video's picture levels/textures/no-such-object.png cannot be read"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Takes the service back to its uninitialised state, which the first case needs. It also
        // drops the listeners, so they are set again before arrange and LoadAd run.
        ads.Reset();
        ads.SetEvents({.loaded = [this] { heard.Add("loaded"); },
                       .failedToLoad = [this](const std::string& m) { heard.Add("failed: " + m); }});
        c.arrange();
        ads.LoadAd({}, c.unit);
        Run(1.0f);
        // Comparing the whole list also proves that no "loaded" came beside the failure.
        EXPECT_EQ(heard.Take(), Events{c.message});
        EXPECT_FALSE(ads.IsLoaded());
    }
}

TEST_F(AdServiceTest, AResetDropsTheLoadUnderWayAndAnUnknownModeBehavesAsOk)
{
    Load();
    Run(0.25f);
    ads.Reset();
    // The service is ready again without a new LoadAd, so a "loaded" in the next 2 s could only
    // come from the old request.
    ads.Initialize("test-app");
    Run(2.0f);
    EXPECT_EQ(heard.Take(), Events{}); // the old listeners are gone, and so is the load

    // Empties the log, so a warning found below must come from this load.
    eng::ClearRecentLog();
    Set("ads_mode", "sometimes");
    std::vector<std::string> got;
    ads.SetEvents({.loaded = [&] { got.push_back("loaded"); }});
    Load();
    Run(1.0f);
    EXPECT_EQ(got, Events{"loaded"});
    bool warned = false;
    // SetUp turned off only the echo; the lines are still kept for RecentLog.
    for (const std::string& l : eng::RecentLog())
        warned |= l.find("ads_mode is 'sometimes'") != std::string::npos;
    EXPECT_TRUE(warned);
}

} // namespace
