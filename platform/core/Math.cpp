/*
 * Builds, multiplies and inverts affine matrices stored as m[col][row]. The code treats the bottom
 * row as 0, 0, 0, 1 when building and inverting.
 */
#include "platform/core/Math.h"

namespace eng
{

// The locals are named r<row><col>, so r10 lands in m[0][1]. Each column is multiplied by one
// scale factor, which makes scale act before rotation. With e = (0, 0, 90) and s = (2, 1, 1), the
// point (1, 0, 0) goes to about (0, 2, 0), and then t is added.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Vector3 e, Vector3 s)
{
    // Rotation R = Ry * Rx * Rz: z is applied first, then x, then y.
    const float cx = std::cos(e.x * kDeg2Rad), sx = std::sin(e.x * kDeg2Rad);
    const float cy = std::cos(e.y * kDeg2Rad), sy = std::sin(e.y * kDeg2Rad);
    const float cz = std::cos(e.z * kDeg2Rad), sz = std::sin(e.z * kDeg2Rad);
    // Row-major 3x3 of Ry*Rx*Rz.
    const float r00 = cy * cz + sy * sx * sz, r01 = -cy * sz + sy * sx * cz, r02 = sy * cx;
    const float r10 = cx * sz, r11 = cx * cz, r12 = -sx;
    const float r20 = -sy * cz + cy * sx * sz, r21 = sy * sz + cy * sx * cz, r22 = cy * cx;
    Matrix4x4 r;
    r.m[0][0] = r00 * s.x;
    r.m[0][1] = r10 * s.x;
    r.m[0][2] = r20 * s.x;
    r.m[0][3] = 0;
    r.m[1][0] = r01 * s.y;
    r.m[1][1] = r11 * s.y;
    r.m[1][2] = r21 * s.y;
    r.m[1][3] = 0;
    r.m[2][0] = r02 * s.z;
    r.m[2][1] = r12 * s.z;
    r.m[2][2] = r22 * s.z;
    r.m[2][3] = 0;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    r.m[3][3] = 1;
    return r;
}

// The product applies o first and this matrix second, so parent * child takes child space to the
// parent's outer space.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
        {
            float v = 0;
            for (int k = 0; k < 4; ++k)
                v += m[k][row] * o.m[c][k];
            r.m[c][row] = v;
        }
    return r;
}

Matrix4x4 Matrix4x4::InverseAffine() const
{
    // Invert the 3x3 part by cofactors, then the translation.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Matrix4x4 r;
    // Very small scales count as degenerate too: a uniform scale of 1e-7 gives a determinant of
    // about 1e-21.
    if (std::fabs(det) < 1e-20f)
    {
        return r; // degenerate (zero scale): identity keeps callers finite
    }
    const float inv = 1.0f / det;
    const float i00 = A * inv, i01 = -(b * i - c * h) * inv, i02 = (b * f - c * e) * inv;
    const float i10 = B * inv, i11 = (a * i - c * g) * inv, i12 = -(a * f - c * d) * inv;
    const float i20 = C * inv, i21 = -(a * h - b * g) * inv, i22 = (a * e - b * d) * inv;
    r.m[0][0] = i00;
    r.m[1][0] = i01;
    r.m[2][0] = i02;
    r.m[0][1] = i10;
    r.m[1][1] = i11;
    r.m[2][1] = i12;
    r.m[0][2] = i20;
    r.m[1][2] = i21;
    r.m[2][2] = i22;
    // The inverse translation is the old one passed through the inverted 3x3 and negated. For
    // scale 2 and translation x = 4 it is -(0.5 * 4) = -2, so 6 maps back to 0.5 * 6 - 2 = 1.
    const Vector3 t = GetPosition();
    r.m[3][0] = -(i00 * t.x + i01 * t.y + i02 * t.z);
    r.m[3][1] = -(i10 * t.x + i11 * t.y + i12 * t.z);
    r.m[3][2] = -(i20 * t.x + i21 * t.y + i22 * t.z);
    return r;
}

} // namespace eng
