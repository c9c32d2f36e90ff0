// Projection of world triangles to device pixels, with batching.
#include "platform/render/DrawContext.h"

#include "platform/render/Camera.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace eng
{

namespace
{
constexpr float kFar = 1.0e6f; // pixels
}

// The projection is worked out once here, so camera moves or device resizes during this object's
// life do not reach its triangles.
DrawContext::DrawContext(RenderDevice& device, const Camera& camera) : m_device(device), m_camera(camera)
{
    m_ppu = camera.pixelsPerUnit();
    const Matrix4x4 v = camera.worldToCameraMatrix();
    const float w = static_cast<float>(device.width()), h = static_cast<float>(device.height());
    // Camera space -> pixels, y flipped to the device's top-left origin.
    m_a = v.m[0][0] * m_ppu;
    // The matrix is read column first, with the translation in m[3]; world z takes no part. With
    // 96 pixels per unit, a height of 960 and an unrotated camera at the origin, world y = 1
    // becomes 480 - 96 = 384 from the top.
    m_b = v.m[1][0] * m_ppu;
    m_tx = v.m[3][0] * m_ppu + w * 0.5f;
    m_c = -v.m[0][1] * m_ppu;
    m_d = -v.m[1][1] * m_ppu;
    m_ty = -v.m[3][1] * m_ppu + h * 0.5f;
    m_vertices.reserve(4096);
    m_indices.reserve(8192);
}

// The last batch goes out here, so the device and the batched texture must still be alive.
DrawContext::~DrawContext() { Flush(); }

void DrawContext::Draw(const Texture* texture, BlendMode blend, const WorldVertex* v, int n, const int* indices, int ni,
                       const Matrix4x4* toWorld)
{
    if (!v || !indices || n <= 0 || ni < 3)
        return;
    // A batch holds one texture and one blend mode. The size limit splits between calls only: a
    // single call with more than 60000 vertices still goes out whole.
    if (texture != m_texture || blend != m_blend || m_vertices.size() + static_cast<size_t>(n) > 60000)
    {
        Flush();
        m_texture = texture;
        m_blend = blend;
    }
    const int base = static_cast<int>(m_vertices.size());
    // Kept between calls to reuse its memory; assign clears the old marks.
    thread_local std::vector<uint8_t> broken; // vertices whose position is not a number
    broken.assign(static_cast<size_t>(n), 0);
    bool anyBroken = false;
    for (int i = 0; i < n; ++i)
    {
        Vector3 p = toWorld ? toWorld->MultiplyPoint(v[i].pos) : v[i].pos;
        const Color& c = v[i].color;
        float x = m_a * p.x + m_b * p.y + m_tx, y = m_c * p.x + m_d * p.y + m_ty;
        if (!std::isfinite(x) || !std::isfinite(y))
        {
            broken[static_cast<size_t>(i)] = 1;
            anyBroken = true;
            // A broken vertex still takes its slot, or the indices of the later ones would shift;
            // its triangles are skipped below.
            x = y = 0;
        }
        // The software rasteriser works in fixed point; keep far-off corners within its range.
        x = std::clamp(x, -kFar, kFar);
        y = std::clamp(y, -kFar, kFar);
        // v is flipped from a bottom-left to a top-left origin: 0.25 becomes 0.75.
        m_vertices.push_back({x, y, c.r, c.g, c.b, c.a, v[i].uv.x, 1.0f - v[i].uv.y});
    }
    // Leftover indices that make no full triangle are ignored: 7 are read as 6.
    const int count = ni - ni % 3;
    for (int i = 0; i < count; i += 3)
    {
        const int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n)
            continue;
        if (anyBroken &&
            (broken[static_cast<size_t>(i0)] || broken[static_cast<size_t>(i1)] || broken[static_cast<size_t>(i2)]))
            continue;
        // Indices are shifted past the vertices already batched: after a 4-vertex mesh, index 0
        // becomes 4.
        m_indices.push_back(base + i0);
        m_indices.push_back(base + i1);
        m_indices.push_back(base + i2);
    }
}

void DrawContext::Flush()
{
    if (!m_indices.empty())
    {
        // The device's own blend mode is put back after the draw, so other users of the device do
        // not see this batch's mode.
        BlendMode saved = m_device.blendMode();
        m_device.SetBlendMode(m_blend);
        m_device.DrawGeometry(m_texture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                              static_cast<int>(m_indices.size()));
        m_device.SetBlendMode(saved);
    }
    // Cleared even when nothing was drawn, since vertices can be left without indices if all their
    // triangles were skipped.
    m_vertices.clear();
    m_indices.clear();
}

} // namespace eng
