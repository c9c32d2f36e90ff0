// Shared set-up for the rendering tests: a headless 540x960 device, one scene, a camera.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/image/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace render_test
{

using namespace eng;

// A texture filled with one colour (RGBA bytes).
inline TexturePtr SolidTexture(int w, int h, std::array<uint8_t, 4> c)
{
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4)
        std::copy(c.begin(), c.end(), px.begin() + static_cast<long>(i));
    return Texture::Create(w, h, px.data(), "solid");
}

// The colour of a read-back pixel, x and y from the TOP-LEFT of the output.
inline std::array<uint8_t, 4> PixelAt(const Image& img, int x, int y)
{
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

struct HeadlessScene : ::testing::Test
{
    Camera* camera = nullptr;

    void SetUp() override
    {
        SetLogEcho(false);
        SceneManager::Get().Reset();
        SceneManager::Get().Register("RenderTest", [](Scene&) {});
        SceneManager::Get().LoadSceneNow("RenderTest");
        Engine::Get().hooks() = {};
        Engine::Get().hooks().render = [] { Graphics::RenderFrame(); };
        Graphics::Reset();
        ASSERT_TRUE(RenderDevice::Get().OpenHeadless(540, 960));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 1, 1};
    }
    void TearDown() override
    {
        Engine::Get().hooks() = {};
        Graphics::Reset();
        SceneManager::Get().Reset();
        RenderDevice::Get().Close();
        SetLogEcho(true);
    }

    // One frame drawn through the frame loop, then the output read back.
    Image RenderAndRead()
    {
        Engine::Get().Step(1.0f / 60);
        return RenderDevice::Get().ReadPixels();
    }

    SpriteRenderer* AddSprite(const char* name, TexturePtr tex, Vector3 pos, float ppu = 100)
    {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Create(std::move(tex), ppu);
        return r;
    }
};

} // namespace render_test
