// The level list's pictures in the real game, headless, read on the picture loader's worker
// thread: an open level shows a faint tile, then its picture at the size it is shown (not the
// object's whole texture); a closed level asks for none; the blocks scrolled far from the view
// and a closed list let theirs go.
#include "app/GameDriver.h"
#include "platform/render/PictureLoader.h"
#include "platform/ui/UiImage.h"
#include "screens/LevelBlockPanel.h"
#include "screens/LevelItem.h"
#include "screens/LevelListPage.h"
#include "screens/PageHandler.h"

#include <gtest/gtest.h>

using namespace driver;

namespace
{

struct LevelListPicturesTest : GameTest
{
    LevelListPicturesTest() : GameTest("list-pictures") {}
    static game::LevelListPage* List() { return game::PageHandler::Find()->GetMenu<game::LevelListPage>(); }
    static game::LevelItem* Item(int block, int i) { return List()->ClassicBlocks()[block]->Items()[i].Get(); }
    static int Held()
    {
        int n = 0;
        for (auto& b : List()->ClassicBlocks())
            for (auto& r : b->Items())
                n += r->pictureTicket() ? 1 : 0;
        return n;
    }
};

TEST_F(LevelListPicturesTest, PicturesComeAtTheirShownSizeForOpenLevelsNearTheViewOnly)
{
    std::string error;
    ASSERT_TRUE(game.Start({.dataDir = dataDir}, error)) << error;
    game.Wait(3);
    ASSERT_EQ(WinLiveLevel(game), 0);
    ASSERT_EQ(WinLiveLevel(game), 1);
    ASSERT_EQ(game.LoadScene("HomeScene"), "");
    game.Wait(1);
    if (Pressable(State(), "CollectButton"))
    {
        ASSERT_EQ(game.Press("CollectButton"), "");
        game.Wait(1.5f);
    }
    ASSERT_TRUE(RunUntil(
        game, [](const json& s) { return s["popup"].is_null(); }, 5));
    ASSERT_EQ(game.Press("LevelButton"), "");
    ASSERT_TRUE(List() && List()->IsEnabled());

    // The three open levels (two won, the next) ask for their pictures; the closed ones do not.
    game::LevelItem* first = Item(0, 0);
    ASSERT_TRUE(first && first->pictureTicket());
    EXPECT_TRUE(Item(0, 2)->pictureTicket());
    EXPECT_FALSE(Item(0, 3)->pictureTicket()) << "a closed level shows no picture";
    ASSERT_TRUE(RunUntil(
        game, [](const json&) { return eng::PictureLoader::Get().Pending() == 0; }, 5));
    game.Frame();
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const eng::UiImage* p = Item(0, i)->picture();
        ASSERT_TRUE(p && p->sprite && p->sprite->texture());
        // Shown at 165 list units on a 540 x 960 screen (half the 1080-unit layout).
        EXPECT_NEAR(p->sprite->texture()->width(), 83, 2);
        EXPECT_EQ(p->color.a, 1.0f) << "the faint tile is gone";
    }
    EXPECT_EQ(Held(), 3);

    // Far from the first block the pictures are let go, and come back with it.
    List()->ScrollToBlock(7);
    game.Wait(0.2f);
    EXPECT_EQ(Held(), 0);
    EXPECT_FALSE(Item(0, 0)->picture()->sprite);
    List()->ScrollToBlock(0);
    game.Wait(0.2f);
    ASSERT_TRUE(RunUntil(
        game, [](const json&) { return eng::PictureLoader::Get().Pending() == 0; }, 5));
    game.Frame();
    EXPECT_TRUE(Item(0, 1)->picture()->sprite);

    // A closed list holds none.
    ASSERT_EQ(game.Press("BackButton"), "");
    game.Wait(1);
    EXPECT_EQ(Held(), 0);
}

} // namespace
