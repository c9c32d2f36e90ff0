/*
 * Lays out the three screens of the fire mode: the offer to play on, the card after a run and the
 * display over the play field. Each builder makes its objects under the given transform and
 * gathers the ones that change in a Parts struct, which the page or display receives at the end.
 * Both pages start with a dark panel and a window; the display has neither and hangs its pieces
 * under a holder that starts switched off. The ring and the time bar are images turned to a filled
 * type, whose amount these builders leave alone.
 */
#include "content/FirePages.h"

#include "content/Art.h"
#include "content/PageParts.h"
#include "framework/SplitText.h"
#include "gameplay/FireModeDisplay.h"
#include "gameplay/FireRun.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextEffects.h"
#include "platform/ui/UiImage.h"
#include "screens/FireModeEndPage.h"
#include "screens/RevivePanel.h"

namespace game
{

using namespace ui;
using eng::Color;

namespace
{

// Turns an ordinary image into one that can be drawn in part, and returns it so the call can wrap
// MakeImage. The aspect is released so the picture takes its given size, and where the fill starts
// from is left to the caller.
eng::UiImage* Filled(eng::UiImage* img, eng::FillMethod method)
{
    img->type = eng::ImageType::Filled;
    img->fillMethod = method;
    img->preserveAspect = false;
    return img;
}

} // namespace

void BuildRevivePanel(eng::Transform* root)
{
    RevivePanel* page = MakePage<RevivePanel>("RevivePanel", root);
    eng::Transform* t = page->transform();
    RevivePanel::Parts parts;
    MakeDarkPanel(t, true); // a press beside the button says no
    eng::RectTransform* window = MakeWindow({.title = "FIRE_SECOND_CHANCE", .size = {860, 900}, .ribbon = kPurple}, t);
    eng::Transform* w = window->transform();
    MakeText(DarkText({.name = "AskText",
                       .key = "FIRE_WATCH_TO_PLAY_ON",
                       .size = 52,
                       .bold = false,
                       .position = {0, 250},
                       .box = {760, 80}}),
             w);
    // The ring empties as the offer runs out; the seconds left in its middle.
    const eng::Vector2 ringAt{0, 40};
    // Three discs around one centre make the ring, and their order of creation is their order of
    // drawing: the faint back, the coloured ring that empties, then the cream hole. At 300 and 236
    // across, a band of (300 - 236) / 2 = 32 stays visible.
    MakeImage({.name = "RingBack",
               .sprite = art::Disc(),
               .color = {0.36f, 0.2f, 0.12f, 0.16f},
               .position = ringAt,
               .size = {300, 300}},
              w);
    parts.circleMeter = Filled(
        MakeImage({.name = "Ring", .sprite = art::Disc(), .color = kPurple, .position = ringAt, .size = {300, 300}}, w),
        eng::FillMethod::Radial360);
    parts.circleMeter->fillOrigin = 2; // from the top
    MakeImage({.name = "RingHole", .sprite = art::Disc(), .color = kCream, .position = ringAt, .size = {236, 236}}, w);
    // Heart and number share the hole: placed 36 up and 48 down from the ring's centre, their
    // boxes reach from 84 above it to 103 below, within the hole's radius of 118.
    MakeImage({.name = "HeartIcon",
               .sprite = art::Icon("heart", 1),
               .position = ringAt + eng::Vector2{0, 36},
               .size = {96, 96}},
              w);
    parts.countText = MakeText(DarkText({.name = "CountText",
                                         .text = "5",
                                         .size = 84,
                                         .position = ringAt + eng::Vector2{0, -48},
                                         .box = {200, 110}}),
                               w);
    // The name comes from a constant of RevivePanel, so builder and page cannot drift apart on it.
    MakeButton({.name = RevivePanel::kReviveButton,
                .icon = "video",
                .label = "FIRE_REVIVE",
                .position = {0, -250},
                .size = {560, 170},
                .color = kGreen},
               w);
    // Plain text with no button behind it: saying no is done by the press beside the button that
    // the dark panel takes.
    MakeText(DarkText({.name = "NoThanksText",
                       .key = "FIRE_GIVE_UP",
                       .size = 40,
                       .bold = false,
                       .position = {0, -380},
                       .box = {760, 60}}),
             w);
    page->SetParts(std::move(parts));
}

void BuildFireModeEndPage(eng::Transform* root)
{
    FireModeEndPage* page = MakePage<FireModeEndPage>("FireModeEndPage", root);
    eng::Transform* t = page->transform();
    FireModeEndPage::Parts parts;
    // The false marks the difference from the revive panel: a press beside the window does not
    // count as an answer here.
    MakeDarkPanel(t, false);
    eng::RectTransform* window = MakeWindow({.title = "FIRE_GAME_OVER", .size = {860, 1000}, .ribbon = kPurple}, t);
    eng::Transform* w = window->transform();
    MakeImage({.name = "FireIcon", .sprite = art::Icon("fire", 1), .position = {0, 290}, .size = {150, 150}}, w);
    MakeText(DarkText({.name = "ScoreLabel", .key = "FIRE_SCORE", .size = 56, .position = {0, 175}, .box = {600, 80}}),
             w);
    parts.scoreText = MakeText({.name = "ScoreText",
                                .text = "0",
                                .size = 190,
                                .color = kGold,
                                .outline = {0.35f, 0.16f, 0.1f, 0.9f},
                                .position = {0, 40},
                                .box = {700, 220}},
                               w);
    AddPopIn(parts.scoreText->gameObject(), 0.45f);
    eng::UiImage* best = MakeImage({.name = "BestPanel",
                                    .sprite = art::RoundedRect(),
                                    .color = {1, 0.9f, 0.75f, 1},
                                    .position = {0, -120},
                                    .size = {460, 110},
                                    .sliced = true},
                                   w);
    MakeImage({.name = "TrophyIcon", .sprite = art::Icon("trophy", 1), .position = {-160, 0}, .size = {84, 84}},
              best->transform());
    // The key's sentence has a place for the number, and the 0 fills it until a real score is set.
    parts.bestText = MakeText(DarkText({.name = "BestText",
                                        .key = "FIRE_BEST",
                                        .args = {"0"},
                                        .size = 60,
                                        .position = {40, 0},
                                        .box = {340, 100}}),
                              best->transform());
    eng::Text* badge = MakeText({.name = "NewBestBadge",
                                 .key = "FIRE_NEW_BEST",
                                 .size = 58,
                                 .color = Color::White(),
                                 .outline = kRed,
                                 .position = {250, 300}, // beside the flame, clear of the score and its label
                                 .box = {360, 90},
                                 .active = false},
                                w);
    badge->transform()->SetLocalEulerAngles({0, 0, -12});
    AddPopIn(badge->gameObject(), 0.5f);
    parts.newBestBadge = badge->gameObject();
    MakeButton({.name = "HomeButton", .icon = "house", .position = {-250, -330}, .size = {190, 170}, .color = kOrange},
               w);
    MakeButton({.name = "ReplayButton",
                .icon = "repeat",
                .label = "FIRE_REPLAY",
                .position = {100, -330},
                .size = {470, 170},
                .color = kGreen,
                .labelSize = 54},
               w);
    page->SetParts(std::move(parts));
}

// The component goes on the outer object, which stays active while the holder below it is off, so
// it can still switch the holder on.
void BuildFireModeDisplay(eng::Transform* layer)
{
    eng::RectTransform* rootRt = eng::CreateUiObject("FireModeDisplay", layer);
    rootRt->Stretch();
    auto* display = rootRt->gameObject()->AddComponent<FireModeDisplay>();
    FireModeDisplay::Parts parts;
    eng::RectTransform* holderRt = eng::CreateUiObject("FireModeUIHolder", rootRt->transform());
    holderRt->Stretch();
    eng::Transform* h = holderRt->transform();
    parts.holder = holderRt->gameObject();

    parts.scoreText = MakeText({.name = "ScoreText",
                                .text = "0",
                                .size = 150,
                                .color = kGold,
                                .outline = {0.35f, 0.16f, 0.1f, 0.9f},
                                .anchor = {0.5f, 1},
                                .position = {0, -200},
                                .box = {600, 180}},
                               h);
    AddPopIn(parts.scoreText->gameObject(), 0.3f);
    parts.bestScoreText = MakeText(
        {.name = "BestScoreText", .text = "", .size = 54, .anchor = {0.5f, 1}, .position = {0, -305}, .box = {800, 80}},
        h);

    // The time bar: a track and the fill that runs down over it, the same rounded shape in the
    // same place (the pill's own proportions keep the ends round), and the time left below.
    const eng::Vector2 barSize{720, 90};
    // The shift of 30 to the right makes up for part of the flame icon, which covers -460 to -340
    // from the bar's centre, while the bar itself begins at -360.
    eng::RectTransform* bar =
        eng::CreateUiObject("TimeBar", h, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {30, -400}, barSize);
    AddPopIn(bar->gameObject(), 0.12f);
    parts.barHolder = bar->gameObject();
    MakeImage({.name = "Track", .sprite = art::Pill(), .color = {0.36f, 0.2f, 0.12f, 0.3f}, .size = barSize},
              bar->transform());
    // The fill in strips of the same pill, each showing its own part of the picture.
    const eng::SpritePtr pill = art::Pill();
    constexpr int kStrips = 12;
    // Twelve strips of 720 / 12 = 60 units, cut from the picture in the same twelve parts, so that
    // side by side they give the whole pill again with its round ends.
    const float stripW = barSize.x / kStrips, texW = pill->rect().width / kStrips;
    eng::RectTransform* meter = eng::CreateUiObject("Meter", bar->transform());
    meter->Stretch();
    for (int i = 0; i < kStrips; ++i)
    {
        // The cut starts from the pill's own rectangle, as a sprite may cover just a part of its
        // texture. Strip i begins texW * i to the right of that start and keeps the full height.
        const eng::SpritePtr part =
            eng::Sprite::Create(pill->texture(), {pill->rect().x + texW * i, pill->rect().y, texW, pill->rect().height},
                                {0.5f, 0.5f}, pill->pixelsPerUnit());
        // A strip's centre lies half a strip in from its left edge: the first at -360 + 60 * 0.5 =
        // -330, the last at -360 + 60 * 11.5 = 330.
        eng::UiImage* strip =
            Filled(MakeImage({.name = "MeterStrip",
                              .sprite = part,
                              .position = {-barSize.x / 2 + stripW * (static_cast<float>(i) + 0.5f), 0},
                              .size = {stripW, barSize.y}},
                             meter->transform()),
                   eng::FillMethod::Horizontal);
        // Filling from the left means a strip that is partly full loses its right side first.
        strip->fillOrigin = eng::FillOriginLeft;
        parts.meterStrips.push_back(strip);
    }
    MakeImage({.name = "FireIcon", .sprite = art::Icon("fire", 1), .position = {-400, 6}, .size = {120, 120}},
              bar->transform());
    eng::RectTransform* time =
        eng::CreateUiObject("TimeText", h, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -475}, {300, 70});
    parts.timeText = time->gameObject()->AddComponent<fw::SplitText>();
    // Each of the five characters gets a text of its own, so a longer time would need more places.
    // They must exist before SetText spreads the characters over them.
    for (int i = 0; i < 5; ++i) // "07:00"
        parts.timeText->AddPlace(
            MakeText({.name = "TimeGlyph", .text = "", .size = 50, .box = {80, 70}}, time->transform()));
    parts.timeText->SetText("07:00");
    eng::Text* timeOut = MakeText({.name = "TimeOutText",
                                   .key = "FIRE_TIMES_UP",
                                   .size = 120,
                                   .outline = kRed,
                                   .position = {0, 330},
                                   .box = {900, 160},
                                   .active = false},
                                  h);
    AddPopIn(timeOut->gameObject(), 0.45f);
    parts.timeOutText = timeOut->gameObject();
    // The number in the tip is taken from FireRun::SCORE_MARKER, so the words follow when the
    // constant changes.
    parts.tipText = MakeText({.name = "TipText",
                              .key = "FIRE_TIP",
                              .args = {std::to_string(FireRun::SCORE_MARKER)},
                              .size = 62,
                              .anchor = {0.5f, 0},
                              .position = {0, 330},
                              .box = {1000, 120}},
                             h)
                        ->gameObject();

    // The run's levels: this one, how far through it, the next.
    eng::RectTransform* prog =
        eng::CreateUiObject("LevelProgress", h, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 200}, {700, 100});
    parts.levelProgress = prog->gameObject();
    eng::Transform* p = prog->transform();
    // Made before the badges, so the discs cover it where they meet.
    parts.levelProgressMeter = MakeMeter("Fill", kPurple, {0, 0}, p);
    // Both ends in one loop: 0 is the current level at the left in purple, 1 the next at the right
    // in grey. At 270 from the centre and 100 wide, the badges reach 320, inside the half width of
    // 350.
    for (int i = 0; i < 2; ++i)
    {
        const float x = i == 0 ? -270 : 270;
        MakeImage({.name = i == 0 ? "CurrentBadge" : "NextBadge",
                   .sprite = art::Disc(),
                   .color = i == 0 ? kPurple : kGrey,
                   .position = {x, 0},
                   .size = {100, 100}},
                  p);
        eng::Text* n = MakeText({.name = i == 0 ? "CurrentLevelText" : "NextLevelText",
                                 .text = i == 0 ? "1" : "2",
                                 .size = 54,
                                 .position = {x, 0},
                                 .box = {100, 100}},
                                p);
        (i == 0 ? parts.currentLevelText : parts.nextLevelText) = n;
    }
    display->Assemble(parts);
    // Switched off once the display has its pieces; nothing of the mode shows until the holder is
    // turned on.
    holderRt->gameObject()->SetActive(false);
}

} // namespace game
