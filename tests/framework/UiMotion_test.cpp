// Menu slide helpers: the hidden place from the "markerOut" child and Dir, the eased factor at
// known times (a critically damped spring with a quarter-second smoothing time), hiding again,
// and no motion while game time is stopped (unless the helper slides on real time).
#include "framework/UiMotion.h"
#include "framework/UiMotionAuto.h"
#include "platform/ui/RectTransform.h"

#include "SceneFixture.h"

#include <cmath>

using namespace eng;
using fw::UiMotion;
using fw::UiMotionAuto;

namespace
{

// Factor of a critically damped spring leaving 0 at rest towards 1, smoothing time 0.25 s.
float SpringFactor(float t)
{
    const float w = 2.0f / 0.25f;
    return 1.0f - (1.0f + w * t) * std::exp(-w * t);
}

constexpr float kDt = 1.0f / 60;
// The frame-stepped spring stays within about 0.0012 of the exact one at these times.
constexpr float kFactorTol = 0.003f;

struct SlideTest : framework_test::SceneTest
{
    // An element authored at (100, 50) whose marker puts the hidden place 600 to the left.
    GameObject* MakeElement(bool withMarker = true)
    {
        GameObject* go = GameObject::CreateInactive("panel");
        go->transform()->SetLocalPosition({100, 50, 0});
        if (withMarker)
            GameObject::Create("markerOut", go->transform())->transform()->SetLocalPosition({-600, 0, 0});
        return go;
    }
};

} // namespace

TEST_F(SlideTest, SlidesInFromTheMarkerAlongTheSpringAndBackOut)
{
    GameObject* go = MakeElement();
    auto* rect = go->AddComponent<RectTransform>();
    auto* mov = go->AddComponent<UiMotion>();
    go->SetActive(true);
    EXPECT_EQ(mov->OriginalPosition(), Vector3(100, 50, 0));
    EXPECT_EQ(mov->GetOrgHidePosition(), Vector3(-500, 50, 0));

    mov->ResetMe();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(-500, 50, 0));
    EXPECT_FLOAT_EQ(mov->TransitionFactor(), 0);

    mov->Show(true);
    EXPECT_TRUE(mov->IsShowing());
    int frame = 0;
    for (int until : {6, 15, 30})
    {
        for (; frame < until; ++frame)
        {
            Frames(1, kDt);
            mov->OnUpdate();
        }
        const float f = mov->TransitionFactor();
        EXPECT_NEAR(f, SpringFactor(until * kDt), kFactorTol) << "after " << until << " frames";
        const Vector3 p = go->transform()->localPosition();
        EXPECT_NEAR(p.x, 100 - 600 * (1 - f), 1e-3f);
        EXPECT_FLOAT_EQ(p.y, 50);
        EXPECT_NEAR(rect->anchoredPosition().x, p.x, 1e-3f) << "the layout rectangle moves with it";
    }
    for (; frame < 300; ++frame)
    {
        Frames(1, kDt);
        mov->OnUpdate();
    }
    EXPECT_NEAR(go->transform()->localPosition().x, 100, 0.01f);

    // Hiding runs the same curve the other way.
    mov->Show(false);
    EXPECT_FALSE(mov->IsShowing());
    for (int i = 0; i < 15; ++i)
    {
        Frames(1, kDt);
        mov->OnUpdate();
    }
    EXPECT_NEAR(mov->TransitionFactor(), 1 - SpringFactor(15 * kDt), kFactorTol);
}

TEST_F(SlideTest, HiddenPlaceFollowsDirAndStaysPutWithoutAMarker)
{
    struct Case
    {
        const char* what;
        bool marker;
        Vector3 dir;
        Vector3 hidden;
    };
    const Case cases[] = {
        {"marker", true, {1, 1, 1}, {-500, 50, 0}},
        {"mirrored", true, {-1, 1, 1}, {500, 50, 0}},
        {"no marker", false, {1, 1, 1}, {100, 50, 0}},
    };
    for (const Case& c : cases)
    {
        GameObject* go = MakeElement(c.marker);
        auto* mov = go->AddComponent<UiMotion>();
        mov->SetDir(c.dir);
        go->SetActive(true);
        mov->ResetMe();
        EXPECT_EQ(go->transform()->localPosition(), c.hidden) << c.what;
        // Half-way shown, it sits half-way between the hidden and authored places.
        mov->SetTransitionFactor(0.5f);
        mov->Show(false);
        Time::SetTimeScale(0);
        Frames(1, kDt);
        mov->OnUpdate();
        Time::SetTimeScale(1);
        EXPECT_EQ(go->transform()->localPosition(), (c.hidden + Vector3(100, 50, 0)) * 0.5f) << c.what;
    }
}

TEST_F(SlideTest, SetUpHappensOnceAndStoppedTimeHoldsTheSlide)
{
    GameObject* go = MakeElement();
    auto* mov = go->AddComponent<UiMotion>();
    go->SetActive(true);
    go->transform()->SetLocalPosition({7, 7, 0});
    mov->SetUp(); // a second set-up keeps the first places
    EXPECT_EQ(mov->OriginalPosition(), Vector3(100, 50, 0));

    mov->ResetMe();
    mov->Show(true);
    Time::SetTimeScale(0);
    Frames(10, kDt);
    mov->OnUpdate();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(-500, 50, 0));
    EXPECT_FLOAT_EQ(mov->Velocity(), 0);
    // One that slides on real time moves all the same.
    mov->SlideOnRealTime();
    mov->OnUpdate();
    EXPECT_NEAR(mov->TransitionFactor(), SpringFactor(kDt), kFactorTol);
    Time::SetTimeScale(1);
}

TEST_F(SlideTest, SecondHelperStepsItselfEveryFrame)
{
    GameObject* go = MakeElement();
    auto* mov = go->AddComponent<UiMotionAuto>();
    go->SetActive(true);
    mov->Reset();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(-500, 50, 0));
    mov->Show(true);
    Frames(15, kDt);
    EXPECT_NEAR(mov->TransitionFactor(), SpringFactor(15 * kDt), kFactorTol);
    EXPECT_NEAR(go->transform()->localPosition().x, 100 - 600 * (1 - mov->TransitionFactor()), 1e-3f);
}
