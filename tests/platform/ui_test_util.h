// Shared set-up of the UI tests: an empty scene, a fixed screen size, a frame step that reads
// injected touches the way the game's frame does, and touch shorthands.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace uitest
{

struct UiTest : ::testing::Test
{
    void SetUp() override
    {
        eng::SceneManager::Get().Reset();
        eng::SceneManager::Get().Register("UiTest", [](eng::Scene&) {});
        eng::SceneManager::Get().LoadSceneNow("UiTest");
        eng::Input::Reset();
        eng::UiScreen::SetSizeOverride(1080, 1920);
        auto& hooks = eng::Engine::Get().hooks();
        hooks = {};
        hooks.input = []
        {
            eng::Input::BeginFrame();
            eng::UiSystem::Update();
        };
    }
    void TearDown() override
    {
        eng::Engine::Get().hooks() = {};
        eng::SceneManager::Get().Reset();
        eng::Input::Reset();
        eng::UiScreen::SetSizeOverride(0, 0);
    }
    static void Frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            eng::Engine::Get().Step(1.0f / 60);
    }
    // A finger down and up again over two frames, at a screen point.
    static void Tap(eng::Vector2 p, int finger = 0)
    {
        eng::Input::InjectTouch(finger, eng::TouchPhase::Began, p);
        Frame();
        eng::Input::InjectTouch(finger, eng::TouchPhase::Ended, p);
        Frame();
    }
};

} // namespace uitest
