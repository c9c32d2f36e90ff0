// Authoring tool: traces border points of a texture's opaque area and adds a polygon collider.
#pragma once

#include "framework/AuthoredComponent.h"
#include "platform/core/Math.h"

#include <vector>

namespace eng
{
struct Image;
}

namespace game
{

// Orders points clockwise around an origin, starting from straight up, nearer first on a ray.
class ClockwiseComparer
{
  public:
    explicit ClockwiseComparer(eng::Vector2 origin) : m_Origin(origin) {}
    eng::Vector2 origin() const { return m_Origin; }
    void setOrigin(eng::Vector2 o) { m_Origin = o; }

    int Compare(eng::Vector2 first, eng::Vector2 second) const { return IsClockwise(first, second, m_Origin); }
    static int IsClockwise(eng::Vector2 first, eng::Vector2 second, eng::Vector2 origin);

  private:
    eng::Vector2 m_Origin;
};

class TextureColliderMaker : public fw::AuthoredComponent
{
  public:
    bool OnValidate() override;
    // Traces `texture` (top row first, as loaded), marks the points white in it and adds a
    // polygon collider with the points in pixel coordinates (origin at the lower-left pixel).
    void GenerateColliderFromTexture(eng::Image& texture);

    // The border points in pixel coordinates (y up from the bottom row), sorted, duplicates gone.
    static std::vector<eng::Vector2> TraceBorderPoints(const eng::Image& texture);
};

} // namespace game
