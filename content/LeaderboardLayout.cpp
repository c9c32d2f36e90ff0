/*
 * Builds the leaderboard page: a dimming backdrop, the heading, the account line, a column of
 * board panels and the sign-in and sign-out buttons. BuildBoard runs once for each entry of the
 * look table and writes the texts and rows it makes straight into the page's Parts. The filled
 * struct is then moved into the page, which gets everything it needs to show data later. Rows
 * start hidden and texts start with placeholders, so the page is presentable before any scores
 * arrive.
 */
#include "content/LeaderboardLayout.h"

#include "content/Art.h"
#include "content/PageParts.h"
#include "gameplay/PlayMode.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/LeaderboardPage.h"

namespace game
{
using namespace ui;

namespace
{

struct BoardLook
{
    const char* name;
    const char* icon;
    const char* title;
};
// Entry i dresses board i of the page's parts, so the order here decides which board gets which
// title. The array takes its length from the page: an extra entry fails to compile, but a missing
// one would leave null strings.
constexpr BoardLook kLooks[LeaderboardPage::kBoards] = {
    {"StarBoard", "star", "BOARD_STARS"},
    {"CrownBoard", "crown", "BOARD_CROWNS"},
    {"FireBoard", "fire", "BOARD_ENDLESS"},
};

// A step of 58 with rows 52 high leaves a gap of 6 between rows.
constexpr float kBoardWidth = 980, kBoardHeight = 440, kRowHeight = 52, kRowStep = 58;

// Hands the text back so that it can be made, aligned and stored in one expression. The text must
// not be null.
eng::Text* Aligned(eng::Text* t, eng::TextAnchor a)
{
    t->alignment = a;
    return t;
}

// Fills `board` in place. `y` is the height of the panel's centre, measured from the middle of the
// page.
void BuildBoard(LeaderboardPage::Board& board, const BoardLook& look, float y, eng::Transform* parent)
{
    eng::UiImage* panel = MakeImage({.name = look.name,
                                     .sprite = art::RoundedRect(),
                                     .color = {1, 1, 1, 0.3f},
                                     .position = {0, y},
                                     .size = {kBoardWidth, kBoardHeight},
                                     .sliced = true},
                                    parent);
    eng::Transform* t = panel->transform();
    // Positions inside the panel count from its centre, so the upper edge is at 440 / 2 = 220 and
    // the heading line at 220 - 55 = 165.
    const float top = kBoardHeight / 2;
    MakeImage({.name = "Icon", .sprite = art::Icon(look.icon, 1), .position = {-410, top - 55}, .size = {92, 92}}, t);
    eng::Text* title = Aligned(
        MakeText({.name = "TitleText", .key = look.title, .size = 56, .position = {-70, top - 55}, .box = {560, 90}},
                 t),
        eng::TextAnchor::MiddleLeft);
    // A long title ("ENDLESS CHALLENGE") shrinks to stay on its one line beside the best.
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 36;
    title->resizeTextMaxSize = 56;
    board.best = Aligned(MakeText({.name = "BestText",
                                   .key = "BOARD_BEST",
                                   .args = {"0"},
                                   .size = 56,
                                   .position = {330, top - 55},
                                   .box = {260, 90}},
                                  t),
                         eng::TextAnchor::MiddleRight);
    board.status = MakeText(
        {.name = "StatusText", .text = "", .size = 42, .bold = false, .position = {0, top - 118}, .box = {920, 56}}, t);
    for (int r = 0; r < LeaderboardPage::kRows; ++r)
    {
        LeaderboardPage::Row& row = board.rows[static_cast<size_t>(r)];
        // Row 0 sits at 220 - 178 = 42 and row 1 at -16. Row 4 is centred at -190 and ends at
        // -216, just above the panel's lower edge at -220, so a sixth row would need a taller
        // panel or a smaller step.
        const float ry = top - 178 - kRowStep * static_cast<float>(r);
        eng::UiImage* bg = MakeImage({.name = "Row",
                                      .sprite = art::RoundedRect(),
                                      .color = {1, 1, 1, 0.0f},
                                      .position = {0, ry},
                                      .size = {kBoardWidth - 60, kRowHeight},
                                      .sliced = true},
                                     t);
        // The row's background is fully transparent and serves as the common parent: hiding it
        // hides the highlight and all three texts.
        row.root = bg->gameObject();
        // Made before the texts so that it is drawn behind them.
        row.highlight = MakeImage({.name = "Highlight",
                                   .sprite = art::RoundedRect(),
                                   .color = ui::kOrange,
                                   .size = {kBoardWidth - 60, kRowHeight},
                                   .sliced = true},
                                  bg->transform());
        eng::Transform* rt = bg->transform();
        // The columns do not overlap: rank spans -450 to -310, name -280 to 240 and score 260 to
        // 440, within the row's half width of 460.
        row.rank =
            Aligned(MakeText({.name = "RankText", .size = 44, .position = {-380, 0}, .box = {140, kRowHeight}}, rt),
                    eng::TextAnchor::MiddleRight);
        row.name = Aligned(
            MakeText({.name = "NameText", .size = 44, .bold = false, .position = {-20, 0}, .box = {520, kRowHeight}},
                     rt),
            eng::TextAnchor::MiddleLeft);
        row.score =
            Aligned(MakeText({.name = "ScoreText", .size = 44, .position = {350, 0}, .box = {180, kRowHeight}}, rt),
                    eng::TextAnchor::MiddleRight);
        row.root->SetActive(false);
    }
}

} // namespace

LeaderboardPage* BuildLeaderboardPage(eng::Transform* root)
{
    auto* page = MakePage<LeaderboardPage>("LeaderboardPage", root);
    eng::Transform* t = page->transform();
    LeaderboardPage::Parts parts;
    // A backdrop that takes the touches meant for the pages below.
    eng::UiImage* backdrop = MakeImage(
        {.name = "DarkPanel", .color = {0.12f, 0.07f, 0.2f, 0.55f}, .size = {1080, 1920}, .touches = true}, t);
    // Stretching ties the backdrop to its parent's size, so it covers the page on screens of
    // another shape than the 1080 by 1920 given above.
    backdrop->rectTransform()->Stretch();
    YieldTouches(backdrop);
    MakeButton({.name = "BackButton",
                .icon = "back",
                .anchor = {0, 1},
                .position = {120, -120},
                .size = {170, 170},
                .touchReach = kFingerReach},
               t);
    MakeText({.name = "TitleText",
              .key = "BOARDS_TITLE",
              .size = 84,
              .anchor = {0.5f, 1},
              .position = {90, -120},
              .box = {760, 150}},
             t);
    parts.accountText = MakeText({.name = "AccountText",
                                  .key = "BOARD_SIGNED_OUT",
                                  .size = 46,
                                  .bold = false,
                                  .anchor = {0.5f, 1},
                                  .position = {0, -250},
                                  .box = {1000, 70}},
                                 t);
    // A long name shrinks the line rather than falling off it.
    parts.accountText->resizeTextForBestFit = true;
    parts.accountText->resizeTextMinSize = 20;
    parts.accountText->resizeTextMaxSize = 46;
    // The panels stand at 440, -20 and -480. A step of 460 against a height of 440 leaves 20 units
    // between them.
    for (int i = 0; i < LeaderboardPage::kBoards; ++i)
        BuildBoard(parts.boards[static_cast<size_t>(i)], kLooks[i], 440 - 460 * static_cast<float>(i), t);
    // Sign-in and sign-out share one spot and size, so only one may show at a time. Sign-in is the
    // one left visible, in line with the signed-out text the account line starts with.
    parts.signInButton =
        MakeButton("SignInButton", "play", "BOARD_SIGN_IN", {0.5f, 0}, {0, 130}, {560, 150}, t)->gameObject();
    parts.signOutButton =
        MakeButton("SignOutButton", "cross", "BOARD_SIGN_OUT", {0.5f, 0}, {0, 130}, {560, 150}, t)->gameObject();
    parts.signOutButton->SetActive(false);
    page->SetParts(std::move(parts));
    return page;
}

} // namespace game
