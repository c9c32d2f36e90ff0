// UI vertices and the draw context of the UI pass: it maps local geometry to screen pixels,
// batches triangles that share a texture and clip, and sends them to the render device.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/UiMath.h"

#include <vector>

namespace eng
{

class Texture;

// A vertex in a rectangle's local units; uv has its origin at the texture's BOTTOM-LEFT.
struct UiVertex
{
    Vector2 pos;
    Vector2 uv;
    Color color = Color::White();
};

class UiDrawContext
{
  public:
    explicit UiDrawContext(RenderDevice& device);
    ~UiDrawContext();
    UiDrawContext(const UiDrawContext&) = delete;
    UiDrawContext& operator=(const UiDrawContext&) = delete;

    float screenHeight() const { return m_screenH; }

    // Triangles (three indices each) mapped by localToScreen (pixels, bottom-left origin).
    // A null texture draws plain colour.
    void Draw(const Texture* texture, const UiVertex* v, int n, const int* indices, int ni,
              const Affine2& localToScreen);
    // Restricts what follows to a screen rectangle (pixels, bottom-left origin); off removes it.
    void SetClip(bool on, const Rect& screenRect = {});
    void Flush();

  private:
    RenderDevice& m_device;
    float m_screenH = 0;
    const Texture* m_texture = nullptr;
    bool m_clipOn = false;
    Rect m_clip;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace eng
