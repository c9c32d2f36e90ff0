// Frame-by-frame sprite animation: which sprite shows on each frame, looping, hiding at the
// end, starting over when shown again, and a list without frames.
#include "framework/SpriteAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include "SceneFixture.h"

#include <vector>

using namespace eng;
using fw::SpriteAnimation;

namespace
{

// A quarter second per sprite, stepped by tenths: each sprite holds three frames.
constexpr float kPerSprite = 0.25f;
constexpr float kDt = 0.1f;

struct SpriteAnimTest : framework_test::SceneTest
{
    std::vector<SpritePtr> sprites;

    void SetUp() override
    {
        SceneTest::SetUp();
        const uint8_t px[4] = {255, 255, 255, 255};
        for (int i = 0; i < 3; ++i)
        {
            // The pixels are alike, but each sprite is an object of its own, and that identity is
            // what Shown compares.
            sprites.push_back(Sprite::Create(Texture::Create(1, 1, px, "frame"), 100));
            ASSERT_TRUE(sprites.back());
        }
    }

    // The object is created inactive so that the frames are in place before activation starts the
    // animation. The frames are the first ones of `sprites`, so the count must be from 0 to 3.
    SpriteAnimation* Make(int frames, bool loop)
    {
        GameObject* go = GameObject::CreateInactive("anim");
        go->AddComponent<SpriteRenderer>();
        auto* anim = go->AddComponent<SpriteAnimation>();
        anim->OnValidate();
        anim->SetFrames({sprites.begin(), sprites.begin() + frames}, kPerSprite, loop);
        go->SetActive(true);
        return anim;
    }

    // Index in `sprites` of what the renderer shows, -1 for anything else.
    int Shown(const SpriteAnimation* anim) const
    {
        const SpritePtr& s = anim->gameObject()->GetComponent<SpriteRenderer>()->sprite;
        for (size_t i = 0; i < sprites.size(); ++i)
            if (s == sprites[i])
                return static_cast<int>(i);
        return -1;
    }
};

} // namespace

TEST_F(SpriteAnimTest, ShowsEachSpriteInTurnThenLoopsOrHides)
{
    struct Case
    {
        const char* what;
        int frames;
        bool loop;
        std::vector<int> shown; // after showing, then after each frame step; -2 once hidden
    };
    // Time past the end of a sprite is dropped, not carried over. Each sprite starts again from
    // zero and changes on its third step, when 0.3 passes 0.25. With carrying, step 8 would be at
    // 0.8 seconds, past the 0.75 that three sprites take, and would already show the first one
    // again.
    const Case cases[] = {
        {"three, looping", 3, true, {0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1}},
        {"three, once", 3, false, {0, 0, 0, 1, 1, 1, 2, 2, 2, -2}},
        {"one, once", 1, false, {0, 0, 0, -2}},
        {"one, looping", 1, true, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SpriteAnimation* anim = Make(c.frames, c.loop);
        for (size_t step = 0; step < c.shown.size(); ++step)
        {
            // Step 0 is checked before any frame has run, so the first sprite must be set by
            // activation itself.
            if (step > 0)
                Frames(1, kDt);
            if (c.shown[step] == -2)
            {
                EXPECT_FALSE(anim->gameObject()->activeSelf()) << c.what << ", step " << step;
                EXPECT_EQ(Shown(anim), c.frames - 1) << c.what << ": the last sprite stays";
                // The index is already back at the start although the renderer still holds the
                // last sprite.
                EXPECT_EQ(anim->currentFrame(), 0) << c.what;
            }
            else
            {
                EXPECT_TRUE(anim->gameObject()->activeSelf()) << c.what << ", step " << step;
                EXPECT_EQ(Shown(anim), c.shown[step]) << c.what << ", step " << step;
            }
        }
        Destroy(anim->gameObject());
        Frames(1, kDt);
    }
}

TEST_F(SpriteAnimTest, ShowingAgainStartsFromTheFirstSprite)
{
    SpriteAnimation* anim = Make(3, true);
    // The third step changes to the second sprite and the fourth leaves 0.1 seconds on its clock.
    // Showing again must clear both the index and that 0.1; if the time were kept, two more frames
    // would reach 0.3 and change the sprite too early.
    Frames(4, kDt);
    ASSERT_EQ(Shown(anim), 1);
    anim->gameObject()->SetActive(false);
    anim->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(anim), 0);
    Frames(2, kDt);
    EXPECT_EQ(Shown(anim), 0) << "the first sprite gets its full time again";
    Frames(1, kDt);
    EXPECT_EQ(Shown(anim), 1);
}

TEST_F(SpriteAnimTest, NoFramesOrNoRendererDoesNothing)
{
    // An animation that plays once hides itself at its end, but an empty one has no end to reach
    // and must stay active.
    SpriteAnimation* empty = Make(0, false);
    GameObject* bare = GameObject::Create("bare");
    auto* noRenderer = bare->AddComponent<SpriteAnimation>();
    // Set on an object that is already active and has no renderer. Ten frames make a full second,
    // so many sprite changes fall due with nothing to draw them on.
    noRenderer->SetFrames(sprites, 0.1f, true);
    Frames(10, kDt);
    EXPECT_TRUE(empty->gameObject()->activeSelf());
    EXPECT_EQ(Shown(empty), -1);
    EXPECT_TRUE(bare->activeSelf());
}
