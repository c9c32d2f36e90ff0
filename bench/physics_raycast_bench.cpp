// The two ray casts of one cut across a level object (a concave outline the size of the traced
// art), with the object standing still and with it moved by game code before every cut.
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace eng;

namespace
{

// A spiky star of n points, radius 1.5 to 2.
std::vector<Vector2> Star(int n)
{
    std::vector<Vector2> pts;
    for (int i = 0; i < n; ++i)
    {
        const float a = 2 * kPi * i / n, r = (i % 2) ? 1.5f : 2.0f;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return pts;
}

Transform* SetUpLevel(int points)
{
    SceneManager::Get().Reset();
    SceneManager::Get().Register("Bench", [](Scene&) {});
    SceneManager::Get().LoadSceneNow("Bench");
    GameObject* holder = GameObject::Create("holder");
    GameObject* obj = GameObject::Create("obj", holder->transform());
    obj->AddComponent<Rigidbody2D>()->SetKinematic(true);
    obj->AddComponent<PolygonCollider2D>()->SetPoints(Star(points));
    return holder->transform();
}

void CutCasts(benchmark::State& state, bool moving)
{
    Transform* holder = SetUpLevel(static_cast<int>(state.range(0)));
    const Vector2 s{-3, -0.2f}, e{3, 0.3f};
    const float len = Vector2::Distance(s, e);
    const Vector2 d = (e - s) / len;
    float t = 0;
    for (auto _ : state)
    {
        if (moving)
            holder->SetLocalPosition({0.1f * std::sin(t += 0.01f), 0, 0});
        auto fwd = Physics2D::RaycastAll(s, d, len);
        auto back = Physics2D::RaycastAll(e, -d, len);
        benchmark::DoNotOptimize(fwd.data());
        benchmark::DoNotOptimize(back.data());
    }
    SceneManager::Get().Reset();
}

void BM_CutCastsStill(benchmark::State& state) { CutCasts(state, false); }
void BM_CutCastsMoving(benchmark::State& state) { CutCasts(state, true); }

} // namespace

BENCHMARK(BM_CutCastsStill)->Arg(40)->Arg(400);
BENCHMARK(BM_CutCastsMoving)->Arg(40)->Arg(400);
BENCHMARK_MAIN();
