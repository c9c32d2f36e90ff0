/*
 * Builds the three screens of the daily challenge out of shared UI parts: a button on the home
 * page, a card after a run and a display over the play field. Each builder creates its objects
 * under the transform it is given and collects the pieces that change in a Parts struct, leaving
 * their updating to the page or display. The button's builder fills the Parts of its caller, while
 * the other two hand theirs over once the pieces exist. Badges and notices start inactive.
 */
#include "content/DailyPages.h"

#include "content/Art.h"
#include "content/PageParts.h"
#include "framework/LocalizedText.h"
#include "gameplay/DailyModeDisplay.h"
#include "gameplay/DailyRun.h"
#include "gameplay/DailyTexts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/DailyChallengeEndPage.h"
#include "screens/HomePage.h"

namespace game
{

using namespace ui;
using eng::Color;

namespace
{

const Color kTeal = Color::Hex(0x2FA7B8FF);
const Color kDeepOutline = {0.35f, 0.16f, 0.1f, 0.9f};

// The home button's label and streak: from right of the calendar to left of the done badge.
constexpr float kDailyTextX = 10, kDailyTextWidth = 560;

} // namespace

// Fills four fields of the caller's `parts`: the label's rectangle, the NEW and DONE badges and
// the streak text. The pieces are children of the button, so they move with it and their anchors
// count from its edges.
void BuildDailyChallengeButton(HomePage::Parts& parts, eng::Transform* t)
{
    eng::Button* daily = MakeButton({.name = "DailyChallengeButton",
                                     .icon = "calendar",
                                     .label = DailyTexts::kButton,
                                     .anchor = {0.5f, 0},
                                     .position = {0, 130},
                                     .size = {840, 150},
                                     .color = kTeal,
                                     .labelSize = 54},
                                    t);
    eng::Transform* b = daily->transform();
    // The label keeps to the room between the calendar and the done badge; the streak, when
    // there is one, reads on a line of its own under it (the page moves the label up then).
    if (eng::Transform* label = b->Find("Label"))
        if (auto* rt = label->gameObject()->GetComponent<eng::RectTransform>())
        {
            // The box is 560 wide around x 10, so it runs from -270 to 290 from the button's
            // centre. The done badge is centred 70 in from the right edge at 420 and is 84 wide,
            // so it begins at 308 and stays clear of the text.
            rt->SetAnchoredPosition({kDailyTextX, 0});
            rt->SetSizeDelta({kDailyTextWidth, rt->sizeDelta().y});
            // Stored only when the button has a child named Label with a RectTransform; otherwise
            // `dailyLabel` keeps what it held before the call.
            parts.dailyLabel = rt;
        }
    // Anchored to the top right corner with its centre 10 in and 8 down, so a badge 90 wide sticks
    // out of the button by 35 at the side and 37 above.
    parts.dailyNew = MakeImage({.name = "DailyNewIcon",
                                .sprite = art::Icon("new", 1),
                                .anchor = {1, 1},
                                .position = {-10, -8},
                                .size = {90, 90},
                                .active = false},
                               b)
                         ->gameObject();
    eng::UiImage* done = MakeImage({.name = "DailyDoneBadge",
                                    .sprite = art::Icon("check", 1),
                                    .anchor = {1, 0.5f},
                                    .position = {-70, 0},
                                    .size = {84, 84},
                                    .active = false},
                                   b);
    parts.dailyDone = done->gameObject();
    // Shares the label's x and width, so the two lines stand under each other. The y comes from a
    // constant of HomePage, the page that moves the label to make room, so the height is set in
    // one place.
    parts.dailyStreakText = MakeText({.name = "DailyStreakText",
                                      .text = "",
                                      .size = 34,
                                      .outline = {0.1f, 0.3f, 0.35f, 0.9f},
                                      .bold = false,
                                      .position = {kDailyTextX, HomePage::kDailyStreakY},
                                      .box = {kDailyTextWidth, 46},
                                      .active = false},
                                     b);
}

// Draw order follows the order of creation here: the dark panel first, the window over it, then
// the window's contents. Positions count from the centre of the parent, which is the window for
// `w` and the day panel for `p`.
void BuildDailyChallengeEndPage(eng::Transform* root)
{
    auto* page = MakePage<DailyChallengeEndPage>("DailyChallengeEndPage", root);
    eng::Transform* t = page->transform();
    DailyChallengeEndPage::Parts parts;
    MakeDarkPanel(t, false);
    eng::RectTransform* window = MakeWindow({.title = DailyTexts::kTitle, .size = {860, 1060}, .ribbon = kTeal}, t);
    eng::Transform* w = window->transform();
    MakeImage({.name = "StarIcon", .sprite = art::Icon("star", 1), .position = {0, 310}, .size = {150, 150}}, w);
    MakeText(
        DarkText(
            {.name = "StarsLabel", .key = DailyTexts::kStarsLabel, .size = 56, .position = {0, 195}, .box = {600, 80}}),
        w);
    parts.starsText = MakeText({.name = "StarsText",
                                .text = "0",
                                .size = 190,
                                .color = kGold,
                                .outline = kDeepOutline,
                                .position = {0, 60},
                                .box = {700, 220}},
                               w);
    AddPopIn(parts.starsText->gameObject(), 0.45f);
    eng::UiImage* panel = MakeImage({.name = "DayPanel",
                                     .sprite = art::RoundedRect(),
                                     .color = {1, 0.9f, 0.75f, 1},
                                     .position = {0, -125},
                                     .size = {620, 170},
                                     .sliced = true},
                                    w);
    eng::Transform* p = panel->transform();
    MakeImage({.name = "TrophyIcon", .sprite = art::Icon("trophy", 1), .position = {-235, 0}, .size = {96, 96}}, p);
    parts.bestText =
        MakeText(DarkText({.name = "BestText", .text = "", .size = 50, .position = {40, 36}, .box = {480, 70}}), p);
    parts.rankText =
        MakeText(DarkText({.name = "RankText", .text = "", .size = 50, .position = {40, -36}, .box = {480, 70}}), p);
    // A child of the window, not of the panel: the panel ends at -125 - 85 = -210 and this box
    // begins at -255 + 32 = -223, just below it.
    parts.streakText = MakeText(
        DarkText(
            {.name = "StreakText", .text = "", .size = 44, .bold = false, .position = {0, -255}, .box = {700, 64}}),
        w);
    eng::Text* badge = MakeText({.name = "CountedBadge",
                                 .key = DailyTexts::kCounted,
                                 .size = 52,
                                 .color = Color::White(),
                                 .outline = kRed,
                                 .position = {235, 330},
                                 .box = {360, 80},
                                 .active = false},
                                w);
    badge->transform()->SetLocalEulerAngles({0, 0, -10});
    AddPopIn(badge->gameObject(), 0.5f);
    parts.countedBadge = badge->gameObject();
    // The buttons are not in `parts` and get no listener here, so their names are what is left to
    // find them by. Home spans -345 to -155 and replay -135 to 335, a gap of 20.
    MakeButton({.name = "HomeButton", .icon = "house", .position = {-250, -400}, .size = {190, 170}, .color = kOrange},
               w);
    MakeButton({.name = "ReplayButton",
                .icon = "repeat",
                .label = DailyTexts::kPlayAgain,
                .position = {100, -400},
                .size = {470, 170},
                .color = kGreen,
                .labelSize = 50},
               w);
    // Last, since the struct is moved away: a field set after this would not reach the page.
    page->SetParts(std::move(parts));
}

// The component sits on the outer object, which stays active, and the visible pieces hang under a
// holder it can switch. Both are stretched over the layer, so anchors at 0 and 1 mean the layer's
// edges.
void BuildDailyModeDisplay(eng::Transform* layer)
{
    eng::RectTransform* rootRt = eng::CreateUiObject("DailyModeDisplay", layer);
    rootRt->Stretch();
    auto* display = rootRt->gameObject()->AddComponent<DailyModeDisplay>();
    DailyModeDisplay::Parts parts;
    eng::RectTransform* holderRt = eng::CreateUiObject("DailyUIHolder", rootRt->transform());
    holderRt->Stretch();
    eng::Transform* h = holderRt->transform();
    parts.holder = holderRt->gameObject();

    // The stars of the run, a star icon beside them.
    MakeImage({.name = "StarIcon",
               .sprite = art::Icon("star", 1),
               .anchor = {0.5f, 1},
               .position = {-150, -210},
               .size = {130, 130}},
              h);
    parts.starText = MakeText({.name = "StarCountText",
                               .text = "0",
                               .size = 150,
                               .color = kGold,
                               .outline = kDeepOutline,
                               .anchor = {0.5f, 1},
                               .position = {40, -210},
                               .box = {300, 180}},
                              h);
    AddPopIn(parts.starText->gameObject(), 0.3f);
    MakeImage({.name = "ClockIcon",
               .sprite = art::Icon("calendar", 1),
               .anchor = {0.5f, 1},
               .position = {-110, -350},
               .size = {76, 76}},
              h);
    // A literal starting text; unlike the tip below, it does not follow DailyRun::RUN_TIME.
    parts.timeText = MakeText({.name = "CountDownText",
                               .text = "20:00",
                               .size = 72,
                               .anchor = {0.5f, 1},
                               .position = {40, -350},
                               .box = {260, 90}},
                              h);
    eng::Text* timeUp = MakeText({.name = "TimeUpText",
                                  .key = DailyTexts::kTimeUp,
                                  .size = 120,
                                  .outline = kRed,
                                  .position = {0, 330},
                                  .box = {900, 160},
                                  .active = false},
                                 h);
    AddPopIn(timeUp->gameObject(), 0.45f);
    parts.timeUpText = timeUp->gameObject();
    eng::Text* tip =
        MakeText({.name = "TipText", .size = 56, .anchor = {0.5f, 0}, .position = {0, 330}, .box = {1000, 120}}, h);
    // The text was made without words or key, because the wording depends on the number: the
    // plural form is picked for the run's length, passed as a whole number.
    fw::SetLocalizedPlural(tip, DailyTexts::kTip, static_cast<long long>(DailyRun::RUN_TIME));
    parts.tipText = tip->gameObject();
    display->Assemble(parts);
    // The holder goes off after the display has its pieces, so the field stays clear until the
    // holder is switched on.
    holderRt->gameObject()->SetActive(false);
}

} // namespace game
