// Small vector, colour and matrix types used by every layer of the game.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng
{

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
// Far below rounding error: adding it to 1.0f changes nothing. Comparing against it amounts to a
// test against zero, not a tolerance for nearly equal values.
constexpr float kEpsilon = 1.401298e-45f; // smallest positive float, as the game's tolerance

struct Vector2
{
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // There is no zero check, so s must not be 0.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison per component, without tolerance; a vector holding NaN is not equal even to
    // itself.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root when only comparing lengths, but the limit must be squared as well:
    // (3, 4) gives 25 here and 5 from Magnitude.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    // Vectors no longer than 1e-5 give zero instead of a unit vector, which avoids dividing by a
    // tiny length. Callers that need a direction must handle that case. (3, 4) becomes (0.6, 0.8).
    Vector2 Normalized() const
    {
        float m = Magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // t is limited to 0..1, so the result does not run past the ends: from (0, 0) to (10, 20), t =
    // 0.25 gives (2.5, 5) and t = 2 gives (10, 20).
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3
{
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vector2 can be passed wherever a Vector3 is expected, with z = 0. Going
    // through xy() and back therefore loses z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr Vector2 xy() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const
    {
        float m = Magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: X cross Y gives +Z, and swapping the arguments flips the sign. Parallel
    // vectors give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
    // Multiplies component by component: (1, 2, 3) and (2, 2, 2) give (2, 4, 6).
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Starts as opaque white. Channels are not limited to 0..1 here, so sums or brighter values stay
// as given.
struct Color
{
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Blends alpha like the other channels. White to Clear at 0.5 gives 0.5 in all four, so the
    // colour darkens while it fades.
    static constexpr Color Lerp(Color a, Color b, float t)
    {
        t = std::clamp(t, 0.0f, 1.0f);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // 0xRRGGBBAA
    static constexpr Color Hex(uint32_t rgba)
    {
        // All eight digits are needed. 0xFF800040 gives r = 1, g = 0.502, b = 0, a = 0.251, while
        // 0xFF8000 would be read as r = 0, g = 1, b = 0.502, a = 0.
        return {((rgba >> 24) & 255) / 255.0f, ((rgba >> 16) & 255) / 255.0f, ((rgba >> 8) & 255) / 255.0f,
                (rgba & 255) / 255.0f};
    }
};

struct Rect
{
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The low edges are inside and the high edges outside, so a point on the border shared by two
    // adjoining rectangles belongs to just one. A rectangle with zero or negative size contains
    // nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// Axis-aligned box given by centre and half extents.
struct Bounds
{
    Vector3 center;
    Vector3 extents;
    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    // Each component of mn must not exceed that of mx, or the extents come out negative.
    static constexpr Bounds FromMinMax(Vector3 mn, Vector3 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
    // Grows the box just enough to hold p. Centre 0 and extent 1 on x with p.x = 3 spans -1..3,
    // giving centre 1 and extent 2. A default Bounds is a point at the origin, so start from
    // FromMinMax(p, p) if the origin should not be included.
    void Encapsulate(Vector3 p)
    {
        Vector3 mn = min(), mx = max();
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
        *this = FromMinMax(mn, mx);
    }
};

// Column-major 4x4 affine matrix (m[col][row]).
struct Matrix4x4
{
    // Each inner group is a column, and m[3] holds the translation. InverseAffine relies on this
    // identity default for its early return and its bottom row.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 Identity() { return {}; }
    // Translation * Rotation (Euler degrees, applied Z, then X, then Y) * Scale.
    static Matrix4x4 TRS(Vector3 t, Vector3 eulerDeg, Vector3 s);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // Adds the translation and ignores the bottom row, so there is no perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const
    {
        return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
    }
    // Leaves out the translation, which suits offsets and directions. Scale still applies, so a
    // unit vector may not stay one.
    Vector3 MultiplyVector(Vector3 p) const
    {
        return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z, m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z,
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z};
    }
    Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
    Matrix4x4 InverseAffine() const;
};

namespace mathf
{
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Continues past the ends: from 0 to 10, t = 1.5 gives 15, where Lerp gives 10.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works for a falling range: a = 10, b = 0, v = 2.5 gives 0.75. An empty range gives 0 and
// avoids dividing by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// floor, unlike truncation, wraps negative input upwards: -30 with length 360 gives 330. The clamp
// catches rounding just outside the range. length must be positive.
inline float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline bool Approximately(float a, float b)
{
    // The tolerance is a millionth of the larger magnitude, so 1000 and 1000.0005 match. Near zero
    // it shrinks to almost nothing: 0 and 1e-7 do not match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8);
}
// Shortest signed difference between two angles in degrees.
inline float DeltaAngle(float current, float target)
{
    // Wrapped to 0..360 first, then the upper half is moved below zero. From 350 to 10, -340
    // becomes 20; from 10 to 350, 340 becomes -20. A half turn stays +180.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
} // namespace mathf

} // namespace eng
