// Rigid bodies: dynamic ones move their Transform, kinematic ones follow it.
#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

using namespace eng;

namespace
{
constexpr float kDt = 1.0f / 60;

struct PhysicsBody : ::testing::Test
{
    void SetUp() override
    {
        SetLogEcho(false);
        SceneManager::Get().Reset();
        SceneManager::Get().Register("T", [](Scene&) {});
        SceneManager::Get().Register("U", [](Scene&) {});
        SceneManager::Get().LoadSceneNow("T");
    }
    void TearDown() override
    {
        SceneManager::Get().Reset();
        SetLogEcho(true);
    }
    static void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            Physics2D::StepAll(kDt);
    }
    static Rigidbody2D* Square(const char* name, RigidbodyType2D type, Vector3 at = {})
    {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        go->AddComponent<PolygonCollider2D>()->SetPoints({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
        return rb;
    }
};
} // namespace

TEST_F(PhysicsBody, DynamicBodyFallsAndCarriesItsTransformAndChildren)
{
    Rigidbody2D* rb = Square("faller", RigidbodyType2D::Dynamic, {1, 10, 3});
    GameObject* child = GameObject::Create("child", rb->transform());
    child->transform()->SetLocalPosition({0, 5, 0});
    child->AddComponent<BoxCollider2D>();
    Rigidbody2D* still = Square("floating", RigidbodyType2D::Dynamic, {20, 10, 0});
    still->gravityScale = 0;

    Steps(60);
    // One second of gravity, semi-implicit Euler: v = -9.81, y drops by g*dt*dt*n(n+1)/2.
    const float drop = 9.81f * kDt * kDt * 60 * 61 / 2;
    const Vector3 p = rb->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, 10 - drop, 1e-3f);
    EXPECT_EQ(p.z, 3); // depth is the game's, not the physics'
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(still->transform()->position().y, 10, 1e-5f);

    // The child's collider rides on the falling body and a query finds it there.
    const RaycastHit2D hit = Physics2D::Raycast({1, 40}, {0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, child->GetComponent<BoxCollider2D>());
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_NEAR(hit.point.y, 10 - drop + 5.5f, 1e-3f);
}

TEST_F(PhysicsBody, KinematicBodyFollowsItsTransformAndMovesByItsVelocity)
{
    GameObject* holder = GameObject::Create("holder");
    Rigidbody2D* rb = Square("obj", RigidbodyType2D::Kinematic);
    rb->transform()->SetParent(holder->transform());
    Steps(30);
    EXPECT_EQ(rb->transform()->position(), Vector3(0, 0, 0)); // no gravity

    holder->transform()->SetPosition({4, 2, 0}); // game code moves it
    Steps(1);
    EXPECT_EQ(rb->position(), Vector2(4, 2));
    EXPECT_NEAR(Physics2D::Raycast({0, 2}, {1, 0}).point.x, 3, 1e-4f);

    rb->SetVelocity({0, 6});
    Steps(30);
    EXPECT_NEAR(rb->position().y, 5, 1e-3f);
}

TEST_F(PhysicsBody, MassIsTheBodysOwnWhateverItsShapes)
{
    // A 2x2 square would weigh 4 by its area; the body's mass wins, before and after it turns dynamic.
    Rigidbody2D* rb = Square("piece", RigidbodyType2D::Kinematic);
    rb->gravityScale = 0;
    rb->SetMass(2);
    Steps(1);
    rb->SetKinematic(false); // as a cut piece is set free
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4f);

    rb->SetMass(3);
    rb->AddForce({120, 0}); // a force acts over the next step, once its mass shapes are built
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 2 + 120 / 3.0f * kDt, 1e-4f);

    ClearRecentLog();
    rb->SetMass(-1);
    EXPECT_EQ(rb->mass(), 3);
    EXPECT_FALSE(RecentLog().empty());
}

TEST_F(PhysicsBody, SettingsSurviveDisablingAndBadValuesDoNotReachTheEngine)
{
    Rigidbody2D* rb = Square("obj", RigidbodyType2D::Dynamic);
    rb->gravityScale = 0;
    rb->SetVelocity({1, 0});
    rb->SetAngularVelocity(90);
    rb->gameObject()->SetActive(false);
    EXPECT_EQ(rb->velocity(), Vector2(1, 0));
    Steps(10); // an inactive body does not move
    EXPECT_EQ(rb->position(), Vector2(0, 0));
    rb->gameObject()->SetActive(true);
    EXPECT_NEAR(rb->angularVelocity(), 90, 1e-3f);

    rb->drag = -5;
    rb->angularDrag = NAN;
    ClearRecentLog();
    Steps(60);
    EXPECT_FALSE(RecentLog().empty());
    EXPECT_NEAR(rb->position().x, 1, 1e-3f); // no drag applied
    EXPECT_GT(rb->rotation(), 85);           // the default angular drag, not a poisoned body
    EXPECT_LT(rb->rotation(), 90);
}

TEST_F(PhysicsBody, BodiesFollowTheirObjectIntoAnotherScenesWorld)
{
    Rigidbody2D* rb = Square("kept", RigidbodyType2D::Kinematic, {3, 0, 0});
    DontDestroyOnLoad(rb->gameObject());
    SceneManager::Get().LoadSceneNow("U"); // the first scene and its world go away
    EXPECT_EQ(SceneManager::Get().GetSceneByName("T"), nullptr);
    const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.rigidbody, rb);
    Steps(1);
    EXPECT_EQ(rb->position(), Vector2(3, 0));
}
