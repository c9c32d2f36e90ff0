/*
 * Turns animation keys into values. Both SampleKeys overloads share one template, which finds the
 * keys around the requested time, shapes the progress between them with EaseValue and blends their
 * values with Mix.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace eng
{

float EaseValue(Ease ease, float t)
{
    t = mathf::Clamp01(t);
    const float u = 1 - t;
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::Step:
        return t >= 1 ? 1.0f : 0.0f;
    case Ease::QuadIn:
        return t * t;
    case Ease::QuadOut:
        return 1 - u * u;
    case Ease::QuadInOut:
        return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case Ease::CubicOut:
        return 1 - u * u * u;
    case Ease::BackOut:
    {
        // Starts at 0 and ends at 1 but passes the target on the way: t = 0.5 gives about 1.088,
        // so sampled values can exceed both keys.
        const float c1 = 1.70158f, c3 = c1 + 1;
        return 1 + c3 * (t - 1) * (t - 1) * (t - 1) + c1 * (t - 1) * (t - 1);
    }
    case Ease::SineInOut:
        return 0.5f - 0.5f * std::cos(kPi * t);
    }
    return t;
}

namespace
{

float Mix(float a, float b, float f) { return a + (b - a) * f; }
Vector2 Mix(Vector2 a, Vector2 b, float f) { return a + (b - a) * f; }

template <class T> T Sample(const std::vector<Key<T>>& keys, float t, T fallback)
{
    if (keys.empty())
        return fallback;
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // The first key after t; the one before it starts the segment holding t.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key<T>& k) { return v < k.time; });
    // The two end checks guarantee a key on either side of t. For linear keys 10 at 0 s and 20 at
    // 2 s, t = 0.5 gives f = 0.25 and the value 12.5.
    const Key<T>& a = *(next - 1);
    const Key<T>& b = *next;
    const float span = b.time - a.time;
    const float f = span > 0 ? EaseValue(a.ease, (t - a.time) / span) : 1.0f;
    return Mix(a.value, b.value, f);
}

} // namespace

float SampleKeys(const std::vector<FloatKey>& keys, float t, float fallback) { return Sample(keys, t, fallback); }

Vector2 SampleKeys(const std::vector<Vector2Key>& keys, float t, Vector2 fallback) { return Sample(keys, t, fallback); }

} // namespace eng
