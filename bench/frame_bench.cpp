// One headless frame: N textured, blended sprites, a textured mesh and an outline line.
// Arguments: the number of sprites (50, 200, 800), upright (0) or every sprite turned (1), and
// the output height (960: 540x960, 1920: 1080x1920). The sprites are sized in world units, so
// at the larger size each covers four times the pixels.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace eng;

namespace
{

// Times engine steps that render a scene built anew for each combination of arguments. The scene
// builder receives only a Scene, so BM_HeadlessFrame passes the sprite count and the turning
// through globals, which must be set before the scene is loaded. The builder hands back the round
// piece through g_piece, and the timed loop moves it. Device, scene and render hook are set up
// before timing and taken down afterwards.
TexturePtr MakeTexture(int n)
{
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            float dx = x - n / 2.0f, dy = y - n / 2.0f;
            // Opaque inside the circle, fully transparent outside, so the sprites have see-through
            // corners to blend. With n = 128, pixel (0, 0) gives 8192 against a limit of 4096 and
            // is transparent.
            bool inside = dx * dx + dy * dy < n * n / 4.0f;
            p[0] = static_cast<uint8_t>(x * 255 / n);
            p[1] = static_cast<uint8_t>(y * 255 / n);
            p[2] = 160;
            p[3] = inside ? 255 : 0;
        }
    return Texture::Create(n, n, px.data(), "bench");
}

bool g_turned = false;
int g_count = 200;
// Set by BuildScene; it belongs to the loaded scene, so it must not be used after the scene is
// reset.
GameObject* g_piece = nullptr;

void BuildScene(Scene&)
{
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();

    TexturePtr tex = MakeTexture(128);
    auto sprite = Sprite::Create(tex, 200);
    for (int i = 0; i < g_count; ++i)
    {
        GameObject* go = GameObject::Create("sprite");
        // Fills a grid of 10 by 20, then starts another one, slightly shifted so that sprites do
        // not coincide. Sprite 437 gets column 7, row 3, layer 2, at about (1.61, -2.87).
        const int col = i % 10, row = (i / 10) % 20, layer = i / 200;
        go->transform()->SetPosition({-2.5f + col * 0.55f + layer * 0.13f, -4.5f + row * 0.47f + layer * 0.11f, 0});
        go->transform()->SetLocalEulerAngles({0, 0, g_turned ? 5.0f + i * 7.0f : 0.0f});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        // Neighbours get different orders, 0 to 2; the outline line below uses 5.
        r->SetSortingOrder(i % 3);
    }

    // A round piece: a fan mesh of 64 outline points with per-vertex UVs, and its outline.
    constexpr int n = 64;
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int> tri;
    std::vector<Vector3> outline;
    for (int i = 0; i < n; ++i)
    {
        float a = i * 2 * kPi / n;
        Vector3 p{std::cos(a) * 1.5f, std::sin(a) * 1.5f, 0};
        v.push_back(p);
        // Maps x and y from -1.5 to 1.5 onto 0 to 1, so the texture spans the piece exactly once.
        uv.push_back({p.x / 3 + 0.5f, p.y / 3 + 0.5f});
        outline.push_back(p);
    }
    // A fan around point 0 works because the outline is convex. The 64 points give 62 triangles,
    // starting with 0, 2, 1, wound opposite to the counter-clockwise outline.
    for (int k = 1; k + 1 < n; ++k)
        tri.insert(tri.end(), {0, k + 1, k});
    // Repeating the first point closes the line, after the fan was built from the 64 distinct
    // points.
    outline.push_back(outline[0]);
    GameObject* piece = g_piece = GameObject::Create("piece");
    auto mesh = Mesh::Create("SlicedSpriteMesh");
    mesh->SetVertices(v);
    mesh->SetUVs(uv);
    mesh->SetTriangles(tri);
    piece->AddComponent<MeshFilter>()->mesh = mesh;
    piece->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Sprites/Default", tex));
    auto* line = piece->AddComponent<LineRenderer>();
    line->SetPositions(outline);
    line->SetWidth(0.05f);
    line->SetColor(Color::Black());
    line->numCornerVertices = 90;
    line->numCapVertices = 90;
    line->SetSortingOrder(5);
}

void BM_HeadlessFrame(benchmark::State& state)
{
    SetLogEcho(false);
    g_count = static_cast<int>(state.range(0));
    g_turned = state.range(1) != 0;
    const int h = static_cast<int>(state.range(2));
    RenderDevice::Get().OpenHeadless(h * 9 / 16, h);
    // Starts from an empty scene manager, as the function runs again for each repetition and
    // argument set.
    SceneManager::Get().Reset();
    SceneManager::Get().Register("Bench", BuildScene);
    SceneManager::Get().LoadSceneNow("Bench");
    Engine::Get().hooks() = {};
    Engine::Get().hooks().render = [] { Graphics::RenderFrame(); };
    Engine::Get().Step(1.0f / 60); // first frame: starts, texture uploads
    // The parity of i moves the piece between x = 0.01 and x = 0, so it never drifts out of place.
    int i = 0;
    for (auto _ : state)
    {
        // Something moves every frame, so no frame can be skipped as unchanged.
        g_piece->transform()->SetPosition({(++i % 2) * 0.01f, 0, 0});
        Engine::Get().Step(1.0f / 60);
    }
    // The counters describe the last timed frame and are read before the scene and device go.
    state.counters["triangles"] = Graphics::lastFrameStats().triangles;
    state.counters["drawCalls"] = Graphics::lastFrameStats().drawCalls;
    // The render hook goes first, so nothing can draw through it once the device is closed.
    Engine::Get().hooks() = {};
    SceneManager::Get().Reset();
    RenderDevice::Get().Close();
}

} // namespace

// Gives 12 combinations, listed in the order in which the function reads its ranges.
BENCHMARK(BM_HeadlessFrame)
    ->ArgsProduct({{50, 200, 800}, {0, 1}, {960, 1920}})
    ->ArgNames({"sprites", "turned", "height"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
