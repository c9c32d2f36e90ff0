// The level list's layout: the header with its tabs, the normal blocks' list, the special
// blocks' carousel, and the templates of a block panel and of a level item.
#include "content/Art.h"
#include "content/PageParts.h"
#include "content/PageTemplates.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/BlockProgressInfo.h"
#include "screens/CircularScrollList.h"
#include "screens/LevelBlockPanel.h"
#include "screens/LevelItem.h"
#include "screens/LevelListPage.h"
#include "screens/StarCrownCount.h"
#include "screens/TabButton.h"

namespace game
{

using namespace ui;

namespace
{

// Four cells of 236 take 944 of this width, which leaves 28 on either side of a row of four.
constexpr float kPanelWidth = 1000;
constexpr float kHeaderHeight = 230; // title and condition or progress, above the grid
// An item is 21 narrower and 17 lower than its cell. The touch reach, the list's height and the
// panel's height are worked out from these two sizes, but the page's blockHeight of 1340 is a
// plain number and has to be changed along with them.
const eng::Vector2 kItemSize{215, 245};
const eng::Vector2 kCellSize{236, 262};

// Builds one item with sample content (number 1, all three stars, the lock and the "new" mark) and
// hands back its LevelItem. MakeBlockPanel passes this function on as the panel's item template,
// so it has to work for any parent and keep no state of a single item.
LevelItem* MakeLevelItem(eng::Transform* parent)
{
    // Whole cards at the item's size: 128 items in the list, so one quad each, not nine.
    const int w = static_cast<int>(kItemSize.x), h = static_cast<int>(kItemSize.y);
    // Both frames are static: the first call draws them and every later item shares the same two
    // sprites.
    static const eng::SpritePtr normalFrame = art::FramedCard(eng::Color::White(), eng::Color::Hex(0xF4A36BFF), w, h);
    static const eng::SpritePtr specialFrame =
        art::FramedCard(eng::Color::Hex(0xF6EEFFFF), eng::Color::Hex(0xA77BE0FF), w, h);
    eng::UiImage* frame = MakeImage(
        {.name = "LevelButton", .sprite = normalFrame, .anchor = {0.5f, 1}, .size = kItemSize, .touches = true},
        parent);
    // MakeImage keeps the aspect of a picture that is not sliced; the card has to fill its rect
    // exactly, so that is turned off again.
    frame->preserveAspect = false;
    eng::GameObject* go = frame->gameObject();
    go->AddComponent<eng::Button>();
    // The gaps between the items belong to the nearer item, not to the list behind them.
    const eng::Vector2 gap = (kCellSize - kItemSize) * 0.5f;
    // Half the gap on each side, 10.5 across and 8.5 up and down, so the areas of two items one
    // cell apart meet in the middle of the gap without overlapping.
    AddTouchReach(go, {.left = gap.x, .top = gap.y, .right = gap.x, .bottom = gap.y});
    eng::Transform* t = frame->transform();
    MakeImage({.name = "Picture", .position = {0, 24}, .size = {165, 165}}, t);
    // A fully clear image: it shows nothing itself and only gives the slots and stars a common
    // parent near the item's lower edge.
    eng::UiImage* holder =
        MakeImage({.name = "StarHolder", .color = eng::Color::Clear(), .position = {0, -86}, .size = {190, 60}}, t);
    const eng::SpritePtr star = art::Icon("star", 1);
    for (int i = 0; i < 3; ++i)
    {
        // The centres fall at -58, 0 and 58. With stars 58 wide the row spans 174 of the holder's
        // 190.
        const eng::Vector2 at{-58.0f + 58.0f * static_cast<float>(i), 0};
        MakeImage(
            {.name = "Slot", .sprite = star, .color = {0.36f, 0.2f, 0.12f, 0.22f}, .position = at, .size = {50, 50}},
            holder->transform());
        const std::string name = "Star0" + std::to_string(i + 1);
        // The star is made after its slot and is larger, 58 against 50, so a shown star covers the
        // slot and a hidden one leaves the faint slot visible.
        MakeImage({.name = name.c_str(), .sprite = star, .position = at, .size = {58, 58}}, holder->transform());
    }
    MakeText(DarkText({.name = "LevelNumberText", .text = "1", .size = 92, .position = {0, 4}, .box = {200, 150}}), t);
    MakeImage({.name = "LockedImage", .sprite = art::Icon("lock", 1), .color = {1, 1, 1, 0.85f}, .size = {96, 96}}, t);
    // Centred 14 in from the top right corner, so the 78 wide mark sticks out 25 beyond the card
    // on both sides.
    MakeImage(
        {.name = "NewIcon", .sprite = art::Icon("new", 1), .anchor = {1, 1}, .position = {-14, -14}, .size = {78, 78}},
        t);
    auto* item = go->AddComponent<LevelItem>();
    // The image starts with the normal frame; the item holds both, so it can change its look
    // without drawing a new card.
    item->m_normalFrame = normalFrame;
    item->m_specialFrame = specialFrame;
    return item;
}

// Builds one block: a card with its header and an empty list. The parts are gathered in one struct
// while the tree grows and handed to the panel at the end. BuildLevelListPage passes this function
// to the page as its block template, for normal and special blocks alike.
LevelBlockPanel* MakeBlockPanel(eng::Transform* parent, int id, bool special)
{
    // The rows set the height: a normal block has 230 + 4 * 262 + 40 = 1318, a special one 230 + 2
    // * 262 + 40 = 794. The last 40 is the margin below the list.
    const int rows = special ? 2 : 4;
    const float height = kHeaderHeight + kCellSize.y * static_cast<float>(rows) + 40;
    eng::RectTransform* rt = eng::CreateUiObject(special ? "SpecialBlock" : "Block", parent, {0.5f, 1}, {0.5f, 1},
                                                 {0.5f, 1}, {0, special ? -10.0f : 0.0f}, {kPanelWidth, height});
    eng::GameObject* go = rt->gameObject();
    auto* card = go->AddComponent<eng::UiImage>();
    card->sprite = art::RoundedRect();
    card->type = eng::ImageType::Sliced;
    card->color = special ? eng::Color{0.97f, 0.93f, 1, 0.9f} : eng::Color{1, 0.98f, 0.95f, 0.88f};
    // The card takes no touches, so a drag that starts on it reaches the viewport behind.
    card->raycastTarget = false;
    auto* panel = go->AddComponent<LevelBlockPanel>();
    LevelBlockPanel::Parts parts;
    parts.id = id;
    parts.special = special;
    parts.cellSize = kCellSize;
    parts.picture = LevelPicturePath;
    // The function itself is passed, not its result: no item is built here.
    parts.itemTemplate = MakeLevelItem;

    // Centred 112 below the panel's top and 200 high, the header covers 12 to 212 and so ends
    // above the list, which begins at 230.
    eng::RectTransform* header = eng::CreateUiObject("Header", rt->transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                                                     {0, -112}, {kPanelWidth, 200});
    eng::Transform* h = header->transform();
    parts.titleText =
        MakeText(DarkText({.name = "TitleText", .text = "", .size = 66, .position = {0, 44}, .box = {900, 90}}), h);
    eng::Text* unlock = MakeText(DarkText({.name = "UnlockText",
                                           .text = "",
                                           .size = 46,
                                           .color = {},
                                           .bold = false,
                                           .position = {0, -44},
                                           .box = {920, 80}}),
                                 h);
    // DarkText overwrites the colour in the description with its own brown, so this lighter one
    // can only be set once the text exists.
    unlock->color = eng::Color::Hex(0x8A5A44FF);
    // A condition of several parts shrinks to fit the panel rather than running off its edge.
    unlock->resizeTextForBestFit = true;
    unlock->resizeTextMinSize = 26;
    // The same as the size the text is made with: best fit may shrink a long condition down to 26
    // but does not enlarge a short one.
    unlock->resizeTextMaxSize = 46;
    parts.unlockText = unlock;

    // The progress: a meter with the count on it, and the gift that finishing the block brings.
    eng::RectTransform* progress =
        eng::CreateUiObject("Progress", h, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-30, -44}, {640, 60});
    auto* info = progress->gameObject()->AddComponent<BlockProgressInfo>();
    // The members of a braced list are evaluated in order, so the meter is made first, then the
    // count that lies on it, then the gift. Swapping the members would change which one is drawn
    // on top.
    info->SetParts(
        {.meter = MakeMeter("Meter", kGreen, {}, progress->transform()),
         .progressText =
             MakeText({.name = "ProgressText", .text = "0/16", .size = 40, .box = {400, 60}}, progress->transform()),
         .giftIcon =
             MakeImage({.name = "GiftIcon", .sprite = art::Icon("gift", 1), .position = {350, 4}, .size = {96, 96}},
                       progress->transform())
                 ->gameObject()});
    parts.blockInfo = info;

    // Pivot and anchor are both at the top, so the list hangs from the header's lower edge and its
    // height, 1048 or 524, runs downwards.
    parts.list = eng::CreateUiObject("List", rt->transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -kHeaderHeight},
                                     {kPanelWidth, kCellSize.y * static_cast<float>(rows)});
    // The parts are moved from here, so everything the panel needs has to be filled in above.
    panel->SetParts(std::move(parts));
    return panel;
}

// A list area below the header: its own clipping viewport that also catches drags on empty
// space.
eng::RectTransform* MakeViewport(const char* name, eng::Transform* parent, float top)
{
    eng::RectTransform* rt = eng::CreateUiObject(name, parent);
    // Anchored to all four corners of the parent, the viewport follows the page's size; with a top
    // of 360 only its upper edge is pulled in, by 360.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, -top});
    eng::GameObject* go = rt->gameObject();
    auto* img = go->AddComponent<eng::UiImage>();
    // Invisible, yet a touch target: without a graphic here a drag that starts between the panels
    // would have nothing to land on.
    img->color = eng::Color::Clear();
    img->raycastTarget = true;
    YieldTouches(img);
    go->AddComponent<eng::RectMask2D>();
    return rt;
}

// A tab of the list; its label is a text key.
TabButton* MakeTab(const char* name, const char* label, float x, eng::Color color, eng::Transform* parent)
{
    // At x of -240 and 240 the two tabs, each 440 wide, leave 40 between them. They reach down to
    // 328 below the page's top, 32 above the lists.
    eng::Button* b = MakeButton(
        {.name = name, .label = label, .anchor = {0.5f, 1}, .position = {x, -268}, .size = {440, 120}, .color = color},
        parent);
    auto* tb = b->gameObject()->AddComponent<TabButton>();
    // Larger than the tab by 12 on each side. Its middle is clear, so although it is made after
    // the label it leaves the label readable.
    eng::UiImage* glow = MakeImage({.name = "Glow",
                                    .sprite = art::FramedRect(eng::Color::Clear(), eng::Color::White()),
                                    .size = {464, 144},
                                    .sliced = true},
                                   b->transform());
    tb->SetGlow(glow);
    return tb;
}

// Has to be the first piece built on the page, so that the lists, header and tabs lie over it. As
// a touch target it also keeps presses on empty places from reaching a level underneath.
void BuildListBackground(LevelListPage::Parts& parts, eng::Transform* t)
{
    // Its own background: the list also opens over a level.
    eng::RectTransform* bg = eng::CreateUiObject("Background", t);
    bg->Stretch();
    auto* bgImage = bg->gameObject()->AddComponent<eng::UiImage>();
    bgImage->sprite = art::Gradient(kMenuBackdropTop, kMenuBackdropBottom);
    bgImage->raycastTarget = true;
    YieldTouches(bgImage);
    parts.background = bg->gameObject();
}

// The normal blocks' list: a vertical scroll of block panels.
void BuildClassicList(LevelListPage::Parts& parts, eng::Transform* t, float top)
{
    eng::RectTransform* classic = MakeViewport("ClassicList", t, top);
    parts.classicList = classic->gameObject();
    auto* scroll = classic->gameObject()->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = true;
    // Stretched across the viewport's width and hung from its top, so a change of height moves
    // only the lower end. It starts at the height of one block.
    eng::RectTransform* holder =
        eng::CreateUiObject("ClassicHolder", classic->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1340});
    scroll->SetContent(holder);
    parts.classicScroll = scroll;
    parts.classicHolder = holder;
}

// The special blocks' carousel, one block at a time, with its buttons and dots.
void BuildSpecialCarousel(LevelListPage::Parts& parts, eng::Transform* t, float top)
{
    eng::RectTransform* special = MakeViewport("SpecialList", t, top);
    parts.specialList = special->gameObject();
    eng::RectTransform* specialHolder = eng::CreateUiObject("SpecialHolder", special->transform());
    specialHolder->Stretch();
    auto* carousel = special->gameObject()->AddComponent<CircularScrollList>();
    // The spacing is 80 more than the width of a panel.
    carousel->SetSpacing(1080);
    carousel->SetContent(specialHolder);
    parts.specialCarousel = carousel;
    parts.specialHolder = specialHolder;
    // Under the carousel: the way to the block before, a dot per block, the way to the next.
    MakeButton({.name = "PrevBlockButton",
                .icon = "back",
                .anchor = {0.5f, 1},
                .position = {-330, -930},
                .size = {140, 140},
                .color = kPurple,
                .round = true,
                .touchReach = kFingerReach},
               special->transform());
    MakeButton({.name = "NextBlockButton",
                .icon = "next",
                .anchor = {0.5f, 1},
                .position = {330, -930},
                .size = {140, 140},
                .color = kPurple,
                .round = true,
                .touchReach = kFingerReach},
               special->transform());
    for (int i = 0; i < 8; ++i)
        carousel->AddDot(MakeImage({.name = "Dot",
                                    .sprite = art::Disc(),
                                    .anchor = {0.5f, 1},
                                    .position = {-60.0f + 60.0f * static_cast<float>(i), -930},
                                    .size = {34, 34}},
                                   special->transform()));
}

// Takes no Parts, unlike the other builders: the page is handed nothing from the header, and the
// totals have their own StarCrownCount.
void BuildListHeader(eng::Transform* t)
{
    // The header: back, the title, the totals.
    MakeButton({.name = "BackButton",
                .icon = "back",
                .anchor = {0, 1},
                .position = {115, -115},
                .size = {150, 150},
                .round = true,
                .touchReach = kFingerReach},
               t);
    MakeText({.name = "TitleText",
              .key = "LIST_TITLE",
              .size = 96,
              .anchor = {0.5f, 1},
              .position = {-60, -115},
              .box = {520, 140}},
             t);
    // The totals: room for three digits beside each icon (256 stars and 128 crowns at most).
    eng::UiImage* totals = MakeImage({.name = "Totals",
                                      .sprite = art::RoundedRect(),
                                      .color = {1, 1, 1, 0.45f},
                                      .anchor = {1, 1},
                                      .position = {-200, -115},
                                      .size = {360, 110},
                                      .sliced = true},
                                     t);
    // Measured from the middle of the 360 wide plate, the star icon covers -173 to -113 and its
    // number -108 to 0, the crown icon 7 to 67 and its number 70 to 178. The plate's half width is
    // 180, so nothing can be widened without moving its neighbours.
    auto* count = totals->gameObject()->AddComponent<StarCrownCount>();
    MakeImage({.name = "StarIcon", .sprite = art::Icon("star", 1), .position = {-143, 0}, .size = {60, 60}},
              totals->transform());
    eng::Text* stars = MakeText({.name = "StarText", .text = "0", .size = 50, .position = {-54, 0}, .box = {108, 90}},
                                totals->transform());
    MakeImage({.name = "CrownIcon", .sprite = art::Icon("crown", 1), .position = {37, 0}, .size = {60, 60}},
              totals->transform());
    eng::Text* crowns = MakeText({.name = "CrownText", .text = "0", .size = 50, .position = {124, 0}, .box = {108, 90}},
                                 totals->transform());
    count->SetParts({.starText = stars, .crownText = crowns});
    for (eng::Text* number : {stars, crowns})
    {
        number->resizeTextForBestFit = true; // a longer number shrinks rather than spill
        number->resizeTextMinSize = 30;
        number->resizeTextMaxSize = 50;
    }
}

// The two tabs, the special tab's "new" mark and the line under the tab shown.
void BuildTabs(LevelListPage::Parts& parts, eng::Transform* t)
{
    parts.classicTabButton = MakeTab("ClassicButton", "TAB_LEVELS", -240, kOrange, t);
    TabButton* specialTab = MakeTab("SpecialButton", "TAB_SPECIAL", 240, kPurple, t);
    parts.specialTabButton = specialTab;
    // Starts hidden; the page gets the object itself, so it can switch the mark on.
    parts.newIcon = MakeImage({.name = "NewIcon",
                               .sprite = art::Icon("new", 1),
                               .anchor = {1, 1},
                               .position = {-8, -4},
                               .size = {84, 84},
                               .active = false},
                              specialTab->transform())
                        ->gameObject();
    // Both lines are made active and both go to the page. At 339 to 353 below the top they fit
    // between the tabs, which end at 328, and the lists, which begin at 360.
    parts.classicLine = MakeImage({.name = "ClassicLine",
                                   .sprite = art::Pill(),
                                   .anchor = {0.5f, 1},
                                   .position = {-240, -346},
                                   .size = {300, 14}},
                                  t)
                            ->gameObject();
    parts.specialLine = MakeImage({.name = "SpecialLine",
                                   .sprite = art::Pill(),
                                   .anchor = {0.5f, 1},
                                   .position = {240, -346},
                                   .size = {300, 14}},
                                  t)
                            ->gameObject();
}

} // namespace

// Builds the page from back to front: background, the two lists, then the header and tabs over
// them. The builders fill one Parts struct between them, and the page receives it only when it is
// complete.
void BuildLevelListPage(eng::Transform* root)
{
    LevelListPage* page = MakePage<LevelListPage>("LevelListPage", root);
    eng::Transform* t = page->transform();
    LevelListPage::Parts parts;
    // A normal panel's 1318 plus a gap of 22 to the next block.
    parts.blockHeight = 1340;
    parts.blockTemplate = MakeBlockPanel;

    BuildListBackground(parts, t);

    // Where the page begins: the lists sit under the header.
    constexpr float top = 360;
    BuildClassicList(parts, t, top);
    BuildSpecialCarousel(parts, t, top);
    BuildListHeader(t);
    BuildTabs(parts, t);
    page->SetParts(std::move(parts));
}

} // namespace game
