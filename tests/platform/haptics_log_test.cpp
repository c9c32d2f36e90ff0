// Haptic requests are logged in order, and suppressed while the switch is off.
#include "platform/haptics/Haptics.h"

#include <gtest/gtest.h>

using namespace eng;

namespace
{
// Exercises the static haptics log by issuing requests and reading back the entries in order. The
// switch and the log outlive a single test, so the fixture turns haptics on and empties the log on
// both sides of every test. One test flips the switch between requests, the other runs after
// device start-up.
class HapticsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Haptics::SetEnabled(true);
        Haptics::ClearLog();
    }
    void TearDown() override
    {
        Haptics::Shutdown();
        Haptics::SetEnabled(true);
        Haptics::ClearLog();
    }
};

TEST_F(HapticsTest, RequestsAreLoggedAndTheSwitchSuppressesThem)
{
    Haptics::LightTap();
    Haptics::HeavyTap();
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::enabled());
    Haptics::Vibrate();
    Haptics::LightTap();
    Haptics::SetEnabled(true);
    Haptics::Vibrate();

    struct Want
    {
        HapticKind kind;
        bool suppressed;
    };
    // Rows follow the order of the calls above; the two marked true were made while the switch was
    // off.
    const Want want[] = {{HapticKind::LightTap, false},
                         {HapticKind::HeavyTap, false},
                         {HapticKind::Vibrate, true},
                         {HapticKind::LightTap, true},
                         {HapticKind::Vibrate, false}};
    const auto& log = Haptics::Log();
    // Must stop the test on a mismatch, since the loop runs to the log's size and would index past
    // the end of the table.
    ASSERT_EQ(log.size(), std::size(want));
    for (size_t i = 0; i < log.size(); ++i)
    {
        EXPECT_EQ(log[i].kind, want[i].kind) << i;
        EXPECT_EQ(log[i].suppressed, want[i].suppressed) << i;
        EXPECT_FALSE(log[i].onDevice) << i; // no device was started
    }
    Haptics::ClearLog();
    EXPECT_TRUE(Haptics::Log().empty());
}

TEST_F(HapticsTest, WorksWithoutAnyRumbleDevice)
{
    Haptics::Init(); // SDL may or may not offer haptics here; either way nothing breaks
    Haptics::HeavyTap();
    Haptics::SetEnabled(false);
    Haptics::HeavyTap();
    ASSERT_EQ(Haptics::Log().size(), 2u);
    EXPECT_FALSE(Haptics::Log()[0].suppressed);
    EXPECT_TRUE(Haptics::Log()[1].suppressed);
    // Holds with or without a device, because a suppressed request is not played. The first
    // entry's flag depends on the machine and is left unchecked.
    EXPECT_FALSE(Haptics::Log()[1].onDevice);
}

} // namespace
