// The hint bar between its two markers, and the pushed-out ends and turn it offers.
#include "gameplay/HintLine.h"
#include "gameplay/LineMath.h"
#include "platform/render/SpriteRenderer.h"

#include "GestureFixture.h"

using namespace game;

using eng::Vector3;

namespace
{

// Adds the hint, a child bar and two loose markers to the empty scene. No camera is added, so the
// tests work in world units only.
struct HintLineTest : gesture_test::GestureScene
{
    HintLine* hint = nullptr;
    eng::SpriteRenderer* bar = nullptr;
    eng::Transform *a = nullptr, *b = nullptr;

    void SetUp() override
    {
        // The base set-up comes first because it resets the scene manager and loads the scene in
        // which the objects below are created.
        GestureScene::SetUp();
        eng::GameObject* go = eng::GameObject::Create("HintLine");
        hint = go->AddComponent<HintLine>();
        bar = eng::GameObject::Create("Bar", go->transform())->AddComponent<eng::SpriteRenderer>();
        bar->drawMode = eng::SpriteDrawMode::Sliced;
        bar->size = {0.1f, 1};
        hint->Assemble({.bar = bar});
        a = eng::GameObject::Create("Point01")->transform();
        b = eng::GameObject::Create("Point02")->transform();
    }
    void Markers(Vector3 pa, Vector3 pb)
    {
        a->SetPosition(pa);
        b->SetPosition(pb);
        hint->SetMarkers(a, b);
    }
};

void ExpectNear(Vector3 x, Vector3 y, const char* what)
{
    EXPECT_NEAR(x.x, y.x, 1e-4f) << what;
    EXPECT_NEAR(x.y, y.y, 1e-4f) << what;
    EXPECT_NEAR(x.z, y.z, 1e-4f) << what;
}

} // namespace

TEST_F(HintLineTest, EndsArePushedTenTimesTheMarkerDistanceOutward)
{
    Markers({0, 0}, {1, 0});
    // Ten times the distance of 1 is added beyond each marker: 0 - 10 = -10 and 1 + 10 = 11, which
    // makes 21 from end to end.
    ExpectNear(hint->GetBeginPos(), {-10, 0}, "begin");
    ExpectNear(hint->GetEndPos(), {11, 0}, "end");
    EXPECT_NEAR(Vector3::Distance(hint->GetBeginPos(), hint->GetEndPos()), 21, 1e-4f);
}

TEST_F(HintLineTest, TurnRunsFromTheHigherMarkerToTheLowerOne)
{
    struct Case
    {
        Vector3 begin, end;
        float angle;
    };
    // The angle turns straight down (0, -1) onto the line from the higher marker to the lower. For
    // (1, 1) and (0, 0) that is the direction (-1, -1), reached by -45 in either order. Level
    // markers have no higher one; the 90 points from begin to end.
    for (Case c : {Case{{0, 1}, {0, -1}, 0}, Case{{0, -1}, {0, 1}, 0}, Case{{-1, 0}, {1, 0}, 90},
                   Case{{1, 1}, {0, 0}, -45}, Case{{0, 0}, {1, 1}, -45}, Case{{-1, 1}, {0, 0}, 45}})
    {
        SCOPED_TRACE(testing::Message() << c.begin.x << "," << c.begin.y << " -> " << c.end.x << "," << c.end.y);
        Markers(c.begin, c.end);
        ExpectNear(hint->GetLineRot(), {0, 0, c.angle}, "rotation");
    }
}

TEST_F(HintLineTest, TheBarSpansTheMarkersFromTheFrameAfterTheyAreSet)
{
    Frames();
    EXPECT_FALSE(hint->IsActivated()) << "no markers, no bar";

    // Set during a frame's updates, as the level controller does.
    AddHook(
        [&, done = false]() mutable
        {
            // The hook runs in every frame, and the flag lives on in the closure. Without it the
            // markers would be put back each frame and the move of b further down would be undone.
            if (!done)
                Markers({-1, 1}, {1, -1});
            done = true;
        });
    Frames();
    EXPECT_FALSE(hint->IsActivated()) << "hidden until the next frame's pass";
    Frames();
    ASSERT_TRUE(hint->IsActivated());
    ExpectNear(bar->transform()->position(), {0, 0}, "midpoint");
    EXPECT_NEAR(bar->size.x, 0.1f, 1e-6f) << "width kept";
    // The markers are sqrt(8), about 2.83, apart and the bar adds 0.5, so its length is about
    // 3.33.
    EXPECT_NEAR(bar->size.y, std::sqrt(8.0f) + 0.5f, 1e-4f);
    // The bar's own down direction points from the begin marker to the end marker.
    const Vector3 down = bar->transform()->TransformDirection({0, -1, 0});
    ExpectNear(down, Vector3{1, -1}.Normalized(), "long axis");

    b->SetPosition({3, 1});
    Frames();
    ExpectNear(bar->transform()->position(), {1, 1}, "the bar follows a moving marker");

    eng::Destroy(b->gameObject());
    Frames(2);
    EXPECT_FALSE(hint->IsActivated()) << "a lost marker hides the bar";
}

TEST_F(HintLineTest, ABarOnTheHintsOwnObjectStillComesBack)
{
    // The bar now shares the hint's object. Hiding it by switching that object off would take the
    // hint down too, and nothing would be left to show the bar again.
    hint->Assemble({.bar = hint->gameObject()->AddComponent<eng::SpriteRenderer>()});
    Markers({0, 0}, {0, 2});
    EXPECT_FALSE(hint->IsActivated());
    Frames();
    EXPECT_TRUE(hint->IsActivated());
    EXPECT_TRUE(hint->gameObject()->activeSelf());
}
