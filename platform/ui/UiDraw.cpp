/*
 * Collects transformed triangles and sends them to the device in batches. Draw appends to shared
 * vertex and index lists; a new texture or clip flushes them first, because one batch has a single
 * texture and is drawn under the clip then set. Submission order is kept, so later geometry lands
 * on top.
 */
#include "platform/ui/UiDraw.h"

#include "platform/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace eng
{

UiDrawContext::UiDrawContext(RenderDevice& device) : m_device(device), m_screenH(static_cast<float>(device.height())) {}

UiDrawContext::~UiDrawContext()
{
    // Flush before removing the clip, so the last batch is still drawn inside it.
    Flush();
    if (m_clipOn)
        m_device.ClearClipRect();
}

void UiDrawContext::Draw(const Texture* texture, const UiVertex* v, int n, const int* indices, int ni, const Affine2& m)
{
    if (n <= 0 || ni <= 0)
        return;
    if (texture != m_texture)
    {
        Flush();
        m_texture = texture;
    }
    const int base = static_cast<int>(m_vertices.size());
    for (int i = 0; i < n; ++i)
    {
        const Vector2 p = m.Apply(v[i].pos);
        const Color& c = v[i].color;
        // Flips both vertical axes to a top-left origin: at screen height 1080, y 100 becomes 980,
        // and v 0.25 becomes 0.75.
        m_vertices.push_back({p.x, m_screenH - p.y, c.r, c.g, c.b, c.a, v[i].uv.x, 1.0f - v[i].uv.y});
    }
    auto valid = [n](int k) { return k >= 0 && k < n; };
    for (int i = 0; i + 2 < ni; i += 3)
    {
        const int* t = indices + i;
        if (!valid(t[0]) || !valid(t[1]) || !valid(t[2]))
            continue;
        // A rectangle as two triangles (a b c, a c d): the software renderer draws it as one
        // rectangle only when it is split along the diagonal it expects (top-left to
        // bottom-right when textured, the other one when not), so pick that diagonal.
        if (i + 5 < ni && t[3] == t[0] && t[4] == t[2] && valid(t[5]))
        {
            const int a = t[0], b = t[1], c = t[2], d = t[5];
            const Vertex& va = m_vertices[static_cast<size_t>(base + a)];
            const Vertex& vc = m_vertices[static_cast<size_t>(base + c)];
            // Positive when x and y grow together, which with y down means top-left to
            // bottom-right.
            const bool mainDiagonal = (va.x - vc.x) * (va.y - vc.y) > 0;
            const bool wantMain = texture != nullptr;
            if (mainDiagonal == wantMain)
                m_indices.insert(m_indices.end(), {base + a, base + b, base + c, base + a, base + c, base + d});
            else
                m_indices.insert(m_indices.end(), {base + b, base + c, base + d, base + b, base + d, base + a});
            i += 3;
            continue;
        }
        m_indices.insert(m_indices.end(), {base + t[0], base + t[1], base + t[2]});
    }
}

void UiDrawContext::SetClip(bool on, const Rect& r)
{
    if (on == m_clipOn && (!on || r == m_clip))
        return;
    // Queued triangles belong to the old clip and must be drawn before it changes.
    Flush();
    m_clipOn = on;
    m_clip = r;
    if (!on)
    {
        m_device.ClearClipRect();
        return;
    }
    // Rounds outward so partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21.
    const int x0 = static_cast<int>(std::floor(r.x));
    const int x1 = static_cast<int>(std::ceil(r.xMax()));
    const int yTop = static_cast<int>(std::floor(m_screenH - r.yMax()));
    const int yBottom = static_cast<int>(std::ceil(m_screenH - r.y));
    PixelRect pr{x0, yTop, std::max(0, x1 - x0), std::max(0, yBottom - yTop)};
    m_device.SetClipRect(pr);
}

void UiDrawContext::Flush()
{
    if (!m_indices.empty())
    {
        m_device.DrawGeometry(m_texture, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
                              static_cast<int>(m_indices.size()));
    }
    m_vertices.clear();
    m_indices.clear();
}

} // namespace eng
