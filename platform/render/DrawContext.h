// What a renderer draws into during the world pass: world-space triangles, projected through
// the camera and batched into as few device calls as texture and blend changes allow.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/RenderDevice.h"

#include <vector>

namespace eng
{

class Camera;
class Texture;

// A vertex in world (or local, with a matrix) space. uv has its origin at the BOTTOM-LEFT of
// the texture, as sprite rectangles and mesh UVs do.
struct WorldVertex
{
    Vector3 pos;
    Color color = Color::White();
    Vector2 uv;
};

// Component-wise product of two colours (tint).
inline Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

class DrawContext
{
  public:
    DrawContext(RenderDevice& device, const Camera& camera);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    const Camera& camera() const { return m_camera; }
    // Output pixels per world unit.
    float pixelsPerUnit() const { return m_ppu; }

    // Triangles given by indices into v (three per triangle). toWorld maps v's positions to
    // world space (null: they are already in world space). A null texture draws plain colour.
    void Draw(const Texture* texture, BlendMode blend, const WorldVertex* v, int n, const int* indices, int ni,
              const Matrix4x4* toWorld = nullptr);
    // Sends what is batched to the device.
    void Flush();

  private:
    RenderDevice& m_device;
    const Camera& m_camera;
    float m_ppu = 1;
    // world -> top-left pixels: px = a*x + b*y + tx, py = c*x + d*y + ty
    float m_a = 1, m_b = 0, m_c = 0, m_d = 1, m_tx = 0, m_ty = 0;
    const Texture* m_texture = nullptr;
    BlendMode m_blend = BlendMode::Alpha;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace eng
