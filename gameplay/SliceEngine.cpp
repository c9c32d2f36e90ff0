/*
 * Cuts physics objects in two along a world-space segment. Both public cuts go through
 * ForEachCandidate, which casts a ray from each end, pairs the hits by collider and passes on the
 * bodies that may be cut. SliceSpritesInternal then splits the outline in the object's local
 * space, builds two new objects and removes or deactivates the original. SliceSpritesPerfect makes
 * the same split but only measures it and changes no object. A visitor returns true to go on to
 * the next candidate and false to stop.
 */
#include "gameplay/SliceEngine.h"

#include "gameplay/CutPiece.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/OutlineTriangles.h"
#include "gameplay/SliceGeometry.h"
#include "gameplay/SliceInfo.h"
#include "gameplay/SlicedSprite.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace game
{

using eng::Vector2;
using eng::Vector3;

namespace
{

struct Outline
{
    std::vector<Vector2> points;
    std::shared_ptr<eng::PhysicsMaterial2D> material;
};

// The outline of the object: its polygon collider, else its box, else its circle.
bool GetOutline(eng::GameObject& go, Outline& out)
{
    // The first kind of collider found decides: a polygon without points fails here and does not
    // fall back to a box or circle.
    if (auto* poly = go.GetComponent<eng::PolygonCollider2D>())
    {
        out.points = poly->points();
        out.material = poly->sharedMaterial;
        return !out.points.empty();
    }
    if (auto* box = go.GetComponent<eng::BoxCollider2D>())
    {
        const float w = box->size.x, h = box->size.y;
        out.points = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        out.material = box->sharedMaterial;
        return true;
    }
    if (auto* circle = go.GetComponent<eng::CircleCollider2D>())
    {
        // The step is a full turn divided by 32, matching the loop below. Point 0 is (0, r) at the
        // top and point 8 is (r, 0), so the circle runs clockwise while the box above runs
        // counter-clockwise.
        const float a = 0.19634955f, r = circle->radius;
        out.points.clear();
        for (int k = 0; k < 32; ++k)
            out.points.push_back(Vector2{std::sin(k * a), std::cos(k * a)} * r);
        out.material = circle->sharedMaterial;
        return true;
    }
    return false;
}

// Where the cut enters and leaves one collider, with the body both hits belong to;
// ForEachCandidate makes sure the body is not null.
struct HitPair
{
    eng::RaycastHit2D forward;
    eng::RaycastHit2D backward;
    eng::Rigidbody2D* body;
};

// Steps 1-4.4 of a cut: the pairs of matching forward and backward hits that may be cut.
template <class Visit>
void ForEachCandidate(Vector3 start, Vector3 end, bool perfectTest, eng::GameObject* spriteObject, int spriteInstanceID,
                      int maxCutDepth, int layerMask, const std::string* tag, Visit&& visit)
{
    const Vector2 s = start.xy(), e = end.xy();
    const float len = Vector2::Distance(s, e);
    // A zero length would divide by zero below; written this way round, the test also turns away a
    // length that is not a number.
    if (!(len > 0))
        return;
    const Vector2 d = (e - s) / len;
    // A ray reports where it meets a collider first, so the far side of the object can only be
    // found by casting back from the other end.
    std::vector<eng::RaycastHit2D> fwd = eng::Physics2D::RaycastAll(s, d, len, layerMask);
    std::vector<eng::RaycastHit2D> back = eng::Physics2D::RaycastAll(e, -d, len, layerMask);
    // Unequal counts drop the whole cut, not just the collider that lacks a partner.
    if (fwd.size() != back.size() || fwd.empty())
        return;
    for (const eng::RaycastHit2D& F : fwd)
    {
        const eng::RaycastHit2D* B = nullptr;
        for (const eng::RaycastHit2D& b : back)
            if (b.collider == F.collider)
            {
                B = &b;
                break;
            }
        if (!B)
            continue;
        eng::Rigidbody2D* R = F.rigidbody;
        // The pieces copy mass, drag and more from the parent's body, so an object without one
        // cannot be cut; static bodies are left whole.
        if (!R || R != B->rigidbody || R->bodyType() == eng::RigidbodyType2D::Static)
            continue;
        eng::GameObject* go = R->gameObject();
        if (spriteObject && go != spriteObject)
            continue;
        if (!perfectTest && tag && go->tag() != *tag)
            continue;
        auto* S = go->GetComponent<eng::SpriteRenderer>();
        // Exactly one of S and P is set when the visitor runs: S for an uncut sprite, P for a
        // piece of an earlier cut. The visitors rely on this when they use one after finding the
        // other null.
        SlicedSprite* P = S ? nullptr : go->GetComponent<SlicedSprite>();
        if (!S && !P)
            continue;
        // The perfect test skips the tag, depth and instance filters.
        if (!perfectTest)
        {
            // With a depth of 2, a piece with one cut behind it may be cut again and one with two
            // may not. A negative depth sets no limit, and an uncut sprite is not limited at all.
            if (P && maxCutDepth >= 0 && maxCutDepth <= P->CutsSinceParentObject())
                continue;
            // An id of 0 accepts any object; otherwise the object must be that one or a piece that
            // names it as its parent.
            if (spriteInstanceID != 0 && spriteInstanceID != go->GetInstanceID() &&
                !(P && P->ParentInstanceID() == spriteInstanceID))
                continue;
        }
        if (!visit(HitPair{F, *B, R}, S, P))
            return;
    }
}

} // namespace

void SliceEngine::SliceAllSprites(Vector3 a, Vector3 b, bool destroy, std::vector<SliceInfo>* info,
                                  const SliceSettings& settings)
{
    // No chosen object, no instance id, no depth limit, all layers and no tag.
    SliceSpritesInternal(a, b, nullptr, 0, destroy, -1, info, ~0, nullptr, settings);
}

// Each candidate is cut or passed over by itself: the visitor returns true on its refusals too, so
// one object that cannot be cut does not hold up those behind it.
void SliceEngine::SliceSpritesInternal(Vector3 start, Vector3 end, eng::GameObject* spriteObject, int spriteInstanceID,
                                       bool destroySlicedObjects, int maxCutDepth,
                                       std::vector<SliceInfo>* slicedObjectInfo, int layerMask, const std::string* tag,
                                       const SliceSettings& settings)
{
    ForEachCandidate(
        start, end, false, spriteObject, spriteInstanceID, maxCutDepth, layerMask, tag,
        [&](const HitPair& h, eng::SpriteRenderer* S, SlicedSprite* P)
        {
            eng::GameObject* go = h.body->gameObject();
            eng::Transform* t = go->transform();
            // Collider points are in the object's own space, so the cut is brought there once
            // instead of transforming the whole outline.
            const Vector3 localStart = t->InverseTransformPoint(start);
            const Vector3 localEnd = t->InverseTransformPoint(end);
            Outline outline;
            if (!GetOutline(*go, outline))
                return true;
            // The cut has to pass right through: an end inside the outline would leave the object
            // only partly cut.
            if (SliceGeometry::IsPointInsidePolygon(localStart.xy(), outline.points) ||
                SliceGeometry::IsPointInsidePolygon(localEnd.xy(), outline.points))
            {
                if (settings.debugLogging && spriteObject)
                    eng::LogWarning("Failed to slice " + go->name() +
                                    " - start or end cut point is inside the collision mesh");
                return true;
            }
            // The sides of the outline's points, kept for cutting its triangles.
            static thread_local OutlineSides sides; // scratch room reused by each cut on this thread, no state
            // Fills `sides` for these outline points in passing; they are used again for the
            // triangles below, so nothing may split another outline in between.
            SliceSplit split = SliceGeometry::SplitOutline(outline.points, localStart.xy(), localEnd.xy(), sides);
            // Both pieces are judged before anything is created, so a refused cut leaves the
            // object as it was.
            if (!SliceGeometry::IsPieceAcceptable(split.a.size(), split.areaA, settings.debugLogging) ||
                !SliceGeometry::IsPieceAcceptable(split.b.size(), split.areaB, settings.debugLogging))
                return true;
            const float parentArea = split.outlineArea;
            // The pieces' meshes are the parent's triangles on either side of the cut.
            // A piece's triangles have points of their own; an uncut object's are
            // over its outline's points, whose sides the split has found already.
            const TriangleList* parentTris = P && !P->triangles().empty() ? &P->triangles() : nullptr;
            // Stays null for a piece with triangles of its own, because `sides` describes the
            // outline's points and not theirs.
            const OutlineSides* knownSides = nullptr;
            if (!parentTris)
            {
                // The triangles of an uncut outline are kept in a component on the object, added
                // at its first cut. A later cut finds it there if the object was only deactivated
                // and then used again.
                auto* cache = go->GetComponent<OutlineTriangles>();
                if (!cache)
                    cache = go->AddComponent<OutlineTriangles>();
                parentTris = &cache->For(outline.points);
                knownSides = &sides;
            }
            TriangleList pieceTris[2];
            SplitTriangles(*parentTris, localStart.xy(), localEnd.xy(), &pieceTris[0], &pieceTris[1], knownSides);

            SlicedSprite* pieceSprite[2] = {};
            eng::PolygonCollider2D* pieceCollider[2] = {};
            eng::GameObject* pieces[2] = {};
            const std::vector<Vector2>* lists[2] = {&split.a, &split.b};
            const float areas[2] = {split.areaA, split.areaB};
            const char* suffix[2] = {"_child1", "_child2"};
            // CreateChildSprite also fills pieceSprite and pieceCollider, which the next loop
            // needs. CutPiece comes last, when the body and the collider are already on the piece.
            for (int k = 0; k < 2; ++k)
            {
                pieces[k] = CreateChildSprite(*h.body, outline.material, *lists[k], areas[k], parentArea,
                                              pieceSprite[k], pieceCollider[k]);
                // Names grow with each cut: "x" gives "x_child1", and cutting that gives
                // "x_child1_child1" and "x_child1_child2".
                pieces[k]->SetName(go->name() + suffix[k]);
                pieces[k]->AddComponent<CutPiece>()->FindBodyAndOutline();
            }
            for (int k = 0; k < 2; ++k)
            {
                // A piece passes on what it took from its own parent; only a first cut reads the
                // sprite and needs the materials from the settings.
                if (P)
                    pieceSprite[k]->InitFromSlicedSprite(*P, *pieceCollider[k], &pieceTris[k]);
                else
                    pieceSprite[k]->InitFromSprite(*S, *pieceCollider[k], &pieceTris[k], settings.materials);
            }
            SliceInfo rec;
            rec.SlicedObject = go;
            rec.ChildObjects = {pieces[0], pieces[1]};
            rec.SliceEnterWorldPosition = h.forward.point;
            rec.SliceExitWorldPosition = h.backward.point;
            if (slicedObjectInfo)
            {
                // The caller may keep the record longer than the object lives, so it gets null
                // instead of a pointer to something about to be destroyed.
                if (destroySlicedObjects)
                    rec.SlicedObject = nullptr;
                slicedObjectInfo->push_back(std::move(rec));
            }
            // Without destruction the original is only switched off, so the caller can bring it
            // back through the record.
            if (destroySlicedObjects)
                eng::Destroy(go);
            else
                go->SetActive(false);
            return true;
        });
}

// True when some candidate is split into halves. outP1 and outP2 are entry and exit in that
// object's local space; they are also written for an uneven split, so they mean a perfect cut only
// when the result is true.
bool SliceEngine::SliceSpritesPerfect(Vector3 start, Vector3 end, eng::GameObject* spriteObject, Vector3& outP1,
                                      Vector3& outP2)
{
    bool result = false;
    ForEachCandidate(start, end, true, spriteObject, 0, -1, ~0, nullptr,
                     [&](const HitPair& h, eng::SpriteRenderer*, SlicedSprite*)
                     {
                         eng::GameObject* go = h.body->gameObject();
                         // Only polygon outlines count here, unlike the real cut, which also takes
                         // boxes and circles.
                         auto* poly = go->GetComponent<eng::PolygonCollider2D>();
                         if (!poly || poly->points().empty())
                             return true;
                         eng::Transform* t = go->transform();
                         const Vector3 localStart = t->InverseTransformPoint(start);
                         const Vector3 localEnd = t->InverseTransformPoint(end);
                         const auto& pts = poly->points();
                         if (SliceGeometry::IsPointInsidePolygon(localStart.xy(), pts) ||
                             SliceGeometry::IsPointInsidePolygon(localEnd.xy(), pts))
                             return true;
                         SliceSplit split = SliceGeometry::SplitOutline(pts, localStart.xy(), localEnd.xy());
                         if (!SliceGeometry::IsPieceAcceptable(split.a.size(), split.areaA, false) ||
                             !SliceGeometry::IsPieceAcceptable(split.b.size(), split.areaB, false))
                             return true;
                         outP1 = t->InverseTransformPoint({h.forward.point.x, h.forward.point.y, 0});
                         outP2 = t->InverseTransformPoint({h.backward.point.x, h.backward.point.y, 0});
                         const float a = split.areaA, b = split.areaB;
                         const float share = a / (a + b) * 100.0f;
                         // Areas of 3 and 3 give 50 and pass; 2.99 and 3.01 give about 49.83 and
                         // fail. The small allowance covers rounding.
                         if (std::min(share, 100 - share) >= 49.999f)
                         {
                             result = true;
                             // Stops at the first perfect object, so a later candidate cannot
                             // overwrite its points.
                             return false;
                         }
                         return true;
                     });
    return result;
}

// Builds the bare piece: a body, a collider and a SlicedSprite that the caller still has to
// initialise. The last two come back through the reference parameters.
eng::GameObject* SliceEngine::CreateChildSprite(eng::Rigidbody2D& parent,
                                                std::shared_ptr<eng::PhysicsMaterial2D> physicsMaterial,
                                                const std::vector<Vector2>& spriteVertices, float childArea,
                                                float parentArea, SlicedSprite*& slicedSprite,
                                                eng::PolygonCollider2D*& polygonCollider)
{
    eng::Transform* pt = parent.transform();
    // Made under the same parent as the original, so the copied local scale means the same size.
    // With position and rotation also equal, the outline points can be used unchanged and the
    // piece lies exactly over its part of the original.
    eng::GameObject* go = eng::GameObject::Create("New Game Object", pt->parent());
    go->transform()->SetPosition(pt->position());
    go->transform()->SetEulerAngles(pt->eulerAngles());
    go->transform()->SetLocalScale(pt->localScale());

    auto* body = go->AddComponent<eng::Rigidbody2D>();
    // Mass is shared by area: a parent of mass 2 and area 6 gives a piece of area 1.5 a mass of
    // 0.5. Without a positive parent area the piece takes the full mass.
    body->SetMass(parentArea > 0 ? parent.mass() * childArea / parentArea : parent.mass());
    body->drag = parent.drag;
    body->angularDrag = parent.angularDrag;
    body->gravityScale = parent.gravityScale;
    body->freezeRotation = parent.freezeRotation;
    body->interpolation = parent.interpolation;
    body->sleepMode = parent.sleepMode;
    body->collisionDetectionMode = parent.collisionDetectionMode;
    // The piece is dynamic even when the parent was kinematic. It starts without the parent's
    // linear velocity but keeps its spin.
    body->SetBodyType(eng::RigidbodyType2D::Dynamic);
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(parent.angularVelocity());

    polygonCollider = go->AddComponent<eng::PolygonCollider2D>();
    polygonCollider->SetPoints(spriteVertices);
    // The parameter is this call's own copy of the pointer, so moving it leaves the caller's in
    // place for the second piece, and both share one material.
    polygonCollider->sharedMaterial = std::move(physicsMaterial);
    slicedSprite = go->AddComponent<SlicedSprite>();
    return go;
}

} // namespace game
