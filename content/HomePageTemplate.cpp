// The home page's layout.
#include "content/Art.h"
#include "content/DailyPages.h"
#include "content/PageParts.h"
#include "content/PageTemplates.h"
#include "gameplay/FireIconWiggle.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progress/LevelEntry.h"
#include "screens/HomePage.h"

namespace game
{

using namespace ui;

// An entry whose object is "cup" gives "levels/textures/cup.png".
std::string LevelPicturePath(const LevelEntry& e) { return "levels/textures/" + e.object + ".png"; }

// Gives null when the texture doesn't load, so whoever calls it through `parts.levelPicture` must
// cope with having no sprite.
eng::SpritePtr LevelPicture(const LevelEntry& e)
{
    eng::TexturePtr tex = eng::Texture::Load(LevelPicturePath(e));
    return tex ? eng::Sprite::Create(tex, 100.0f) : nullptr;
}

namespace
{

// Positions count from each button's own top corner, so the left pair has positive x and the
// settings button negative x. The left pair stands 290 - 115 = 175 units apart at a width of 150,
// leaving a gap of 25. These buttons aren't stored in the page's parts; their names are the handle
// left for finding them.
void BuildCornerButtons(eng::Transform* t)
{
    // The corners: the store page and the leaderboards on the left, settings on the right.
    const eng::Vector2 corner{150, 150};
    MakeButton({.name = "RateButton",
                .icon = "glowing_star",
                .anchor = {0, 1},
                .position = {115, -115},
                .size = corner,
                .round = true,
                .touchReach = kFingerReach},
               t);
    MakeButton({.name = "LeaderboardButton",
                .icon = "trophy",
                .anchor = {0, 1},
                .position = {290, -115},
                .size = corner,
                .round = true,
                .touchReach = kFingerReach},
               t);
    MakeButton({.name = "SettingsButton",
                .icon = "gear",
                .anchor = {1, 1},
                .position = {-115, -115},
                .size = corner,
                .round = true,
                .touchReach = kFingerReach},
               t);
}

// The game's name and its tagline.
void BuildTitle(eng::Transform* t)
{
    // `key` names an entry in the game's texts, where the counts further down start from literal
    // `text`.
    MakeText({.name = "TitleText",
              .key = "GAME_NAME",
              .size = 190,
              .anchor = {0.5f, 1},
              .position = {0, -330},
              .box = {1000, 260}},
             t);
    MakeText({.name = "TaglineText",
              .key = "TAGLINE",
              .size = 58,
              .bold = false,
              .anchor = {0.5f, 1},
              .position = {0, -470},
              .box = {1000, 100}},
             t);
}

// Fills `starText` and `crownText`. Icons and counts are children of the panel, so moving the
// panel moves them all. Each count sits 115 units right of its icon (-200 to -85, and 80 to 195);
// keep that distance when shifting a pair.
void BuildTotals(HomePage::Parts& parts, eng::Transform* t)
{
    // The totals: a star and a crown, each with its count.
    eng::UiImage* bar = MakeImage({.name = "TotalsPanel",
                                   .sprite = art::RoundedRect(),
                                   .color = {1, 1, 1, 0.4f},
                                   .anchor = {0.5f, 1},
                                   .position = {0, -600},
                                   .size = {560, 120},
                                   .sliced = true},
                                  t);
    MakeImage({.name = "StarIcon", .sprite = art::Icon("star", 1), .position = {-200, 0}, .size = {88, 88}},
              bar->transform());
    // The state report reads the first whole number out of this label, and likewise out of the
    // crown's, so the digits must stay in the text.
    parts.starText = MakeText({.name = "StarText", .text = "0", .size = 68, .position = {-85, 0}, .box = {150, 110}},
                              bar->transform());
    MakeImage({.name = "CrownIcon", .sprite = art::Icon("crown", 1), .position = {80, 0}, .size = {88, 88}},
              bar->transform());
    parts.crownText = MakeText({.name = "CrownText", .text = "0", .size = 68, .position = {195, 0}, .box = {150, 110}},
                               bar->transform());
}

// Fills `picture`, `levelPicture` and `levelText`. The plate is made before the picture so that it
// is drawn behind it. Both share the centre {0, 60}, and 500 within 700 leaves 100 units of plate
// showing on each side.
void BuildNextLevel(HomePage::Parts& parts, eng::Transform* t)
{
    // The level that plays next.
    MakeImage({.name = "Plate",
               .sprite = art::SoftDot(),
               .color = {1, 1, 1, 0.6f},
               .position = {0, 60},
               .size = {700, 700},
               .sliced = true},
              t);
    // Made without a sprite, since the level isn't known while the page is being built.
    parts.picture = MakeImage({.name = "Picture", .position = {0, 60}, .size = {500, 500}}, t);
    // Hands over the function itself, not a picture, so the page can ask for the sprite of
    // whichever level entry it has to show.
    parts.levelPicture = LevelPicture;
    // The "1" only fills the text's argument until the real number is set. The state report takes
    // the first digits it finds here as the next level, so a wording with another number ahead of
    // it would be reported wrongly.
    parts.levelText = MakeText({.name = "LevelNumberText",
                                .key = "HOME_LEVEL",
                                .args = {"1"},
                                .size = 84,
                                .anchor = {0.5f, 0},
                                .position = {0, 790},
                                .box = {800, 130}},
                               t);
}

// The ways to play: the next level, the level list and the endless run.
void BuildPlayButtons(HomePage::Parts& parts, eng::Transform* t)
{
    // Everything in this group is measured up from the bottom edge: this button at 580, the pair
    // at 350, the best score at 232. The pair's centres are 430 apart and each is 410 wide, so
    // together they span 840, the width of this button, with 20 between them. Change these widths
    // and positions together.
    MakeButton({.name = "PlayLevelButton",
                .icon = "play",
                .label = "HOME_PLAY",
                .anchor = {0.5f, 0},
                .position = {0, 580},
                .size = {840, 190},
                .color = kGreen},
               t);
    // The button is kept in a local because the "new" mark below is attached to it.
    eng::Button* levels = MakeButton({.name = "LevelButton",
                                      .icon = "levels",
                                      .label = "HOME_LEVELS",
                                      .anchor = {0.5f, 0},
                                      .position = {-215, 350},
                                      .size = {410, 160},
                                      .labelSize = 54},
                                     t);
    // Starts switched off. The part holds the game object rather than the image, as it is the
    // object that gets switched on and off.
    parts.newIcon = MakeImage({.name = "NewIcon",
                               .sprite = art::Icon("new", 1),
                               .anchor = {1, 1},
                               .position = {-10, -8},
                               .size = {90, 90},
                               .active = false},
                              levels->transform())
                        ->gameObject();
    eng::Button* endless = MakeButton({.name = "PlayEndlessButton",
                                       .icon = "fire",
                                       .label = "HOME_ENDLESS",
                                       .anchor = {0.5f, 0},
                                       .position = {215, 350},
                                       .size = {410, 160},
                                       .color = kPurple,
                                       .labelSize = 50},
                                      t);
    // Unlike the "new" mark, this one isn't switched off here. The state report derives
    // `endlessLocked` from whether this object is active, so the lock must be hidden by
    // deactivating it, not by fading or moving it.
    parts.endlessLock = MakeImage({.name = "LockBadge",
                                   .sprite = art::Icon("lock", 1),
                                   .anchor = {1, 1},
                                   .position = {-12, -10},
                                   .size = {80, 80}},
                                  endless->transform())
                            ->gameObject();
    // The icon is looked up by its name among the button's children. If there is none under that
    // name, the button still works and just goes without the wiggle.
    if (eng::Transform* icon = endless->transform()->Find("Icon"))
        icon->gameObject()->AddComponent<FireIconWiggle>();
    // A child of the page, not of the endless button, so it has to repeat the button's x of 215
    // and width of 410 to stay lined up beneath it. It starts empty and hidden; while it holds no
    // digits the state report gives null for the best score.
    parts.bestText = MakeText({.name = "EndlessBestText",
                               .text = "",
                               .size = 44,
                               .outline = {0.3f, 0.16f, 0.45f, 0.9f},
                               .anchor = {0.5f, 0},
                               .position = {215, 232},
                               .box = {410, 60},
                               .active = false},
                              t);
}

} // namespace

// Each builder adds its objects under the same page, and those that create something the page must
// reach later also write it into the shared `parts`. The order of the calls is the order of the
// children, so a later group is drawn over an earlier one where they overlap.
void BuildHomePage(eng::Transform* root)
{
    HomePage* page = MakePage<HomePage>("HomePage", root);
    eng::Transform* t = page->transform();
    HomePage::Parts parts;

    BuildCornerButtons(t);
    BuildTitle(t);
    BuildTotals(parts, t);
    BuildNextLevel(parts, t);
    BuildPlayButtons(parts, t);
    BuildDailyChallengeButton(parts, t);
    // Must stay last: `parts` is moved into the page here, so a field filled in afterwards would
    // never reach it.
    page->SetParts(std::move(parts));
}

} // namespace game
