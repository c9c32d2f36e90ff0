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

class SlicedSprite;

class SliceEngine
{
  public:
    // Warnings about refused cuts, for developers: off, since every wrong swipe makes one.
    static inline bool s_DebugLoggingEnabled = false;
    static bool DebugLoggingEnabled() { return s_DebugLoggingEnabled; }
    static void SetDebugLoggingEnabled(bool on) { s_DebugLoggingEnabled = on; }

    static void SliceAllSprites(eng::Vector3 worldStartPoint, eng::Vector3 worldEndPoint, bool destroySlicedObjects,
                                std::vector<SliceInfo>* slicedObjectInfo);
    static void SliceSpritesInternal(eng::Vector3 worldStartPoint, eng::Vector3 worldEndPoint,
                                     eng::GameObject* spriteObject, int spriteInstanceID, bool destroySlicedObjects,
                                     int maxCutDepth, std::vector<SliceInfo>* slicedObjectInfo, int layerMask,
                                     const std::string* tag);
    static bool SliceSpritesPerfect(eng::Vector3 worldStartPoint, eng::Vector3 worldEndPoint,
                                    eng::GameObject* spriteObject, eng::Vector3& outP1, eng::Vector3& outP2);
    static eng::GameObject* CreateChildSprite(eng::Rigidbody2D& parentRigidBody,
                                              std::shared_ptr<eng::PhysicsMaterial2D> physicsMaterial,
                                              const std::vector<eng::Vector2>& spriteVertices, float parentArea,
                                              SlicedSprite*& slicedSprite, eng::PolygonCollider2D*& polygonCollider);
};

} // namespace game
