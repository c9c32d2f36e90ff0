/*
 * Builds the widget trees of the HUD and the end-of-level page in code, then hands each page
 * object pointers to the parts it drives. A builder makes the page under the given root, hangs
 * buttons, texts and images below it, and passes the pieces over through SetParts. Buttons come
 * wrapped in a holder, and it is the holder that gets hidden or slid. The state callback at the
 * end holds no pointer to any of this: it looks the page up anew each time it runs.
 */
#include "content/InGamePages.h"

#include "content/Art.h"
#include "content/HintButtonLayout.h"
#include "content/PageParts.h"
#include "content/UiBuild.h"
#include "framework/UiMotion.h"
#include "gameplay/HintButtonIcon.h"
#include "gameplay/HintFlow.h"
#include "gameplay/LevelController.h"
#include "gameplay/MenuIconBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateReport.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "screens/BlockProgressInfo.h"
#include "screens/EndOfLevelPage.h"
#include "screens/HudPage.h"
#include "screens/PageHandler.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game
{

using namespace ui;

namespace
{

// The held button's own object (the holder's child of the same name).
eng::GameObject* ButtonIn(eng::RectTransform* holder, const char* name)
{
    // Null when the holder has no child of that name, so callers test the result before using it.
    eng::Transform* t = holder->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

// Slides the button's holder out by `out` (canvas units) while hidden.
fw::UiMotion* SlideOut(eng::RectTransform* holder, eng::Vector2 out)
{
    // The marker is a child of the holder, so `out` counts from the holder's own place: {0, -900}
    // means 900 units below it, wherever the holder stands on the card.
    eng::RectTransform* marker = eng::CreateUiObject("markerOut", holder->transform());
    marker->SetAnchoredPosition(out);
    auto* motion = holder->gameObject()->AddComponent<fw::UiMotion>();
    motion->SetSmoothTime(0.2f);
    // The rating prompt stops the game's time over the end-of-level page: the buttons still
    // finish sliding into the card behind it.
    motion->SlideOnRealTime();
    return motion;
}

} // namespace

void BuildHudPage(eng::Transform* root)
{
    auto* page = MakePage<HudPage>("HudPage", root);
    eng::Transform* t = page->transform();
    // Top left, clear of the level caption: the way out (one of the two shows, by the mode).
    const ButtonDesc out{
        .icon = "back", .anchor = {0, 1}, .position = {130, -140}, .size = {170, 170}, .touchReach = kFingerReach};
    // Both buttons copy one description and so share spot, size and touch reach. Only the name
    // differs, and for home the icon, which is why they must not be shown together.
    ButtonDesc back = out, home = out;
    back.name = "BackButton";
    home.name = "HomeButton";
    home.icon = "house";
    // MakeHeldButton returns the holder, so the page receives the holders' objects, and switching
    // one off hides the button inside it as well.
    page->SetParts(
        {.levelButton = MakeHeldButton(back, t)->gameObject(), .homeButton = MakeHeldButton(home, t)->gameObject()});
    // Top right: the hint button, in every mode.
    BuildHintButton(t, {-130, -140});
    // The handler captures nothing and looks for the level controller at the moment of the click,
    // so the controller need not exist when the HUD is built.
    page->AddButton({.name = HintButtonIcon::kButtonName,
                     .onClick = [] { OnHintButtonClicked(LevelController::Find()); },
                     .shownIn = nullptr});
}

// Parts are collected in one struct while the tree is built and moved into the page at the very
// end. The two slide motions also go to the page separately, before that.
void BuildEndOfLevelPage(eng::Transform* root)
{
    auto* page = MakePage<EndOfLevelPage>("EndOfLevelPage", root);
    eng::Transform* t = page->transform();
    EndOfLevelPage::Parts parts;

    // The card under the shrunk object: the block's title, its meter, the three buttons.
    eng::UiImage* card = MakeImage({.name = "Card",
                                    .sprite = art::RoundedRect(),
                                    .color = kCream,
                                    .anchor = {0.5f, 0},
                                    .position = {0, 330},
                                    .size = {940, 560},
                                    .sliced = true},
                                   t);
    // What is parented to the card is placed by the card's own edges: anchor {0.5, 1} with y -80
    // lies 80 units below its top edge, and anchor {0.5, 0} counts up from the bottom.
    eng::Transform* c = card->transform();
    parts.blockTitleText = MakeText(DarkText({.name = "BlockTitleText",
                                              .text = "",
                                              .size = 70,
                                              .anchor = {0.5f, 1},
                                              .position = {0, -80},
                                              .box = {860, 110}}),
                                    c);

    // Centred 215 below the card's top and 110 high, the strip covers 160 to 270 units down,
    // between the title and the buttons.
    eng::Transform* info =
        eng::CreateUiObject("BlockProgressInfo", c, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -215}, {800, 110})
            ->transform();
    auto* progress = info->gameObject()->AddComponent<BlockProgressInfo>();
    parts.blockInfo = progress;
    // The meter at the pill's proportions (8 : 1), wider than the list's.
    eng::UiImage* meter = MakeMeter("Meter", kGreen, {-40, 0}, info);
    // MakeMeter returns only one of its two images, so both are found by name and resized
    // together, or the fill would no longer match its backing. 640 by 80 gives the 8 : 1 shape.
    for (const char* part : {"Meter", "MeterBack"})
        if (eng::Transform* p = info->Find(part))
            p->gameObject()->GetComponent<eng::RectTransform>()->SetSizeDelta({640, 80});
    meter->SetFillAmount(0);
    // The meter is 640 wide around -40, so it ends at x = 280. The gift is 110 wide around 340 and
    // starts at 285, just clear of it. Widening one means moving the other.
    progress->SetParts(
        {.meter = meter,
         .progressText =
             MakeText({.name = "ProgressText", .text = "", .size = 40, .position = {-40, 0}, .box = {400, 60}}, info),
         .giftIcon =
             MakeImage({.name = "GiftIcon", .sprite = art::Icon("gift", 1), .position = {340, 6}, .size = {110, 110}},
                       info)
                 ->gameObject()});

    // Replay and next slide down out of the card while the meter fills.
    const ButtonDesc round{.anchor = {0.5f, 0}, .size = {200, 170}};
    // The row fits by numbers: back spans -400 to -200, replay -160 to 40 and next 60 to 420,
    // inside the card's half width of 470. A wider button needs its neighbours moved.
    ButtonDesc back = round, replay = round, next = round;
    back.name = "BackButton";
    back.icon = "back";
    back.position = {-300, 130};
    replay.name = "ReplayButton";
    replay.icon = "repeat";
    replay.position = {-60, 130};
    next.name = "NextButton";
    next.icon = "next";
    next.label = "END_NEXT";
    next.position = {240, 130};
    next.size = {360, 170};
    next.color = kGreen;
    next.iconScale = 0.5f; // clear of the label
    next.labelSize = 58;
    eng::RectTransform* backHolder = MakeHeldButton(back, c);
    // Only replay and next get a slide motion. The back button's holder gets none, so it stays in
    // place on the card.
    parts.replayButtonMotion = SlideOut(MakeHeldButton(replay, c), {0, -900});
    parts.nextButtonMotion = SlideOut(MakeHeldButton(next, c), {0, -900});
    page->SetMotions({parts.replayButtonMotion, parts.nextButtonMotion});
    // The behaviour sits on the icon inside the button, two levels below the holder. If either
    // lookup fails, the part is simply left unset.
    if (eng::GameObject* button = ButtonIn(backHolder, "BackButton"))
        if (eng::Transform* icon = button->transform()->Find("Icon"))
            parts.backButtonBehaviour = icon->gameObject()->AddComponent<MenuIconBehaviour>();

    // The notice after the final level of the game: over the card, until "GotItButton".
    eng::UiImage* finish = MakeImage({.name = "FinishPopup",
                                      .sprite = art::RoundedRect(),
                                      .color = kCream,
                                      .anchor = {0.5f, 0},
                                      .position = {0, 330},
                                      .size = {940, 560},
                                      .sliced = true,
                                      .touches = true},
                                     t);
    YieldTouches(finish);
    eng::Transform* f = finish->transform();
    MakeImage({.name = "TrophyIcon",
               .sprite = art::Icon("trophy", 1),
               .anchor = {0.5f, 1},
               .position = {0, -110},
               .size = {150, 150}},
              f);
    MakeText(DarkText({.name = "FinishText",
                       .key = "END_FINISHED",
                       .size = 52,
                       .anchor = {0.5f, 1},
                       .position = {0, -290},
                       .box = {860, 160}}),
             f);
    MakeHeldButton({.name = "GotItButton",
                    .icon = "check",
                    .label = "END_GOT_IT",
                    .anchor = {0.5f, 0},
                    .position = {0, 110},
                    .size = {420, 150},
                    .color = kGreen},
                   f);
    // The popup repeats the card's anchor, position and size and is built after it under the same
    // page, so once shown it covers the card and its buttons exactly. It has to start hidden for
    // that reason.
    finish->gameObject()->SetActive(false);
    parts.finishPopup = finish->gameObject();
    // `parts` is moved from here, so any new part has to be filled in above this line.
    page->SetParts(std::move(parts));
}

} // namespace game

namespace game
{

// Sets a callback under the name "endGame"; the values are read when it is called, not at
// registration.
void RegisterInGamePagesState()
{
    eng::StateReport::Get().Set("endGame",
                                []() -> nlohmann::json
                                {
                                    PageHandler* h = PageHandler::Find();
                                    const EndOfLevelPage* page = h ? h->GetMenu<EndOfLevelPage>() : nullptr;
                                    // A missing handler, a missing page and a page that is not
                                    // enabled all report the same null, so a reader cannot tell
                                    // them apart.
                                    if (!page || !page->IsEnabled())
                                        return nullptr;
                                    // Rounds to three decimals, so tiny differences in the fill do
                                    // not show in the report: 0.33333 becomes 333.33, then 333,
                                    // then 0.333.
                                    const double fill = std::round(page->ProgressFill() * 1000.0) / 1000.0;
                                    // The JSON library reads a braced list as an object only when
                                    // every entry is a pair starting with a string. One entry of
                                    // another shape would turn the whole list into an array.
                                    return {{"title", page->TitleText()},
                                            {"progress",
                                             {{"shown", page->ProgressShown()},
                                              {"text", page->ProgressText()},
                                              {"fill", fill},
                                              {"done", page->IsFinished()}}},
                                            {"finishNotice", page->FinishNoticeShown()},
                                            {"buttons", page->ShownButtons()}};
                                });
}

} // namespace game
