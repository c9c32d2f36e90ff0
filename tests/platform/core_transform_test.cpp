/*
 * Checks how transforms turn local values into world ones, and how parents, children and lookups
 * by name behave. Each test builds a small tree of objects in an empty scene, changes a transform
 * somewhere in it and compares world positions, or the objects found, with values worked out by
 * hand. The fixture loads that scene first, since objects are created in the active one, and
 * resets the scenes afterwards.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

using namespace eng;

namespace
{
struct SceneFixture : ::testing::Test
{
    void SetUp() override
    {
        SceneManager::Get().Reset();
        SceneManager::Get().Register("T", [](Scene&) {});
        SceneManager::Get().LoadSceneNow("T");
    }
    void TearDown() override { SceneManager::Get().Reset(); }
};

// Rotations bring in small float errors, so each axis is compared within a tolerance and not
// exactly.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

using TransformTest = SceneFixture;

TEST_F(TransformTest, WorldFromLocalAndBackWithRotationAndNonUniformScale)
{
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalPosition({10, 5, 0});
    parent->transform()->SetLocalEulerAngles({0, 0, 90});
    parent->transform()->SetLocalScale({2, 3, 1});
    GameObject* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition({1, 1, 0});

    // Scale first (2, 3), then a quarter turn: (x, y) -> (-y, x), then the offset.
    ExpectNear(child->transform()->position(), {10 - 3, 5 + 2, 0});
    // (1, 0) is scaled to (2, 0), turned to (0, 2) and moved by (10, 5), which gives (10, 7).
    ExpectNear(parent->transform()->TransformPoint({1, 0, 0}), {10, 7, 0});
    // The inverse has to undo the steps in reverse order: offset, turn, then scale. With unequal
    // scales, a wrong order would show up here.
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1.5f, -2, 0}, Vector3{-4, 7, 3}})
        ExpectNear(parent->transform()->InverseTransformPoint(parent->transform()->TransformPoint(p)), p);

    // Direction turns but does not scale; vector does both.
    ExpectNear(parent->transform()->TransformDirection({1, 0, 0}), {0, 1, 0});
    // The length 2 is the parent's x scale. The parent's offset of (10, 5) enters neither result.
    ExpectNear(parent->transform()->TransformVector({1, 0, 0}), {0, 2, 0});
}

TEST_F(TransformTest, CachedWorldMatrixFollowsAncestorChanges)
{
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    GameObject* c = GameObject::Create("c", b->transform());
    c->transform()->SetLocalPosition({1, 0, 0});
    // Reading the position also makes sure a world matrix has been worked out before an ancestor
    // changes, so a stale one would be noticed below.
    ExpectNear(c->transform()->position(), {1, 0, 0});
    const uint64_t v = c->transform()->version();
    // Only the grandparent changes, so the news has to pass through b to reach c, whose own local
    // values stay as they were.
    a->transform()->SetLocalPosition({0, 2, 0});
    EXPECT_NE(c->transform()->version(), v);
    ExpectNear(c->transform()->position(), {1, 2, 0});
    // The half turn takes c's offset from (1, 0) to (-1, 0), while a's shift of 2 upwards is
    // unaffected.
    b->transform()->SetLocalEulerAngles({0, 0, 180});
    ExpectNear(c->transform()->position(), {-1, 2, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldPlacementOrLocalValues)
{
    GameObject* p = GameObject::Create("p");
    p->transform()->SetLocalPosition({3, 0, 0});
    p->transform()->SetLocalEulerAngles({0, 0, 30});
    p->transform()->SetLocalScale({2, 2, 1});
    GameObject* o = GameObject::Create("o");
    o->transform()->SetLocalPosition({5, 1, 0});
    o->transform()->SetLocalEulerAngles({0, 0, 45});

    // With true the world placement stays and the local values are worked out anew: 45 - 30 = 15
    // degrees and a scale of 1 / 2 = 0.5. The parent scales x and y alike, so no shear arises that
    // a local rotation and scale could not express.
    o->transform()->SetParent(p->transform(), true);
    ExpectNear(o->transform()->position(), {5, 1, 0});
    EXPECT_NEAR(o->transform()->eulerAngles().z, 45, 1e-3);
    EXPECT_NEAR(o->transform()->lossyScale().x, 1, 1e-5);

    GameObject* q = GameObject::Create("q");
    q->transform()->SetLocalPosition({1, 1, 0});
    // With false the local values stay, so the object's place in the world moves with its new
    // parent.
    q->transform()->SetParent(p->transform(), false);
    ExpectNear(q->transform()->localPosition(), {1, 1, 0});
    EXPECT_EQ(p->transform()->childCount(), 2u);
    EXPECT_EQ(p->transform()->Find("q"), q->transform());
    EXPECT_EQ(q->transform()->GetSiblingIndex(), 1);
    q->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), q->transform());

    // A parent cannot become the child of its own descendant.
    p->transform()->SetParent(q->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr);
}

TEST_F(TransformTest, FindByPathAndDepthFirstComponentSearch)
{
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* a1 = GameObject::Create("x", a->transform());
    GameObject* b = GameObject::Create("x", root->transform());
    EXPECT_EQ(root->transform()->Find("a/x"), a1->transform());
    // A plain name is matched against direct children only, so the deeper "x" under a is passed
    // over.
    EXPECT_EQ(root->transform()->Find("x"), b->transform());
    EXPECT_EQ(root->transform()->Find("a/missing"), nullptr);
    // Scene search is depth-first: a's child comes before root's second child.
    EXPECT_EQ(SceneManager::Get().activeScene()->Find("x"), a1);
}
