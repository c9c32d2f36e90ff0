#include "platform/ui/UiDraw.h"

#include "platform/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace eng {

UiDrawContext::UiDrawContext(RenderDevice& device) : m_device(device), m_screenH(static_cast<float>(device.height()))
{
}

UiDrawContext::~UiDrawContext()
{
    Flush();
    if (m_clipOn)
        m_device.ClearClipRect();
}

void UiDrawContext::Draw(const Texture* texture, const UiVertex* v, int n, const int* indices, int ni,
                         const Affine2& m)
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
        m_vertices.push_back({p.x, m_screenH - p.y, c.r, c.g, c.b, c.a, v[i].uv.x, 1.0f - v[i].uv.y});
    }
    for (int i = 0; i < ni; ++i)
        if (indices[i] >= 0 && indices[i] < n)
            m_indices.push_back(base + indices[i]);
        else
            m_indices.push_back(base);
}

void UiDrawContext::SetClip(bool on, const Rect& r)
{
    if (on == m_clipOn && (!on || r == m_clip))
        return;
    Flush();
    m_clipOn = on;
    m_clip = r;
    if (!on)
    {
        m_device.ClearClipRect();
        return;
    }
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
