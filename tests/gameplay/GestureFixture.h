// Shared set-up for the swipe and hint line tests: one empty scene, a camera that maps 100 pixels
// to one world unit with the world origin at the screen's centre, and the touch list read at the
// start of every frame.
#pragma once

#include "gameplay/LevelEvents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace gesture_test
{

// Runs a function in its Update, as the level controller drives the lines from its own.
struct Hook : eng::Component
{
    std::function<void()> fn;

  protected:
    void Update() override
    {
        if (fn)
            fn();
    }
};

// The screens' answers the swipe line asks for, set by the test.
struct ScreenAnswers : game::LevelEvents
{
    bool video = false, modal = false;
    bool VideoOnScreen() const override { return video; }
    bool ModalPageOpen() const override { return modal; }
};

struct GestureScene : ::testing::Test
{
    eng::Camera* cam = nullptr;

    void SetUp() override
    {
        eng::SetLogEcho(false);
        eng::Time::Reset();
        eng::Input::Reset();
        eng::SceneManager::Get().Reset();
        eng::SceneManager::Get().Register("Gesture", [](eng::Scene&) {});
        eng::SceneManager::Get().LoadSceneNow("Gesture");
        eng::Engine::Get().hooks() = {};
        eng::Engine::Get().hooks().input = [] { eng::Input::BeginFrame(); };
    }
    void TearDown() override
    {
        eng::Engine::Get().hooks() = {};
        eng::SceneManager::Get().Reset();
        eng::Input::Reset();
        eng::Time::Reset();
    }
    void AddCamera()
    {
        eng::GameObject* go = eng::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetLocalPosition({0, 0, -10});
        cam = go->AddComponent<eng::Camera>();
        cam->orthographicSize = 5;
        cam->SetPixelSize(1000, 1000);
    }
    Hook* AddHook(std::function<void()> fn)
    {
        Hook* h = eng::GameObject::Create("Hook")->AddComponent<Hook>();
        h->fn = std::move(fn);
        return h;
    }
    // A finger event at a world point.
    void Touch(int id, eng::TouchPhase phase, eng::Vector2 world) const
    {
        const eng::Vector3 s = cam ? cam->WorldToScreenPoint({world.x, world.y, 0}) : eng::Vector3{world};
        eng::Input::InjectTouch(id, phase, {s.x, s.y});
    }
    static void Frames(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            eng::Engine::Get().Step(1.0f / 60);
    }
};

} // namespace gesture_test
