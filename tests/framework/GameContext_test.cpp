// The game context: a scene part is found while it lives and never once it is going, the game
// has one of each part, owned parts go in the reverse order they were made, and nothing of
// one game is found in the next.
#include "framework/GameContext.h"

#include "SceneFixture.h"

#include <string>
#include <vector>

namespace
{

using framework_test::SceneTest;

struct Holder : eng::Component
{
    bool registered = false;
    void Awake() override { registered = fw::Game::Current().Register(this); }
    void OnDestroy() override { fw::Game::Leave(this); }
};

// Owned parts that write their end into a shared list.
std::vector<std::string>* g_ended = nullptr;
template <int N> struct Piece
{
    ~Piece()
    {
        if (g_ended)
            g_ended->push_back("piece " + std::to_string(N));
    }
};

struct GameContextTest : SceneTest
{
};

TEST_F(GameContextTest, AScenePartIsFoundWhileItLivesAndNeverOnceItsObjectIsGoing)
{
    fw::Game& game = fw::Game::Current();
    EXPECT_EQ(game.Find<Holder>(), nullptr);
    Holder* made = game.FindOrMake<Holder>("Holder");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->registered);
    EXPECT_EQ(made->gameObject()->name(), "Holder");
    EXPECT_EQ(game.FindOrMake<Holder>("Holder"), made) << "no second one is made";

    // A second one placed in a scene is refused while the first lives.
    Holder* second = eng::GameObject::Create("Second")->AddComponent<Holder>();
    EXPECT_FALSE(second->registered);
    EXPECT_EQ(game.Find<Holder>(), made);

    eng::SceneManager::Get().Register("Next", [](eng::Scene&) {});
    eng::SceneManager::Get().LoadSceneNow("Next");
    Frames(1);
    EXPECT_EQ(game.Find<Holder>(), made) << "kept across a scene change";

    // Destroyed: not found from the moment it is asked to go, before the object is deleted.
    const int madeId = made->GetInstanceID();
    eng::Destroy(made->gameObject());
    EXPECT_EQ(game.Find<Holder>(), nullptr);
    Frames(1);
    EXPECT_EQ(game.Find<Holder>(), nullptr);
    // Its place is free again, and a scene reset leaves nothing to find.
    Holder* again = game.FindOrMake<Holder>("Holder");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), madeId);
    eng::SceneManager::Get().Reset();
    EXPECT_EQ(game.Find<Holder>(), nullptr);
}

TEST_F(GameContextTest, TheEndOfAGameTakesItsPartsInReverseOrderAndMakesNoNewOnes)
{
    std::vector<std::string> ended;
    g_ended = &ended;
    {
        fw::GameScope scope;
        fw::Game& game = scope.game();
        EXPECT_EQ(&fw::Game::Current(), &game);
        game.Part<Piece<1>>();
        game.Part<Piece<2>>();
        game.Part<Piece<3>>();
        EXPECT_EQ(&game.Part<Piece<2>>(), game.Owned<Piece<2>>()) << "made once";
        ASSERT_NE(game.FindOrMake<Holder>("Holder"), nullptr);
        game.End();
        EXPECT_EQ(ended, (std::vector<std::string>{"piece 3", "piece 2", "piece 1"}));
        EXPECT_EQ(game.Find<Holder>(), nullptr) << "its scene objects went first";
        EXPECT_EQ(game.FindOrMake<Holder>("Holder"), nullptr) << "an ending game makes nothing new";
        EXPECT_EQ(game.Owned<Piece<1>>(), nullptr);
    }
    g_ended = nullptr;
    EXPECT_EQ(ended.size(), 3u) << "ending twice ends once";
}

TEST_F(GameContextTest, NothingOfOneGameIsFoundInTheNext)
{
    fw::Game& outer = fw::Game::Current();
    outer.Part<Piece<7>>();
    {
        fw::GameScope scope;
        EXPECT_EQ(fw::Game::Current().Owned<Piece<7>>(), nullptr);
        EXPECT_EQ(fw::Game::FindCurrent<Holder>(), nullptr);
        fw::Game::Current().Part<Piece<8>>();
    }
    EXPECT_EQ(&fw::Game::Current(), &outer) << "the game before comes back";
    EXPECT_NE(outer.Owned<Piece<7>>(), nullptr);
    EXPECT_EQ(outer.Owned<Piece<8>>(), nullptr);
}

} // namespace
