// A piece of a cut sprite: a textured mesh showing its part of the original picture.
#pragma once

#include "gameplay/PieceMesh.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>
#include <vector>

namespace eng
{
class GameObject;
struct Material;
class MeshFilter;
class MeshRenderer;
class PolygonCollider2D;
class SpriteRenderer;
} // namespace eng

namespace game
{

class PieceMaterials;

class SlicedSprite : public eng::Component
{
  public:
    eng::Ref<eng::MeshRenderer> m_MeshRenderer;
    eng::Ref<eng::MeshFilter> m_MeshFilter;
    eng::Vector2 m_MinCoords;
    eng::Vector2 m_MaxCoords;
    eng::Bounds m_SpriteBounds;
    int m_ParentInstanceID = 0;
    int m_CutsSinceParentObject = 0;
    bool m_Rotated = false;
    bool m_VFlipped = false;
    bool m_HFlipped = false;
    // The piece's own triangles (local space); its pieces are cut from them.
    TriangleList m_triangles;

    eng::MeshRenderer* MeshRenderer() const { return m_MeshRenderer.Get(); }
    eng::Vector2 MinCoords() const { return m_MinCoords; }
    eng::Vector2 MaxCoords() const { return m_MaxCoords; }
    const eng::Bounds& SpriteBounds() const { return m_SpriteBounds; }
    int ParentInstanceID() const { return m_ParentInstanceID; }
    int CutsSinceParentObject() const { return m_CutsSinceParentObject; }

    // `triangles`, when given, cover the piece exactly (the parent's triangles clipped by the cut);
    // without them the piece's outline is triangulated. The material comes from `materials`
    // (shared by every piece of the same picture), or is made for this piece alone.
    void InitFromSprite(eng::SpriteRenderer& renderer, eng::PolygonCollider2D& polygon,
                        const TriangleList* triangles = nullptr, PieceMaterials* materials = nullptr);
    void InitFromSlicedSprite(SlicedSprite& parent, eng::PolygonCollider2D& polygon,
                              const TriangleList* triangles = nullptr);
    void InitSprite(eng::GameObject& parentObject, eng::PolygonCollider2D& polygon, eng::Vector3 minCoords,
                    eng::Vector3 maxCoords, const eng::Bounds& spriteBounds, std::shared_ptr<eng::Material> material,
                    bool rotated, bool hFlipped, bool vFlipped, const TriangleList* triangles = nullptr);

  protected:
    void Awake() override;
};

} // namespace game
