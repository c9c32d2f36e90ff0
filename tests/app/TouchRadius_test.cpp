// Forgiving touches in the real game: presses around the small controls of the home page, the
// settings page, the HUD and the level list, at screen points through the game's own touch
// input. A press just outside a small control still takes it, one beyond its touch radius does
// not, and a press between two neighbours goes to the nearer one.
#include "GameDriver.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "progress/GameClock.h"
#include "screens/PressableButtons.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace driver;
using game::GameClock;

namespace
{

enum class Side
{
    Left,
    Right,
    Top,
    Bottom,
};

// A press by one side of a control, `units` canvas units (1080 across the screen) outside that
// side, or inside it when negative, at `along` of the side's length (from its left or bottom
// end); `taken` is the control that takes the press ("" when no control does).
struct Press
{
    const char* control;
    Side side;
    float units;
    const char* taken;
    float along = 0.5f;
};

struct TouchRadiusTest : FixedDayGameTest
{
    TouchRadiusTest() : FixedDayGameTest("touch") {}
    void StartHome()
    {
        std::string error;
        ASSERT_TRUE(game.Start({.dataDir = dataDir, .scene = "HomeScene"}, error)) << error;
        game.Wait(0.5f);
        ASSERT_EQ(game.Press("CollectButton"), ""); // the day's reward comes first
        ASSERT_TRUE(RunUntil(
            game, [](const json& s) { return !PageUp(s, "DailyRewardPage"); }, 2))
            << State().dump();
        game.Wait(0.5f);
    }

    // The screen point of a press: pixels from the bottom-left.
    static std::optional<eng::Vector2> PointOf(const Press& p)
    {
        eng::Vector2 centre;
        const eng::Button* b = game::FindPressableButton(p.control, centre);
        if (!b)
            return std::nullopt;
        const auto* rt = b->GetComponent<eng::RectTransform>();
        const auto c = rt->screenCorners();
        eng::Vector2 lo = c[0], hi = c[0];
        for (const eng::Vector2& v : c)
        {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
        }
        const float px = p.units * (hi.x - lo.x) / rt->rect().width; // canvas units -> pixels
        const eng::Vector2 mid = lo + (hi - lo) * p.along;
        switch (p.side)
        {
        case Side::Left:
            return eng::Vector2{lo.x - px, mid.y};
        case Side::Right:
            return eng::Vector2{hi.x + px, mid.y};
        case Side::Top:
            return eng::Vector2{mid.x, hi.y + px};
        case Side::Bottom:
            return eng::Vector2{mid.x, lo.y - px};
        }
        return std::nullopt;
    }

    // The name of the control a finger going down there presses, "" for none. The finger is
    // then taken away (a cancelled touch), so no press clicks and the page stays as it is.
    std::string PressedAt(eng::Vector2 at)
    {
        constexpr int kFinger = 3;
        eng::Input::InjectTouch(kFinger, eng::TouchPhase::Began, at);
        game.Frame();
        const eng::EventSystem* es = eng::EventSystem::current();
        const eng::GameObject* pressed = es ? es->pressedObject(kFinger) : nullptr;
        const std::string name = pressed ? pressed->name() : "";
        eng::Input::InjectTouch(kFinger, eng::TouchPhase::Canceled, at);
        game.Frame();
        return name;
    }

    void Check(const std::vector<Press>& presses)
    {
        static const char* sides[] = {"left of", "right of", "above", "below"};
        for (const Press& p : presses)
        {
            const std::optional<eng::Vector2> at = PointOf(p);
            ASSERT_TRUE(at) << p.control << " is not on screen: " << State().dump();
            EXPECT_EQ(PressedAt(*at), p.taken) << "a press " << p.units << " units " << sides[static_cast<int>(p.side)]
                                               << " " << p.control << " at (" << at->x << ", " << at->y << ")";
        }
    }
};

// The round corner buttons: 150 units across, the store and the leaderboards 25 units apart.
TEST_F(TouchRadiusTest, TheHomePagesCornerButtonsTakePressesJustOutsideThemAndTheNearerOneWins)
{
    StartHome();
    Check({
        {"SettingsButton", Side::Bottom, -4, "SettingsButton"},
        {"SettingsButton", Side::Left, 2, "SettingsButton"}, // a pixel outside the gear
        {"SettingsButton", Side::Bottom, 2, "SettingsButton"},
        {"SettingsButton", Side::Left, 30, "SettingsButton"},
        {"SettingsButton", Side::Bottom, 30, "SettingsButton"},
        {"SettingsButton", Side::Left, 45, ""},
        {"SettingsButton", Side::Bottom, 45, ""},
        {"RateButton", Side::Bottom, 2, "RateButton"},
        {"RateButton", Side::Left, 30, "RateButton"},
        {"RateButton", Side::Bottom, 45, ""},
        {"LeaderboardButton", Side::Bottom, 30, "LeaderboardButton"},
        {"LeaderboardButton", Side::Right, 30, "LeaderboardButton"},
        {"LeaderboardButton", Side::Right, 45, ""},
        // In the gap between the two, 8 units from one and 17 from the other.
        {"RateButton", Side::Right, 8, "RateButton"},
        {"LeaderboardButton", Side::Left, 8, "LeaderboardButton"},
    });
}

TEST_F(TouchRadiusTest, APressJustOutsideTheGearOpensTheSettings)
{
    StartHome();
    const std::optional<eng::Vector2> at = PointOf({"SettingsButton", Side::Left, 2, ""});
    ASSERT_TRUE(at);
    eng::Input::InjectTouch(0, eng::TouchPhase::Began, *at);
    game.Frame();
    eng::Input::InjectTouch(0, eng::TouchPhase::Ended, *at);
    EXPECT_TRUE(RunUntil(
        game, [](const json& s) { return PageUp(s, "SettingsPage"); }, 1))
        << State().dump();
}

// The close cross (120 across, in the window's corner) and the two switches (250 across, 130
// apart), whose touch areas reach down over their names.
TEST_F(TouchRadiusTest, TheSettingsPagesCloseCrossAndSwitchesTakePressesAroundThem)
{
    StartHome();
    ASSERT_EQ(game.Press("SettingsButton"), "");
    game.Wait(0.6f);
    ASSERT_TRUE(PageUp(State(), "SettingsPage"));
    Check({
        {"CloseButton", Side::Left, -4, "CloseButton"},
        {"CloseButton", Side::Left, 2, "CloseButton"},
        {"CloseButton", Side::Bottom, 2, "CloseButton"},
        {"CloseButton", Side::Left, 30, "CloseButton"},
        {"CloseButton", Side::Bottom, 30, "CloseButton"},
        {"CloseButton", Side::Right, 30, "CloseButton"}, // past the window's edge
        {"CloseButton", Side::Left, 45, ""},             // on the window
        {"CloseButton", Side::Bottom, 45, ""},
        {"SoundButton", Side::Left, 2, "SoundButton"},
        {"SoundButton", Side::Left, 30, "SoundButton"},
        {"SoundButton", Side::Left, 80, ""},
        {"SoundButton", Side::Top, 30, "SoundButton"},
        {"SoundButton", Side::Top, 45, ""},
        {"SoundButton", Side::Bottom, 90, "SoundButton"}, // on its name
        {"SoundButton", Side::Bottom, 120, ""},
        {"VibrateButton", Side::Right, 30, "VibrateButton"},
        {"VibrateButton", Side::Bottom, 90, "VibrateButton"},
        // Between the two switches, 40 units from one and 90 from the other.
        {"SoundButton", Side::Right, 40, "SoundButton"},
        {"VibrateButton", Side::Left, 40, "VibrateButton"},
    });
}

// The way out and the hint button, 170 across, in the top corners over the play field.
TEST_F(TouchRadiusTest, TheHudsCornerButtonsTakePressesJustOutsideThem)
{
    StartHome();
    ASSERT_EQ(game.Press("PlayLevelButton"), "");
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return s["scene"] == "IngameScene" && s["level"].is_object(); }, 4))
        << State().dump();
    // The first level shows its hint for free and hides the button: play on to the second.
    ASSERT_EQ(WinLiveLevel(game), 0);
    game.Wait(2.5f); // the next object slides in
    Check({
        {"BackButton", Side::Right, -4, "BackButton"},
        {"BackButton", Side::Right, 2, "BackButton"},
        {"BackButton", Side::Bottom, 2, "BackButton"},
        {"BackButton", Side::Right, 30, "BackButton"},
        {"BackButton", Side::Bottom, 30, "BackButton"},
        {"BackButton", Side::Right, 45, ""},
        {"BackButton", Side::Bottom, 45, ""},
        {"HintButton", Side::Left, -4, "HintButton"},
        {"HintButton", Side::Left, 2, "HintButton"},
        {"HintButton", Side::Bottom, 2, "HintButton"},
        {"HintButton", Side::Left, 30, "HintButton"},
        {"HintButton", Side::Bottom, 30, "HintButton"},
        {"HintButton", Side::Left, 45, ""},
        {"HintButton", Side::Bottom, 45, ""},
    });
}

// Level items are 215 x 245 in cells of 236 x 262: a press in the gap goes to the nearer item,
// not to the list behind them. The back button's touch area reaches over the top of the LEVELS
// tab below it, but a press inside the tab stays the tab's.
TEST_F(TouchRadiusTest, APressBetweenTwoLevelItemsGoesToTheNearerOneAndInsideAButtonStaysItsOwn)
{
    StartHome();
    ASSERT_EQ(game.Press("LevelButton"), "");
    game.Wait(0.6f);
    Check({
        {"LevelButton1", Side::Right, 6, "LevelButton1"},
        {"LevelButton2", Side::Left, 6, "LevelButton2"},
        {"LevelButton1", Side::Bottom, 5, "LevelButton1"},
        {"LevelButton5", Side::Top, 5, "LevelButton5"},
        {"LevelButton1", Side::Left, 25, ""},
        {"BackButton", Side::Bottom, 2, "BackButton"},
        {"ClassicButton", Side::Top, -3, "ClassicButton", 0.1f},
        {"ClassicButton", Side::Top, 8, "BackButton", 0.1f},
    });
}

} // namespace
