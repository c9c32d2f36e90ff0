// Ray casts and point tests over colliders: one hit per collider, nearest first, where the
// objects stand right now.
#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace eng;
using Pts = std::vector<Vector2>;

namespace
{
struct PhysicsRaycast : ::testing::Test
{
    void SetUp() override
    {
        SetLogEcho(false);
        SceneManager::Get().Reset();
        SceneManager::Get().Register("T", [](Scene&) {});
        SceneManager::Get().LoadSceneNow("T");
    }
    void TearDown() override
    {
        SceneManager::Get().Reset();
        SetLogEcho(true);
    }

    static PolygonCollider2D* Polygon(const char* name, Pts pts, Vector3 at = {},
                                      RigidbodyType2D body = RigidbodyType2D::Kinematic)
    {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody2D>()->SetBodyType(body);
        auto* c = go->AddComponent<PolygonCollider2D>();
        c->SetPoints(std::move(pts));
        return c;
    }
};

// A U opening upwards: 3 wide, 3 high, the gap 1 wide from x 1 to 2 above y 1.
const Pts kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
Pts Reversed(Pts p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

void ExpectNear(Vector2 a, Vector2 b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}
} // namespace

TEST_F(PhysicsRaycast, ConcaveOutlineCrossedTwiceGivesOneNearestHitInEitherWinding)
{
    for (const Pts& outline : {kU, Reversed(kU)})
    {
        SetUp();
        PolygonCollider2D* u = Polygon("u", outline);
        // Across both arms at y = 2: enters at x 0, leaves at 1, enters at 2, leaves at 3.
        auto hits = Physics2D::RaycastAll({-1, 2}, {1, 0}, 10);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].collider, u);
        ExpectNear(hits[0].point, {0, 2});
        EXPECT_NEAR(hits[0].distance, 1, 1e-4f);
        EXPECT_NEAR(hits[0].fraction, 0.1f, 1e-5f);
        ExpectNear(hits[0].normal, {-1, 0});

        // The same line from the other end meets the far arm first.
        hits = Physics2D::RaycastAll({4, 2}, {-1, 0}, 10);
        ASSERT_EQ(hits.size(), 1u);
        ExpectNear(hits[0].point, {3, 2});
    }
}

TEST_F(PhysicsRaycast, SeveralCollidersComeNearestFirstWithTheirBodies)
{
    PolygonCollider2D* far = Polygon("far", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {9, -0.5f});
    GameObject* boxGo = GameObject::Create("box");
    boxGo->transform()->SetPosition({3, 0, 0});
    auto* box = boxGo->AddComponent<BoxCollider2D>(); // no body: static
    GameObject* ballGo = GameObject::Create("ball");
    ballGo->transform()->SetPosition({6, 0, 0});
    auto* ballBody = ballGo->AddComponent<Rigidbody2D>();
    ballBody->SetKinematic(true);
    GameObject* ballChild = GameObject::Create("collider", ballGo->transform());
    auto* ball = ballChild->AddComponent<CircleCollider2D>();

    const auto hits = Physics2D::RaycastAll({0, 0}, {2, 0}); // endless, direction not unit
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, box);
    EXPECT_EQ(hits[1].collider, ball);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 9.0f, 1e-4f);
    EXPECT_EQ(hits[0].rigidbody, nullptr);
    EXPECT_EQ(hits[0].transform, boxGo->transform());
    EXPECT_EQ(hits[1].rigidbody, ballBody);
    EXPECT_EQ(hits[1].transform, ballGo->transform());
    EXPECT_EQ(hits[2].rigidbody, far->GetComponent<Rigidbody2D>());

    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, box);
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 4).size(), 1u); // length limits the ray
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {1, 0}));
}

TEST_F(PhysicsRaycast, RayFromInsideMeetsThatColliderAtItsStart)
{
    PolygonCollider2D* u = Polygon("u", kU);
    PolygonCollider2D* other = Polygon("other", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {5, 1.5f});

    // From inside the left arm: the U at distance 0, then the square; the U's re-entry at x 2 is
    // not a second hit.
    auto hits = Physics2D::RaycastAll({0.5f, 2}, {1, 0}, 10);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, u);
    EXPECT_EQ(hits[0].distance, 0);
    ExpectNear(hits[0].point, {0.5f, 2});
    ExpectNear(hits[0].normal, {-1, 0});
    EXPECT_EQ(hits[1].collider, other);

    // A cut from outside to a point inside meets the object once each way, so the slicer can
    // refuse it by its own inside test while still cutting the other objects on the line.
    const Vector2 start{-1, 2}, end{0.5f, 2};
    const auto fwd = Physics2D::RaycastAll(start, end - start, 1.5f);
    const auto back = Physics2D::RaycastAll(end, start - end, 1.5f);
    ASSERT_EQ(fwd.size(), 1u);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(fwd[0].collider, back[0].collider);

    EXPECT_TRUE(u->OverlapPoint({0.5f, 2}));
    EXPECT_FALSE(u->OverlapPoint({1.5f, 2})); // in the gap
    EXPECT_EQ(Physics2D::OverlapPoint({5.5f, 2}), other);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 2}), nullptr);
}

TEST_F(PhysicsRaycast, DuplicateAndNearlyCoincidentPointsAreKeptAndDoNotBreakTheShape)
{
    const Pts messy = {{0, 0}, {0, 0}, {2, 0}, {2.001f, 0.001f}, {2, 0}, {2, 2}, {0, 2}, {0, 2}, {0, 0}};
    for (RigidbodyType2D type : {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic, RigidbodyType2D::Static})
    {
        SetUp();
        PolygonCollider2D* c = Polygon("messy", messy, {}, type);
        EXPECT_EQ(c->points(), messy); // kept exactly as given
        EXPECT_EQ(c->GetTotalPointCount(), 9);
        EXPECT_TRUE(c->hasShape());
        const auto hits = Physics2D::RaycastAll({-1, 1}, {1, 0}, 5);
        ASSERT_EQ(hits.size(), 1u);
        ExpectNear(hits[0].point, {0, 1});
        Physics2D::StepAll(1.0f / 60); // building the mass shapes must not trip the physics engine
    }
}

TEST_F(PhysicsRaycast, OutlinesWithoutAreaGetNoShape)
{
    const Pts cases[] = {
        {},
        {{1, 1}},
        {{0, 0}, {1, 0}},
        {{0, 0}, {1, 0}, {1, 0}, {0, 0}},
        {{0, 0}, {0.001f, 0}, {0.002f, 0.001f}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
    };
    for (const Pts& pts : cases)
    {
        SetUp();
        PolygonCollider2D* c = Polygon("flat", pts, {}, RigidbodyType2D::Dynamic);
        EXPECT_FALSE(c->hasShape()) << pts.size() << " points";
        EXPECT_EQ(c->points(), pts);
        EXPECT_TRUE(Physics2D::RaycastAll({-1, 0.0005f}, {1, 0}, 10).empty());
        Physics2D::StepAll(1.0f / 60);
        // It gets one as soon as it has a real outline.
        c->SetPoints({{0, 0}, {1, 0}, {0, 1}});
        EXPECT_TRUE(c->hasShape());
    }
}

TEST_F(PhysicsRaycast, ShapesFollowRotationAndNonUniformScaleRightAfterAMove)
{
    GameObject* holder = GameObject::Create("holder");
    PolygonCollider2D* c = Polygon("box", {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    c->transform()->SetParent(holder->transform());
    c->transform()->SetLocalScale({4, 1, 1}); // 4 wide, 1 high
    EXPECT_NEAR(Physics2D::Raycast({-10, 0}, {1, 0}).point.x, -2, 1e-4f);

    // A quarter turn of the parent makes it 1 wide and 4 high; then move it.
    holder->transform()->SetLocalEulerAngles({0, 0, 90});
    holder->transform()->SetPosition({5, 0, 0});
    RaycastHit2D up = Physics2D::Raycast({5, -10}, {0, 1});
    ASSERT_TRUE(up);
    ExpectNear(up.point, {5, -2});
    ExpectNear(up.normal, {0, -1});
    RaycastHit2D side = Physics2D::Raycast({0, 1.5f}, {1, 0});
    ASSERT_TRUE(side);
    ExpectNear(side.point, {4.5f, 1.5f});

    const Bounds b = c->bounds();
    EXPECT_NEAR(b.center.x, 5, 1e-4f);
    EXPECT_NEAR(b.size().x, 1, 1e-4f);
    EXPECT_NEAR(b.size().y, 4, 1e-4f);
}

TEST_F(PhysicsRaycast, OnlyLiveEnabledCollidersOnMaskedLayersTakePart)
{
    PolygonCollider2D* c = Polygon("obj", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {2, -0.5f});
    auto count = [] { return Physics2D::RaycastAll({0, 0}, {1, 0}, 10).size(); };
    ASSERT_EQ(count(), 1u);

    c->SetEnabled(false);
    EXPECT_EQ(count(), 0u);
    EXPECT_FALSE(c->OverlapPoint({2.5f, 0}));
    c->SetEnabled(true);
    EXPECT_EQ(count(), 1u);

    c->gameObject()->SetActive(false);
    EXPECT_EQ(count(), 0u);
    c->gameObject()->SetActive(true);
    EXPECT_EQ(count(), 1u);

    c->gameObject()->SetLayer(5);
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10, 1 << 5).size(), 1u);
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10, ~(1 << 5)).size(), 0u);

    // The body alone going away leaves the collider on the static ground.
    Destroy(c->GetComponent<Rigidbody2D>());
    Lifecycle::FlushDestroyed();
    auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 10);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].rigidbody, nullptr);

    Destroy(c->gameObject());
    Lifecycle::FlushDestroyed();
    EXPECT_EQ(count(), 0u);
}

TEST_F(PhysicsRaycast, BadArgumentsGiveNoHitsAndALogLine)
{
    Polygon("obj", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {2, -0.5f});
    struct Case
    {
        Vector2 origin, dir;
        float distance;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 10}, {{NAN, 0}, {1, 0}, 10}, {{0, 0}, {1, INFINITY}, 10},
        {{0, 0}, {1, 0}, -1}, {{0, 0}, {1, 0}, NAN},
    };
    for (const Case& c : cases)
    {
        ClearRecentLog();
        EXPECT_TRUE(Physics2D::RaycastAll(c.origin, c.dir, c.distance).empty());
        EXPECT_FALSE(RecentLog().empty());
    }
    EXPECT_EQ(Physics2D::RaycastAll({2.5f, 0}, {1, 0}, 0).size(), 1u); // zero length: only what holds it
}
