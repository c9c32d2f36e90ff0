/*
 * Keeps a polygon collider's outlines as the raw local points it was given and turns them into
 * cleaned loops on request. SetPath and SetPathCount change the lists and raise a revision
 * counter; ShapeKey hands that counter out, and CollectShape maps and cleans the current points.
 * Bad indices and counts are logged and change nothing.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/ShapeGeometry.h"

#include <cmath>

namespace eng
{

// points() reads path 0 unchecked, so one empty path must exist from the start; SetPathCount keeps
// this true by refusing counts below 1.
PolygonCollider2D::PolygonCollider2D() : m_paths(1) {}

void PolygonCollider2D::SetPathCount(int n)
{
    if (n < 1)
    {
        LogError("PolygonCollider2D: path count " + std::to_string(n) + " refused; it must be at least 1");
        return;
    }
    m_paths.resize(static_cast<size_t>(n));
    ++m_revision;
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int i) const
{
    static const std::vector<Vector2> none;
    if (i < 0 || i >= pathCount())
    {
        LogError("PolygonCollider2D: no path " + std::to_string(i) + " (it has " + std::to_string(pathCount()) + ")");
        return none;
    }
    return m_paths[static_cast<size_t>(i)];
}

void PolygonCollider2D::SetPath(int i, std::vector<Vector2> pts)
{
    if (i < 0 || i >= pathCount())
    {
        LogError("PolygonCollider2D: no path " + std::to_string(i) + " to set (it has " + std::to_string(pathCount()) +
                 ")");
        return;
    }
    // The check only warns, once per call: the points are stored as given, and CleanLoop later
    // returns an empty loop for them.
    for (Vector2 p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
        {
            LogWarning("PolygonCollider2D on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                       "': path " + std::to_string(i) + " has a point that is not a finite number; it gets no shape");
            break;
        }
    m_paths[static_cast<size_t>(i)] = std::move(pts);
    ++m_revision;
}

int PolygonCollider2D::GetTotalPointCount() const
{
    size_t n = 0;
    for (const auto& p : m_paths)
        n += p.size();
    return static_cast<int>(n);
}

Bounds PolygonCollider2D::bounds() const
{
    const Transform* t = transform();
    bool any = false;
    // A collider without points gives a zero-size box at its object's position. The first point
    // replaces this start value, so the position itself does not stretch the box.
    Bounds b{t->position(), {}};
    for (const auto& path : m_paths)
        for (Vector2 p : path)
        {
            Vector3 w = t->TransformPoint({p.x + offset.x, p.y + offset.y, 0});
            w.z = t->position().z;
            if (!any)
                b = {w, {}};
            else
                b.Encapsulate(w);
            any = true;
        }
    return b;
}

void PolygonCollider2D::CollectShape(const Affine2D& toHost, ShapeGeometry& out) const
{
    constexpr float slop = kPhysicsLinearSlop;
    std::vector<Vector2> mapped;
    for (const auto& path : m_paths)
    {
        mapped.clear();
        for (Vector2 p : path)
            mapped.push_back(toHost.Apply(p + offset));
        // Cleaning follows the mapping, so slop applies to the scaled outline: the area limit is
        // 0.005 * 0.005 * 0.01 = 2.5e-7.
        std::vector<Vector2> loop = shape2d::CleanLoop(mapped, slop, slop * slop * 0.01f);
        if (!loop.empty())
            out.loops.push_back(std::move(loop));
    }
}

void PolygonCollider2D::ShapeKey(float& p0, float& p1, uint64_t& revision) const
{
    p0 = p1 = 0;
    revision = m_revision;
}

} // namespace eng
