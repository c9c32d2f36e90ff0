/*
 * Hands the swipe to SliceEngine, which fills m_slices, then walks those records twice: first to
 * push the pieces apart, then to set their z.
 */
#include "gameplay/LevelSlicer.h"

#include "gameplay/CutPiece.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/SliceGeometry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PolygonCollider2D.h"

namespace game
{

using eng::Vector3;

bool LevelSlicer::Slice(Vector3 startPos, Vector3 endPos)
{
    SliceEngine::SliceAllSprites(startPos, endPos, true, &m_slices, {m_debugLogging, &m_pieceMaterials});
    bool result = false;
    if (!m_slices.empty())
    {
        const eng::Vector2 dir = (endPos.xy() - startPos.xy()).Normalized();
        for (auto& rec : m_slices)
            for (size_t k = 0; k < rec.ChildObjects.size(); ++k)
            {
                eng::GameObject* piece = rec.ChildObjects[k].Get();
                CutPiece* child = piece ? piece->GetComponent<CutPiece>() : nullptr;
                if (!child)
                    continue;
                // The pieces leave at right angles to the swipe, on opposite sides: with dir (1,
                // 0), piece 0 gets (0, 150) and -45, any later one (0, -150) and 45.
                const float sign = k == 0 ? 1.0f : -1.0f;
                const Vector3 vel = Vector3{-dir.y * sign, dir.x * sign, 0} * 150.0f;
                child->AddForce(vel, k == 0 ? -45.0f : 45.0f);
                child->Active(false);
                child->SetSliceDir({dir.x, dir.y, 0});
            }
        result = true;
    }
    // Covers children without a CutPiece too, which the loop above skipped.
    for (auto& rec : m_slices)
        for (auto& r : rec.ChildObjects)
            if (eng::GameObject* piece = r.Get())
            {
                Vector3 p = piece->transform()->position();
                piece->transform()->SetPosition({p.x, p.y, -1});
            }
    // The result is settled before this, since the emptiness test would no longer tell whether
    // something was cut.
    m_slices.clear();
    return result;
}

} // namespace game
