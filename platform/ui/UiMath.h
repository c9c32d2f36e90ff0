// A 2D affine map (rotation, scale, shear and translation) used to carry UI geometry from a
// rectangle's local units to canvas units and on to screen pixels.
#pragma once

#include "platform/core/Math.h"

#include <cmath>

namespace eng
{

// x' = a*x + c*y + tx,  y' = b*x + d*y + ty
struct Affine2
{
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (this * o)(p) = this(o(p))
    constexpr Affine2 operator*(const Affine2& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    // The average linear scale (square root of the area factor).
    float Scale() const { return std::sqrt(std::fabs(Determinant())); }
    // False (and identity in out) when the map collapses area to nothing.
    bool Invert(Affine2& out) const
    {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f)
        {
            out = {};
            return false;
        }
        const float inv = 1.0f / det;
        out.a = d * inv;
        out.b = -b * inv;
        out.c = -c * inv;
        out.d = a * inv;
        out.tx = -(out.a * tx + out.c * ty);
        out.ty = -(out.b * tx + out.d * ty);
        return true;
    }

    static constexpr Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 Scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // The orthographic view of a 3D matrix onto the xy plane.
    static Affine2 FromMatrix(const Matrix4x4& m)
    {
        return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
    }
};

} // namespace eng
