// Remote configuration over a real loopback server: defaults on an offline first launch, a
// fetched answer reaching the stored settings and the rating prompt, and every kind of bad
// answer leaving the last known values in place.
#include "services/threaded/ServicesFixture.h"

#include "platform/core/GameObject.h"
#include "platform/online/RemoteConfigClient.h"
#include "services/AdsConfig.h"
#include "services/RemoteConfigService.h"
#include "services/RemoteValues.h"

namespace
{

using testsupport::HttpAnswer;

// Plays the remote-configuration part of a launch and reads its effect in three places: the stored
// settings, the recent log and the pairs passed to the rating-threshold callback. Launch clears
// the log, the registered defaults, the client and the recorded pairs, but leaves the settings
// alone, so values stored before it are the last known ones. The server address is a setting as
// well; a test that never calls SetUrl runs as an offline launch.
class RemoteConfigTest : public ServicesTest
{
  protected:
    // One launch of the game's remote configuration, run until its answer has been applied.
    bool Launch()
    {
        NewScene();
        // The wait at the end looks for a log line, and one left by an earlier launch would end it
        // at once.
        eng::ClearRecentLog();
        // The list of defaults is shared and the first registration of a key wins, so entries from
        // an earlier launch would shut out the new ones.
        game::RemoteConfig::RemoteConfigDefaults().clear();
        client.Reset();
        thresholds.clear();
        game::AdsConfig::Get()->onRatingThresholds = [this](int a, int b) { thresholds.push_back({a, b}); };
        eng::GameObject* go = eng::GameObject::Create("GFiBManager");
        auto* m = go->AddComponent<game::RemoteConfigService>();
        m->UseClient(&client);
        manager = m;
        return RunUntil([&] { return Logged("please_rate_pop_up ") && !game::RemoteValues::IsPending(); });
    }
    void SetUrl(const std::string& path) { eng::Settings::Get().SetString("remote_config_url", server.Url(path)); }
    // The -1 tells a key that was never stored from a stored 0, which default_mode really has.
    static int Stored(const char* key) { return eng::Settings::Get().GetInt(key, -1); }

    // The 600 ms limit sits between the delays used below: answers after 300 or 400 ms still
    // count, one after 2000 ms times out.
    eng::RemoteConfigClient client{web, eng::RemoteConfigOptions{.timeoutMs = 600}};
    game::RemoteConfigService* manager = nullptr;
    std::vector<std::pair<int, int>> thresholds;
};

TEST_F(RemoteConfigTest, AnOfflineFirstLaunchStoresTheBuiltInDefaults)
{
    ASSERT_TRUE(Launch());
    EXPECT_TRUE(Logged("Fetch encountered an error."));
    EXPECT_TRUE(Logged("Fetch failed for unknown reason (no network"));
    EXPECT_EQ(Stored("rating_pop_up"), 3);
    EXPECT_EQ(Stored("please_rate_pop_up"), 5);
    EXPECT_EQ(Stored("default_mode"), 0);
    EXPECT_EQ(Stored("first_ad_level"), 5);
    EXPECT_FLOAT_EQ(eng::Settings::Get().GetFloat("ad_frequency_seconds", -1), 40.0f);
    // One pair only, so the callback ran exactly once in the launch.
    EXPECT_EQ(thresholds, (std::vector<std::pair<int, int>>{{3, 5}}));
    EXPECT_EQ(server.Seen().size(), 0u);
}

TEST_F(RemoteConfigTest, AFetchedAnswerIsStoredAndSurvivesOfflineLaunches)
{
    // One threshold is a number and the other a string; "9" is read as the whole number 9. The key
    // nobody asks for does no harm.
    server.Set("/config.json", {.body = R"({"rating_pop_up":7,"please_rate_pop_up":"9","default_mode":1,)"
                                        R"("ad_frequency_seconds":12.5,"unused_key":true})"});
    SetUrl("/config.json");
    ASSERT_TRUE(Launch());
    EXPECT_TRUE(Logged("Fetch completed successfully!"));
    EXPECT_TRUE(Logged("Remote data loaded and ready (last fetch time "));
    EXPECT_EQ(server.Count("/config.json"), 1); // one fetch per launch
    EXPECT_EQ(Stored("rating_pop_up"), 7);
    EXPECT_EQ(Stored("please_rate_pop_up"), 9);
    EXPECT_EQ(Stored("default_mode"), 1);
    EXPECT_FLOAT_EQ(eng::Settings::Get().GetFloat("ad_frequency_seconds", -1), 12.5f);
    EXPECT_EQ(thresholds, (std::vector<std::pair<int, int>>{{7, 9}}));
    EXPECT_EQ(manager->lastResult(), "fetched");

    // Without an address the next launch is offline. The built-in 3 and 5 must not replace the
    // fetched 7 and 9 then.
    eng::Settings::Get().DeleteKey("remote_config_url");
    ASSERT_TRUE(eng::Settings::Get().Save());
    eng::Settings::Get().Reload(); // as a new process reads it
    ASSERT_TRUE(Launch());
    EXPECT_EQ(Stored("rating_pop_up"), 7);
    EXPECT_EQ(Stored("please_rate_pop_up"), 9);
    EXPECT_EQ(thresholds, (std::vector<std::pair<int, int>>{{7, 9}}));
    EXPECT_EQ(manager->lastResult(), "kept");
}

TEST_F(RemoteConfigTest, BadAnswersKeepTheLastKnownValuesAndSayWhy)
{
    // 7 and 9 differ from the built-in 3 and 5 and from the 2 and 4 of the good answer, so a wrong
    // result shows where it came from.
    eng::Settings::Get().SetInt("rating_pop_up", 7);
    eng::Settings::Get().SetInt("please_rate_pop_up", 9);
    // Valid content, used where only the delivery fails, so nothing but the timeout or the cut
    // connection can keep it out.
    const std::string good = R"({"rating_pop_up":2,"please_rate_pop_up":4})";
    // Each row names a text its launch must log. Some bodies are proper JSON and fail on the value
    // alone: 2.5 is not whole, -2 is refused as negative, and 1e12 is whole but above
    // 2,147,483,647, the largest 32-bit int.
    struct
    {
        const char* name;
        HttpAnswer answer;
        const char* logged;
    } cases[] = {
        {"server error", {.status = 500, .body = "oops"}, "HTTP 500"},
        {"not found", {.status = 404}, "HTTP 404"},
        {"too slow", {.body = good, .delayMs = 2000}, "timed out"},
        {"ten megabytes", {.generatedBytes = 10u * 1024 * 1024}, "larger than"},
        {"cut off", {.body = good, .resetAfter = 10}, "/config.json"},
        {"a web page", {.body = "<html>hello</html>", .contentType = "text/html"}, "not a JSON object"},
        {"a list", {.body = "[1,2,3]"}, "not a JSON object"},
        {"throttled", {.status = 429, .headers = {{"Retry-After", "120"}}}, "Fetch throttled until"},
        {"wrong types", {.body = R"({"rating_pop_up":"seven","please_rate_pop_up":-2})"}, "keeping 9"},
        {"fractions and huge", {.body = R"({"rating_pop_up":2.5,"please_rate_pop_up":1e12})"}, "keeping 7"},
        {"beyond any whole number", {.body = R"({"rating_pop_up":1e300,"please_rate_pop_up":-1e300})"}, "keeping 9"},
        // 120 KB, under the size cap; reading it used to overflow the stack.
        {"nested 60,000 deep",
         {.body = R"({"rating_pop_up":)" + std::string(60000, '[') + std::string(60000, ']') + "}"},
         "nested deeper than 64 levels"},
        {"keys missing",
         {.body = R"({"default_mode":1})"},
         "Remote value rating_pop_up is missing from the fetched answer"},
    };
    SetUrl("/config.json");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        server.Set("/config.json", c.answer);
        ASSERT_TRUE(Launch());
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(Stored("rating_pop_up"), 7);
        EXPECT_EQ(Stored("please_rate_pop_up"), 9);
        // The callback still runs after a bad answer, with the kept values.
        EXPECT_EQ(thresholds, (std::vector<std::pair<int, int>>{{7, 9}}));
    }
}

TEST_F(RemoteConfigTest, ARefusedValueIsLoggedInOneShortLine)
{
    eng::Settings::Get().SetInt("rating_pop_up", 7);
    // Sixty lists inside the outer object make 61 levels, under the limit of 64, so the answer is
    // parsed and the value itself is what gets refused.
    const std::string deep = std::string(60, '[') + std::string(60, ']'); // within the nesting bound
    server.Set("/config.json", {.body = R"({"rating_pop_up":)" + deep + R"(,"please_rate_pop_up":")" +
                                        std::string(100000, '9') + "\"}"});
    SetUrl("/config.json");
    ASSERT_TRUE(Launch());
    EXPECT_EQ(Stored("rating_pop_up"), 7);
    int refusals = 0;
    for (const std::string& line : eng::RecentLog())
        if (line.find(" is not a whole number") != std::string::npos)
        {
            ++refusals;
            // The second value is 100,000 characters long, so a line quoting it in full would fail
            // here.
            EXPECT_LT(line.size(), 300u) << line.substr(0, 300);
        }
    // One line for each of the two keys.
    EXPECT_EQ(refusals, 2);
}

TEST_F(RemoteConfigTest, MissingServiceLibrariesAreLoggedAndTheFetchStillRuns)
{
    // This 3 is the one in the dependencies message. The 3 kept for rating_pop_up is a separate
    // number, equal to its built-in default.
    eng::Settings::Get().SetInt("remote_config_dependencies", 3);
    ASSERT_TRUE(Launch());
    EXPECT_TRUE(Logged("Could not resolve all remote configuration dependencies: 3"));
    EXPECT_TRUE(manager->InitializeFailed());
    // The service never got the defaults; the stored values stay rather than reading as 0.
    EXPECT_TRUE(Logged("Remote value rating_pop_up has no value; keeping 3"));
    EXPECT_EQ(Stored("rating_pop_up"), 3);
    EXPECT_EQ(Stored("please_rate_pop_up"), 5);
}

TEST_F(RemoteConfigTest, TheFirstRegistrationOfAKeyWins)
{
    game::RemoteConfig::RemoteConfigDefaults().clear();
    game::RemoteConfig::AddDefaultRemoteCfg("k", 1);
    game::RemoteConfig::AddDefaultRemoteCfg("k", 2);
    EXPECT_EQ(game::RemoteConfig::RemoteConfigDefaults().at("k"), 1);
}

TEST_F(RemoteConfigTest, ASecondFetchWhileOneIsUnderWayLeavesItAlone)
{
    server.Set("/config.json", {.body = R"({"rating_pop_up":6})", .delayMs = 300});
    SetUrl("/config.json");
    ASSERT_TRUE(Launch());
    // Start another fetch by hand while a slow one is under way.
    server.Set("/config.json", {.body = R"({"rating_pop_up":4})", .delayMs = 400});
    // Launch left a please_rate_pop_up line in the log, which would satisfy the wait below before
    // the new fetch has ended.
    eng::ClearRecentLog();
    game::RemoteValues::FetchDataAsync(*manager);
    // Comes while the first call waits out its 400 ms, so it is turned away.
    game::RemoteValues::FetchDataAsync(*manager);
    ASSERT_TRUE(RunUntil([&] { return Logged("please_rate_pop_up "); }));
    EXPECT_TRUE(Logged("Latest Fetch call still pending."));
    // Launch had stored 6, so a 4 shows that the first fetch ran to its end.
    EXPECT_EQ(Stored("rating_pop_up"), 4);
}

} // namespace
