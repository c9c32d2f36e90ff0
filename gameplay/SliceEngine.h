// The slicing engine: cuts sprite objects crossed by a line into two textured pieces with their
// own bodies, and tests whether a line would halve an object.
#pragma once

#include "gameplay/SliceInfo.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace eng
{
class GameObject;
struct PhysicsMaterial2D;
class PolygonCollider2D;
class Rigidbody2D;
} // namespace eng

namespace game
{

class PieceMaterials;
class SlicedSprite;

// What a cut needs besides the swipe, from the slicer that asks for it.
struct SliceSettings
{
    // Warnings about refused cuts, for developers: off, since every wrong swipe makes one.
    bool debugLogging = false;
    // Where the pieces of a whole object get their shared material; null: a material each.
    PieceMaterials* materials = nullptr;
};

class SliceEngine
{
  public:
    static void SliceAllSprites(eng::Vector3 worldStartPoint, eng::Vector3 worldEndPoint, bool destroySlicedObjects,
                                std::vector<SliceInfo>* slicedObjectInfo, const SliceSettings& settings = {});
    static void SliceSpritesInternal(eng::Vector3 worldStartPoint, eng::Vector3 worldEndPoint,
                                     eng::GameObject* spriteObject, int spriteInstanceID, bool destroySlicedObjects,
                                     int maxCutDepth, std::vector<SliceInfo>* slicedObjectInfo, int layerMask,
                                     const std::string* tag, const SliceSettings& settings = {});
    static bool SliceSpritesPerfect(eng::Vector3 worldStartPoint, eng::Vector3 worldEndPoint,
                                    eng::GameObject* spriteObject, eng::Vector3& outP1, eng::Vector3& outP2);
    static eng::GameObject* CreateChildSprite(eng::Rigidbody2D& parentRigidBody,
                                              std::shared_ptr<eng::PhysicsMaterial2D> physicsMaterial,
                                              const std::vector<eng::Vector2>& spriteVertices, float childArea,
                                              float parentArea, SlicedSprite*& slicedSprite,
                                              eng::PolygonCollider2D*& polygonCollider);
};

} // namespace game
