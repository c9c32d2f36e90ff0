// The popups' layouts: settings, the endless challenge's lock, the reward page, the rating
// prompt, the message box and the one-line message.
#include "content/Art.h"
#include "content/PageParts.h"
#include "content/PageTemplates.h"
#include "framework/UiBurst.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/DailyRewardPage.h"
#include "screens/FireModeLockPage.h"
#include "screens/MessageBoxPage.h"
#include "screens/RateMenu.h"
#include "screens/RatePromptPage.h"
#include "screens/SettingsPage.h"
#include "screens/TextPopupPage.h"

#include <cmath>

namespace game
{

using namespace ui;

namespace
{

// The "off" mark over a switch's icon: a red slash with a white edge across it, so the icon
// stays in sight under it. `length` is the slash's, along the icon's diagonal.
eng::GameObject* MakeOffMark(float length, eng::Transform* button)
{
    // An empty square holder carries both pills, so turning, showing or hiding this one object
    // acts on the whole mark. It is a child of the button and goes where the button goes.
    eng::RectTransform* mark = eng::CreateUiObject("OffMark", button);
    // The holder has the slash's length on both sides; the pills below bring their own sizes and
    // sit on its centre.
    mark->SetSizeDelta({length, length});
    // The pill's own proportions (8 : 1) keep its ends round.
    const float edge = length * 1.08f;
    // The white edge is made first so that the red slash is drawn over it. For a length of 172.5
    // the edge is about 186.3 by 23.3 and the slash about 172.5 by 21.6, which leaves a white rim
    // of nearly 7 units at each end and just under 1 along the sides.
    MakeImage({.name = "SlashEdge", .sprite = art::Pill(), .size = {edge, edge / 8}}, mark->transform());
    MakeImage(
        {.name = "Slash", .sprite = art::Pill(), .color = eng::Color::Hex(0xE53945FF), .size = {length, length / 8}},
        mark->transform());
    // Turning the holder tilts both pills together about the same centre, so the rim stays even.
    // The pills themselves are laid out flat.
    mark->transform()->SetLocalEulerAngles({0, 0, -45});
    return mark->gameObject();
}

// A square switch with its icon, its name under it, and the "off" mark over the icon.
eng::GameObject* MakeSwitch(const char* name, const char* icon, const char* label, eng::Vector2 at,
                            eng::Transform* parent)
{
    // The touch reach is left out of the description here because it differs from side to side;
    // the call below sets it.
    eng::Button* b =
        MakeButton({.name = name, .icon = icon, .position = at, .size = {250, 250}, .iconScale = 0.6f}, parent);
    // The two switches are 130 apart: each reaches a little past half of that, and down over
    // its name.
    AddTouchReach(b->gameObject(), {.left = 70, .top = kFingerReach, .right = 70, .bottom = 110});
    // The name is a sibling of the button, not its child. Its box runs from 150 to 230 below the
    // switch's centre, while the button ends at 125; the downward reach of 110 extends to 235 and
    // so takes in the whole name. Change these numbers together.
    MakeText(DarkText({.name = "SwitchLabel",
                       .key = label,
                       .size = 50,
                       .position = at + eng::Vector2{0, -190},
                       .box = {320, 80}}),
             parent);
    // The first two factors give the icon's side, 250 * 0.6 = 150, and must match the size and
    // iconScale above. The slash is then 172.5 long, past the icon's side but short of its
    // diagonal of about 212.
    return MakeOffMark(250 * 0.6f * 1.15f, b->transform());
}

// A row of the other layout: the switch's name on the left, its round button on the right.
eng::GameObject* MakeSwitchRow(const char* name, const char* icon, const char* label, float y, eng::Transform* parent)
{
    // The name's box runs from -350 to 70 across and the button from 145 to 295, so even with its
    // touch reach of 35 the button starts at 110, clear of the name.
    MakeText(DarkText({.name = "RowLabel", .key = label, .size = 56, .position = {-140, y}, .box = {420, 100}}),
             parent);
    // A reach equal on all sides can go straight into the description, unlike the square switch's.
    eng::Button* b = MakeButton({.name = name,
                                 .icon = icon,
                                 .position = {220, y},
                                 .size = {150, 150},
                                 .iconScale = 0.62f,
                                 .round = true,
                                 .touchReach = kFingerReach},
                                parent);
    // The same sum as for the square switch with this button's numbers: the icon is 150 * 0.62 =
    // 93 wide and the slash about 107 long.
    return MakeOffMark(150 * 0.62f * 1.15f, b->transform());
}

// Sparkles around a point of a page, for rewards.
fw::UiBurst* MakeBurst(const char* name, eng::Vector2 at, float radius, bool rays, eng::Transform* parent)
{
    // The small box only marks the centre; the rays and sparks are placed relative to it and reach
    // far outside it.
    eng::RectTransform* rt = eng::CreateUiObject(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {10, 10});
    // The rays come before the sparks so that they lie behind them. With a radius of 300 they are
    // 780 across, reaching 390 from the centre, beyond the outermost sparks' centres.
    if (rays)
        MakeImage(
            {.name = "Rays", .sprite = art::Rays(), .color = {1, 1, 1, 0.9f}, .size = {radius * 2.6f, radius * 2.6f}},
            rt->transform());
    // Both pictures are fetched once and shared by the ten sparks.
    const eng::SpritePtr sparkle = art::Icon("sparkles", 1), star = art::Icon("star", 1);
    for (int i = 0; i < 10; ++i)
    {
        // Ten equal steps of 36 degrees around the circle; the added 0.3 radians turns the whole
        // ring by about 17 degrees.
        const float a = 6.2831853f * static_cast<float>(i) / 10 + 0.3f;
        // Even sparks sit on the full radius and odd ones on 0.8 of it, so a radius of 300 gives
        // two rings, at 300 and 240. The same test below puts sparkles on the outer ring and stars
        // on the inner.
        const float r = radius * (i % 2 ? 0.8f : 1.0f);
        // Sparks 0, 3, 6 and 9 are the large ones. Because this steps by three and the picture by
        // two, both sparkles and stars come in both sizes.
        const float size = i % 3 == 0 ? 90.0f : 64.0f;
        MakeImage({.name = "Spark",
                   .sprite = i % 2 ? star : sparkle,
                   .position = {std::cos(a) * r, std::sin(a) * r},
                   .size = {size, size}},
                  rt->transform());
    }
    // The component goes on the holder, so the caller gets one handle for the whole burst.
    return rt->gameObject()->AddComponent<fw::UiBurst>();
}

} // namespace

// Builds both switch layouts on every platform and then hides one, so the four "off" marks in the
// parts all exist whichever layout is in sight. The two layouts use the same button names, so a
// search for "SoundButton" has to start from the right layout.
void BuildSettingsPage(eng::Transform* root)
{
    // MakePage adds the page component last, so the canvas, canvas group and touch picker are
    // already on the object by then.
    SettingsPage* page = MakePage<SettingsPage>("SettingsPage", root);
    eng::Transform* t = page->transform();
    // The panel is made before the window so that it lies behind it. Here it is also a button, so
    // a press beside the window can be answered.
    MakeDarkPanel(t, true);
    eng::RectTransform* window = MakeWindow({.title = "SETTINGS_TITLE", .size = {860, 940}}, t);
    SettingsPage::Parts parts;
    eng::Transform* w = window->transform();
    // Anchored to the window's top right corner, so it keeps its place there if the window's size
    // changes. It is not put into the parts; its name is what this builder leaves to find it by.
    MakeButton({.name = "CloseButton",
                .icon = "cross",
                .anchor = {1, 1},
                .position = {-20, -20},
                .size = {120, 120},
                .color = kGrey,
                .round = true,
                .touchReach = kFingerReach},
               w);
    // The layout of phones with a home button on the screen: two big square switches.
    eng::RectTransform* android = eng::CreateUiObject("AndroidLayout", w);
    // Stretched over the window, the layout shares its centre, so positions inside it read as
    // positions in the window.
    android->Stretch();
    // Centres at -190 and 190 with a width of 250 leave the 130 between the switches that the
    // touch reach in MakeSwitch is worked out for. Moving them means changing that reach as well.
    parts.soundAndroidOffIcon =
        MakeSwitch("SoundButton", "speaker_on", "SETTINGS_SOUND", {-190, 40}, android->transform());
    parts.vibrateAndroidOffIcon =
        MakeSwitch("VibrateButton", "vibration", "SETTINGS_VIBRATION", {190, 40}, android->transform());
    // The other phones' layout: a row per switch. It shows the same state.
    eng::RectTransform* ios = eng::CreateUiObject("IosLayout", w);
    ios->Stretch();
    // The rows are 200 apart and the buttons 150 high, which leaves 50 between them. With a reach
    // of 35 each, their touch areas overlap by 20, and there the nearer button takes the press.
    parts.soundIosOffIcon = MakeSwitchRow("SoundButton", "speaker_on", "SETTINGS_SOUND_ROW", 60, ios->transform());
    parts.vibrateIosOffIcon =
        MakeSwitchRow("VibrateButton", "vibration", "SETTINGS_VIBRATION_ROW", -140, ios->transform());
    // The language: each press takes the next one; its name is written in its own language.
    MakeText(DarkText({.name = "LanguageLabel",
                       .key = "SETTINGS_LANGUAGE",
                       .size = 46,
                       .bold = false,
                       .position = {0, -265},
                       .box = {700, 70}}),
             w);
    // Made without a label, since a button's label is a text key and the language's name is not
    // looked up that way. The text is added as a child below.
    eng::Button* language =
        MakeButton({.name = "LanguageButton", .position = {0, -370}, .size = {620, 130}, .color = kGreen}, w);
    // The box leaves 20 units free at each side of the button and 10 above and below. The text is
    // handed to the page, which has to fill in the name.
    parts.languageText = MakeText({.name = "LanguageName", .size = 56, .box = {580, 110}}, language->transform());
    // The parts are moved into the page, so they must be complete by now and not be read
    // afterwards.
    page->SetParts(std::move(parts));
#if defined(__APPLE__)
    // The macro is defined for Apple's desktop builds too, so those also get the rows. The hidden
    // layout is switched off, not destroyed, and the pointers to its marks stay valid.
    android->gameObject()->SetActive(false);
#else
    ios->gameObject()->SetActive(false);
#endif
}

// Lays out the lock's picture, a description, two progress bars and two held buttons. The texts
// that change, the bars and the button holders go to the page through its parts.
void BuildFireModeLockPage(eng::Transform* root)
{
    FireModeLockPage* page = MakePage<FireModeLockPage>("FireModeLockPage", root);
    eng::Transform* t = page->transform();
    FireModeLockPage::Parts parts;
    MakeDarkPanel(t, true);
    // MakeWindow fills this in with the ribbon's text, so that the title can be changed after the
    // window is built.
    eng::Text* title = nullptr;
    eng::RectTransform* window = MakeWindow({.title = "FIRE_LOCKED", .size = {880, 980}, .ribbon = kPurple}, t, &title);
    parts.titleText = title;
    eng::Transform* w = window->transform();
    // The fire is made before the lock, so that the smaller lock is drawn over its lower right
    // corner.
    MakeImage({.name = "FireIcon", .sprite = art::Icon("fire", 1), .position = {0, 250}, .size = {190, 190}}, w);
    MakeImage({.name = "LockIcon", .sprite = art::Icon("lock", 1), .position = {80, 190}, .size = {100, 100}}, w);
    MakeText(
        DarkText(
            {.name = "AskText", .key = "DAILY_ASK", .size = 50, .bold = false, .position = {0, 110}, .box = {760, 70}}),
        w);
    // It has no text key and starts blank; the page gets the text through the parts.
    parts.descText =
        MakeText(DarkText({.name = "DescText", .text = "", .size = 64, .position = {0, 40}, .box = {760, 90}}), w);
    // Makes one progress bar at the height y. It captures the window by reference and is only used
    // while this builder runs.
    auto bar = [&](const char* name, float y)
    {
        eng::RectTransform* rt =
            eng::CreateUiObject(name, w, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {700, 110});
        // The component sits on the bar's own holder. Both bars name their meter "Fill", which
        // stays clear because each has a separate parent. The status line lies above the meter, at
        // 30 against -24.
        auto* b = rt->gameObject()->AddComponent<UnlockProgressBar>();
        b->SetParts({.meter = MakeMeter("Fill", kPurple, {0, -24}, rt->transform()),
                     .statusText = MakeText(DarkText({.name = "StatusText",
                                                      .text = "",
                                                      .size = 40,
                                                      .bold = false,
                                                      .position = {0, 30},
                                                      .box = {660, 60}}),
                                            rt->transform())});
        return b;
    };
    // The bars are 110 high and 120 apart, so 10 units stay free between them.
    parts.starBar = bar("StarBar", -80);
    parts.crownBar = bar("CrownBar", -200);
    // At these places the two buttons overlap: OK spans -190 to 190 and the other 70 to 370. To
    // show both, one holder has to be moved first.
    parts.okButton = MakeHeldButton(
        {.name = "OkButton", .label = "FIRE_OK", .position = {0, -370}, .size = {380, 150}, .color = kGreen}, w);
    // The path starts inside the holder: first the button by its name, then its "Label". The
    // result is used without a check, so the button must keep its label, and a new button name
    // must be repeated in the path.
    parts.okText = parts.okButton->transform()->Find("OkButton/Label")->GetComponent<eng::Text>();
    parts.retryButton =
        MakeHeldButton({.name = "TryButton", .label = "FIRE_TRY", .position = {220, -370}, .size = {300, 150}}, w);
    parts.tryText = parts.retryButton->transform()->Find("TryButton/Label")->GetComponent<eng::Text>();
    page->SetParts(std::move(parts));
}

// The order of the calls is the drawing order: the glow goes behind the window, while the gift,
// its badge and the second burst go in front.
void BuildDailyRewardPage(eng::Transform* root)
{
    DailyRewardPage* page = MakePage<DailyRewardPage>("DailyRewardPage", root);
    eng::Transform* t = page->transform();
    DailyRewardPage::Parts parts;
    MakeDarkPanel(t, false);
    // The gift sits above the window's title ribbon, in its glow, and leaves the title in sight.
    constexpr eng::Vector2 kGiftAt{0, 290};
    // Made before the window, whose top edge is at -300 + 320 = 20. The glow reaches lower than
    // that, and the part that does is covered by the card.
    parts.effect = MakeBurst("ShowEffect", kGiftAt, 300, true, t);
    eng::RectTransform* window = MakeWindow({.title = "DAILY_TITLE", .position = {0, -300}, .size = {860, 640}}, t);
    eng::Transform* w = window->transform();
    // This title and the next share one place, so just one of them should be active at a time; the
    // daily one is on at the start. The parts keep their game objects, which is what switching
    // them needs.
    parts.dailyTitleText =
        MakeText(
            DarkText({.name = "DailyTitle", .key = "DAILY_GIFT", .size = 60, .position = {0, 150}, .box = {780, 90}}),
            w)
            ->gameObject();
    // A finished block's reward has a title of its own in the same place.
    parts.blockTitleText = MakeText(DarkText({.name = "BlockTitle",
                                              .key = "BLOCK_COMPLETE",
                                              .size = 60,
                                              .position = {0, 150},
                                              .box = {780, 90},
                                              .active = false}),
                                    w)
                               ->gameObject();
    MakeText(DarkText({.name = "RewardText",
                       .key = "DAILY_HINT",
                       .size = 44,
                       .bold = false,
                       .position = {0, 60},
                       .box = {780, 80}}),
             w);
    // The hints held: a bulb and the count.
    eng::UiImage* held = MakeImage({.name = "HintsHeld",
                                    .sprite = art::RoundedRect(),
                                    .color = {1, 0.9f, 0.75f, 1},
                                    .position = {0, -60},
                                    .size = {300, 110},
                                    .sliced = true},
                                   w);
    MakeImage({.name = "BulbIcon", .sprite = art::Icon("light_bulb", 1), .position = {-80, 0}, .size = {86, 86}},
              held->transform());
    // The count starts as the plain text "0", not a key. Its box runs from -30 to 110, beside the
    // bulb, which ends at -37.
    parts.hintNumberText =
        MakeText(DarkText({.name = "HintNumberText", .text = "0", .size = 64, .position = {40, 0}, .box = {140, 100}}),
                 held->transform());
    // The part is the holder's object, not the button's, so hiding it hides the shadow as well.
    parts.collectButton = MakeHeldButton({.name = "CollectButton",
                                          .icon = "check",
                                          .label = "DAILY_COLLECT",
                                          .position = {0, -220},
                                          .size = {480, 160},
                                          .color = kGreen},
                                         w)
                              ->gameObject();
    // A child of the page, not of the window, so its position is in page units. It spans 125 to
    // 455 in height, above the card's top edge at 20.
    MakeImage({.name = "GiftIcon", .sprite = art::Icon("gift", 1), .position = kGiftAt, .size = {330, 330}}, t);
    MakeImage({.name = "BulbBadge",
               .sprite = art::Icon("light_bulb", 1),
               .position = kGiftAt + eng::Vector2{125, -75},
               .size = {140, 140}},
              t);
    // Centred on the held hints: they sit at -60 in a window placed at -300, which is -360 on the
    // page. If the window or the hints move, this has to follow. It has no rays.
    parts.addedEffect = MakeBurst("AddedEffect", {0, -360}, 200, false, t);
    page->SetParts(std::move(parts));
}

// Builds two windows in the same place, each in a bar of its own, and leaves both active; the page
// gets both bars to choose between. The backdrop is not a button here, so it just catches presses.
void BuildRatePromptPage(eng::Transform* root)
{
    RatePromptPage* page = MakePage<RatePromptPage>("RatePromptPage", root);
    eng::Transform* t = page->transform();
    RatePromptPage::Parts parts;
    MakeDarkPanel(t, false);
    eng::SpritePtr heart = art::Icon("heart", 1);

    // The like bar: "Do you like Tovara ?"
    // Each bar holds its window and the window's shadow, so a hidden bar leaves no shadow behind.
    auto barHolder = [t](const char* name)
    {
        // The holder fills the page, so a window inside it is placed as if it were on the page
        // itself.
        eng::RectTransform* rt = eng::CreateUiObject(name, t);
        rt->Stretch();
        return rt;
    };
    eng::RectTransform* likeBar = barHolder("LikeBar");
    eng::RectTransform* like = MakeWindow({.title = "RATE_ENJOYING", .size = {860, 900}}, likeBar->transform());
    parts.doYouLikeBar = likeBar->gameObject();
    eng::Transform* l = like->transform();
    // No picture is given here; the image goes to the page through the parts so that one can be
    // set later. The same holds for the rating bar's icon.
    parts.gameIcon = MakeImage({.name = "GameIcon", .position = {0, 170}, .size = {260, 260}}, l);
    MakeImage({.name = "Heart", .sprite = heart, .position = {120, 70}, .size = {110, 110}}, l);
    parts.rateText = MakeText(
        DarkText({.name = "RateText", .key = "RATE_LIKE", .size = 66, .position = {0, -60}, .box = {780, 100}}), l);
    MakeButton({.name = "YesButton",
                .icon = "thumbs_up",
                .label = "RATE_YES",
                .position = {0, -210},
                .size = {520, 150},
                .color = kGreen},
               l);
    // The label size is fixed at 44 instead of following the button's height. Both bars have an
    // "ExitButton", so a search by that name must start from one bar.
    MakeButton({.name = "ExitButton",
                .label = "RATE_NOT_REALLY",
                .position = {0, -360},
                .size = {420, 110},
                .color = kGrey,
                .labelSize = 44},
               l);

    // The rating bar: five stars and the way to the store page.
    eng::RectTransform* rateBar = barHolder("RateBar");
    eng::RectTransform* rate = MakeWindow({.title = "RATE_TITLE", .size = {860, 960}}, rateBar->transform());
    parts.rateBar = rateBar->gameObject();
    eng::Transform* r = rate->transform();
    parts.gameIconRate = MakeImage({.name = "GameIcon", .position = {0, 210}, .size = {230, 230}}, r);
    const eng::SpritePtr star = art::Icon("glowing_star", 1);
    // The stars' centres run from -240 to 240 in steps of 120, and a width of 110 leaves 10
    // between them. They are plain pictures that take no touches, so they do not set a rating.
    for (int i = 0; i < 5; ++i)
        MakeImage({.name = "RateStar",
                   .sprite = star,
                   .position = {-240.0f + 120.0f * static_cast<float>(i), 30},
                   .size = {110, 110}},
                  r);
    MakeText(DarkText({.name = "PleaseText",
                       .key = "RATE_PLEASE",
                       .size = 46,
                       .bold = false,
                       .position = {0, -100},
                       .box = {760, 140}}),
             r);
    MakeButton({.name = "RateButton", .icon = "star", .label = "RATE_RATE", .position = {0, -250}, .size = {520, 150}},
               r);
    MakeButton({.name = "ExitButton",
                .label = "RATE_NO_THANKS",
                .position = {0, -400},
                .size = {420, 110},
                .color = kGrey,
                .labelSize = 44},
               r);
    page->SetParts(std::move(parts));
}

// Unlike the other builders here, this one hands over no parts; the children's names are what it
// leaves to find them by.
void BuildRateMenu(eng::Transform* root)
{
    RateMenu* page = MakePage<RateMenu>("RateMenu", root);
    eng::Transform* t = page->transform();
    MakeDarkPanel(t, true);
    eng::RectTransform* window = MakeWindow({.title = "RATE_TITLE", .size = {860, 760}}, t);
    eng::Transform* w = window->transform();
    MakeButton({.name = "BackButton",
                .icon = "cross",
                .anchor = {1, 1},
                .position = {-20, -20},
                .size = {120, 120},
                .color = kGrey,
                .round = true,
                .touchReach = kFingerReach},
               w);
    const eng::SpritePtr star = art::Icon("glowing_star", 1);
    // The same row of five stars as in the rating prompt, at another height.
    for (int i = 0; i < 5; ++i)
        MakeImage({.name = "RateStar",
                   .sprite = star,
                   .position = {-240.0f + 120.0f * static_cast<float>(i), 150},
                   .size = {110, 110}},
                  w);
    MakeText(DarkText({.name = "PleaseText",
                       .key = "RATE_ASK",
                       .size = 46,
                       .bold = false,
                       .position = {0, 0},
                       .box = {760, 140}}),
             w);
    MakeButton({.name = "RateButton", .icon = "star", .label = "RATE_RATE", .position = {0, -200}, .size = {520, 150}},
               w);
}

// One page serves many messages, so the title and button labels given here are just starting
// values. The parts carry the texts and the three button holders that a message can change, hide
// or move.
void BuildMessageBoxPage(eng::Transform* root)
{
    MessageBoxPage* page = MakePage<MessageBoxPage>("MessageBoxPage", root);
    eng::Transform* t = page->transform();
    MessageBoxPage::Parts parts;
    MakeDarkPanel(t, true);
    eng::Text* title = nullptr;
    eng::RectTransform* window =
        MakeWindow({.title = "LEAVE_TITLE", .size = {880, 760}}, t, &title); // each box sets its own
    parts.titleText = title;
    eng::Transform* w = window->transform();
    // Starts blank; the box of 780 by 260 leaves room for several lines at size 50.
    eng::Text* message = MakeText(
        DarkText(
            {.name = "MessageText", .text = "", .size = 50, .bold = false, .position = {0, 120}, .box = {780, 260}}),
        w);
    parts.messageText = message;
    // Each button in a holder, so a button left out or moved takes its shadow along.
    parts.primaryButton = MakeHeldButton(
        {.name = "PrimaryButton", .label = "MB_OK", .position = {0, -110}, .size = {560, 150}, .color = kGreen}, w);
    // The secondary button spans -395 to -15 and the tertiary 15 to 395, so the pair is centred
    // with 30 units between. With one of them hidden, the other stays off centre until its holder
    // is moved.
    parts.secondaryButton = MakeHeldButton({.name = "SecondaryButton",
                                            .label = "MB_CANCEL",
                                            .position = {-205, -270},
                                            .size = {380, 120},
                                            .labelSize = 48},
                                           w);
    parts.tertiaryButton = MakeHeldButton({.name = "TertiaryButton",
                                           .label = "MB_LATER",
                                           .position = {205, -270},
                                           .size = {380, 120},
                                           .color = kGrey,
                                           .labelSize = 48},
                                          w);
    // The paths go from the holder through the button's name to its label, so renaming a button
    // above means changing its path here.
    parts.secondaryText = parts.secondaryButton->transform()->Find("SecondaryButton/Label")->GetComponent<eng::Text>();
    parts.tertiaryText = parts.tertiaryButton->transform()->Find("TertiaryButton/Label")->GetComponent<eng::Text>();
    page->SetParts(std::move(parts));
}

// There is no dark panel, and the bar is a picture that takes no touches, so this page is not
// modal as the other popups are.
void BuildTextPopupPage(eng::Transform* root)
{
    TextPopupPage* page = MakePage<TextPopupPage>("TextPopupPage", root);
    eng::Transform* t = page->transform();
    TextPopupPage::Parts parts;
    // The canvas comes from MakePage. This is the one builder here that sets a sorting order
    // itself, so its place does not rest on the order in which the pages are built.
    page->GetComponent<eng::Canvas>()->SetSortingOrder(Page::kPinnedOnTop);
    // The message sits a little above the middle, clear of the object and the buttons.
    eng::RectTransform* place =
        eng::CreateUiObject("Place", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 330}, {1000, 200});
    // Made before the text so that it lies behind it. The text's box is 60 narrower and 20 lower
    // than the bar, which keeps the lettering off the rounded edge.
    parts.bar = MakeImage({.name = "Bar",
                           .sprite = art::RoundedRect(),
                           .color = {0.24f, 0.12f, 0.07f, 0.86f},
                           .size = {980, 190},
                           .sliced = true},
                          place->transform());
    eng::Text* text =
        MakeText({.name = "PopupText", .text = "", .size = 58, .outline = eng::Color::Clear(), .box = {920, 170}},
                 place->transform());
    // Long messages shrink to fit the box, from 58 down to 30 at the smallest. The upper limit
    // equals the text's own size, so short messages are not enlarged.
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 30;
    text->resizeTextMaxSize = 58;
    parts.popupText = text;
    // The rectangle of the same text object, handed over beside the text so that the page can
    // reach its placement directly.
    parts.textRect = text->GetComponent<eng::RectTransform>();
    page->SetParts(std::move(parts));
}

} // namespace game
