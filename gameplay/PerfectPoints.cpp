/*
 * Searches the collider's outline for a line that SliceEngine accepts as a perfect cut, and marks
 * its ends with two child transforms. UpdatePerfectPoints reuses or creates the children, then
 * tries lines from each outline point through closely spaced points, stopping at the first
 * accepted one. Both references are set before the search, so its return value, not Found(), tells
 * whether a line was found.
 */
#include "gameplay/PerfectPoints.h"

#include "gameplay/CuttableObject.h"
#include "gameplay/SliceEngine.h"
#include "platform/core/Log.h"
#include "platform/physics/PolygonCollider2D.h"

namespace game
{

using eng::Vector2;
using eng::Vector3;

void PerfectPoints::Assemble(const Parts& parts)
{
    m_first = parts.first;
    m_second = parts.second;
}

bool PerfectPoints::Found() const { return m_first && m_second; }

eng::Transform* PerfectPoints::point(int which) const
{
    return which == 0 ? m_first.Get() : which == 1 ? m_second.Get() : nullptr;
}

bool PerfectPoints::UpdatePerfectPoints()
{
    eng::Transform* self = transform();
    auto ensure = [&](const char* name)
    {
        eng::Transform* t = CuttableObject::FindDescendant(self, name);
        if (!t)
            t = eng::GameObject::Create(name, self)->transform();
        t->SetLocalScale({1, 1, 1});
        t->SetLocalPosition({0, 0, 0});
        return t;
    };
    eng::Transform* p1 = ensure("Point01");
    eng::Transform* p2 = ensure("Point02");
    m_first = p1;
    m_second = p2;

    eng::PolygonCollider2D* col = gameObject()->GetComponentInParent<eng::PolygonCollider2D>();
    if (!col)
        col = gameObject()->GetComponentInChildren<eng::PolygonCollider2D>(true);
    if (!col)
        return false;
    const auto& local = col->points();
    const int n = static_cast<int>(local.size());
    if (n < 3)
        return false;
    std::vector<Vector3> world = CuttableObject::GetWorldPoints(*col);
    int c = 0;
    // The search starts from the point nearest the local y axis.
    for (int i = 0; i < n; ++i)
        if (std::fabs(local[i].x) <= std::fabs(local[c].x))
            c = i; // the later index wins a tie
    eng::GameObject* target = col->gameObject();
    for (int i = 0; i < n; ++i)
    {
        const Vector3 P = world[(c + i) % n];
        Vector3 S = P;
        for (int j = 0; j < n; ++j)
        {
            // With n = 9 and i = 0 the first stretch runs from P to point 3, the next from 3 to 4,
            // and so on round the outline.
            const Vector3 Q = world[(i + j + n / 3) % n];
            const float d = Vector3::Distance(Q, S);
            if (d > 0)
            {
                const Vector3 u = (Q - S) / d;
                // Walks back from just short of Q to S; a stretch 1 unit long can take about
                // 10,000 slice tests.
                for (float o = d - 0.0001f;; o -= 0.0001f)
                {
                    // Clamping lets the last step test S itself before the loop ends.
                    if (o < 0)
                        o = 0;
                    const Vector3 X = S + u * o;
                    const Vector3 V = X - P;
                    Vector3 out1, out2;
                    // X can coincide with P, which gives the line no direction.
                    if (V.SqrMagnitude() > 0 &&
                        SliceEngine::SliceSpritesPerfect(P - V * 50, P + V * 50, target, out1, out2))
                    {
                        p1->SetPosition(col->transform()->TransformPoint(out1));
                        p2->SetPosition(col->transform()->TransformPoint(out2));
                        eng::Log(target->name() + " GOT PERFECT POINTS");
                        return true;
                    }
                    if (o <= 0)
                        break;
                }
            }
            S = Q;
        }
    }
    p1->SetLocalPosition({0, 0, 0});
    p2->SetLocalPosition({0, 0, 0});
    eng::LogError(target->name() + " FAILED TO GET PERFECT POINTS");
    return false;
}

} // namespace game
