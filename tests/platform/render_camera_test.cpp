/*
 * Checks that an orthographic camera's screen, viewport and world conversions agree with each
 * other, and how its pixel size and the main camera are chosen. Screen points count pixels from
 * the bottom left, viewport points run from 0 to 1 across the view, and z in both is the distance
 * in front of the camera. The tests change the fixture's camera and device in place, so their
 * steps depend on order.
 */
#include "render_fixture.h"

using namespace render_test;

namespace
{

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

using CameraTest = HeadlessScene;

// Portrait 540x960, half height 5: 96 pixels a unit, the view is 5.625 x 10 units.
TEST_F(CameraTest, ScreenCornersMapToTheViewEdgesAtTheGivenDepth)
{
    struct Case
    {
        Vector3 screen, world;
    };
    // In the last row (366 - 270) / 96 is 1 unit right of centre, and depth 4 from a camera at z
    // -10 gives z -6.
    const Case cases[] = {
        {{0, 0, 10}, {-2.8125f, -5, 0}},   {{540, 0, 10}, {2.8125f, -5, 0}}, {{0, 960, 10}, {-2.8125f, 5, 0}},
        {{540, 960, 10}, {2.8125f, 5, 0}}, {{270, 480, 10}, {0, 0, 0}},      {{366, 480, 4}, {1, 0, -6}},
    };
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 96.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5625f);
    for (const Case& c : cases)
    {
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
        // An error of 1e-4 units is about 0.01 pixel at 96 pixels a unit, hence the wider
        // tolerance.
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f);
    }
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 10}), {2.8125f, 5, 0});
    ExpectNear(camera->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
}

TEST_F(CameraTest, RoundTripHoldsForAMovedRotatedZoomedCamera)
{
    camera->transform()->SetPosition({3, -2, -10});
    camera->transform()->SetEulerAngles({0, 0, 30});
    camera->orthographicSize = 7.5f;
    // Size 7.5 makes the view 8.4375 x 15 units, so (100, 50) lies far outside it and must not be
    // clamped.
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{-4, 9, 2}, Vector3{3, -2, 0}, Vector3{100, 50, 0}})
        ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p, 1e-3f);
    // The camera's own position is the middle of the screen.
    ExpectNear(camera->WorldToScreenPoint({3, -2, 0}), {270, 480, 10}, 1e-3f);
    // Rotated 30 degrees: the screen's right points along (cos 30, sin 30) in the world.
    Vector3 right = camera->ScreenToWorldPoint({370, 480, 10}) - camera->ScreenToWorldPoint({270, 480, 10});
    ExpectNear(right.Normalized(), {std::cos(30 * kDeg2Rad), std::sin(30 * kDeg2Rad), 0});
}

TEST_F(CameraTest, SizeFollowsTheDeviceUnlessSetAndFallsBackWithoutOne)
{
    EXPECT_EQ(camera->pixelWidth(), 540);
    camera->SetPixelSize(1080, 1920);
    EXPECT_EQ(camera->pixelHeight(), 1920);
    // Zero drops the explicit size, so that the closed device leaves only the fallback to answer.
    camera->SetPixelSize(0, 0);
    RenderDevice::Get().Close();
    EXPECT_EQ(camera->pixelWidth(), 540);
    EXPECT_EQ(camera->pixelHeight(), 960);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera)
{
    GameObject* other = GameObject::Create("Other");
    Camera* untagged = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), untagged);
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::main(), camera);
    // A camera freed without its disable step (the scene list torn down) is forgotten.
    SceneManager::Get().Reset();
    EXPECT_EQ(Camera::main(), nullptr);
}
