// Shared set-up for the framework's component tests: one empty scene, no frame hooks, time
// reset to a scale of 1, and frame stepping with a chosen frame time.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

namespace framework_test
{

struct SceneTest : ::testing::Test
{
    void SetUp() override
    {
        eng::SetLogEcho(false);
        eng::Time::Reset();
        eng::SceneManager::Get().Reset();
        eng::SceneManager::Get().Register("T", [](eng::Scene&) {});
        eng::SceneManager::Get().LoadSceneNow("T");
        eng::Engine::Get().hooks() = {};
    }
    void TearDown() override
    {
        eng::SceneManager::Get().Reset();
        eng::Time::Reset();
    }
    static void Frames(int n, float dt = 1.0f / 60)
    {
        for (int i = 0; i < n; ++i)
            eng::Engine::Get().Step(dt);
    }
};

} // namespace framework_test
