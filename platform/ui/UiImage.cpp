/*
 * Turns an image's settings into triangles and hands them to the draw context. SetNativeSize sizes
 * the rectangle from the sprite, BuildGeometry gathers the public fields and the stored fill
 * amount into one ImageShape, and Draw runs BuildGeometry into member buffers and submits the
 * result with the local-to-screen map.
 */
#include "platform/ui/UiImage.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace eng
{

// Tests for finiteness first because std::clamp would pass NaN through; NaN and both infinities
// become 0, so even plus infinity means empty, not full.
void UiImage::SetFillAmount(float f) { m_fillAmount = std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f; }

void UiImage::SetNativeSize()
{
    // Without a sprite the rectangle keeps its present size.
    if (!sprite)
        return;
    // At 200 pixels per unit k is 0.5, so a sprite 64 pixels wide becomes 32 units wide; a value
    // of zero or less falls back to one unit per pixel.
    const float k = sprite->pixelsPerUnit() > 0 ? 100.0f / sprite->pixelsPerUnit() : 1.0f;
    RectTransform* rt = rectTransform();
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->rect().width * k);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->rect().height * k);
}

void UiImage::BuildGeometry(std::vector<UiVertex>& vertices, std::vector<int>& indices) const
{
    ImageShape shape;
    shape.type = type;
    shape.fillMethod = fillMethod;
    shape.fillOrigin = fillOrigin;
    shape.fillAmount = m_fillAmount;
    shape.fillClockwise = fillClockwise;
    shape.fillCenter = fillCenter;
    shape.preserveAspect = preserveAspect;
    shape.pivot = rectTransform()->pivot();
    shape.color = finalColor();
    BuildImageGeometry(rectTransform()->rect(), ImageSource::From(sprite.get()), shape, vertices, indices);
}

void UiImage::Draw(UiDrawContext& ctx)
{
    const Color c = finalColor();
    if (c.a <= 0)
        return;
    // The buffers are members so that clearing them keeps their storage for the next frame.
    m_vertices.clear();
    m_indices.clear();
    BuildGeometry(m_vertices, m_indices);
    const Texture* tex = sprite && sprite->texture() ? sprite->texture().get() : nullptr;
    ctx.Draw(tex, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
             static_cast<int>(m_indices.size()), localToScreen());
}

} // namespace eng
