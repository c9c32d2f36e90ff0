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
    // Where the piece's picture lies in its texture, and the picture's bounds and orientation,
    // handed on to the pieces cut from it.
    eng::Vector2 MinCoords() const { return m_minCoords; }
    eng::Vector2 MaxCoords() const { return m_maxCoords; }
    // The object the first cut came from, and the cuts since then.
    int ParentInstanceID() const { return m_parentInstanceId; }
    int CutsSinceParentObject() const { return m_cutsSinceParent; }
    // The piece's own triangles (local space); its pieces are cut from them.
    const TriangleList& triangles() const { return m_triangles; }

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

  private:
    eng::Ref<eng::MeshRenderer> m_meshRenderer;
    eng::Ref<eng::MeshFilter> m_meshFilter;
    eng::Vector2 m_minCoords;
    eng::Vector2 m_maxCoords;
    eng::Bounds m_spriteBounds;
    int m_parentInstanceId = 0;
    int m_cutsSinceParent = 0;
    bool m_rotated = false;
    bool m_flippedHorizontally = false;
    bool m_flippedVertically = false;
    TriangleList m_triangles;
};

} // namespace game
