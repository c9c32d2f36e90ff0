/*
 * Measures the two pieces of a cut object and plays the sequence that follows the cut.
 * UpdateAfterCut finds the pieces, starts a MovFromTo glide for each and computes the rounded
 * shares. UpdateLines waits for both glides and starts a FillRect count-up per piece, and Waiting
 * marks the cut finished when both counts have ended. Progress leaves through the callbacks in
 * m_report. The flags m_line1Done and m_line2Done serve twice, first for the glides and then for
 * the counts.
 */
#include "gameplay/CuttableObject.h"

#include "framework/TextCatalog.h"
#include "gameplay/CutPiece.h"
#include "gameplay/PerfectPoints.h"

#include "framework/Math.h"
#include "framework/SoundPlayer.h"
#include "gameplay/EndlessDifficulty.h"
#include "gameplay/ObjectBehaviour.h"
#include "gameplay/SliceEngine.h"
#include "gameplay/SliceGeometry.h"
#include "gameplay/Verdict.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace game
{

using eng::Vector2;
using eng::Vector3;

namespace
{
// The decimals argument fills the star in the format, so 12.5 with 2 decimals becomes 12.50; the
// PERCENT text is then built around that string.
std::string FormatPercent(float v, int decimals)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return fw::Tr("PERCENT", {buf});
}

} // namespace

// Searches depth first: a child's name is tested, then its whole subtree, before the next sibling.
// The starting transform itself is not tested, and the first match wins when a name occurs twice.
eng::Transform* CuttableObject::FindDescendant(eng::Transform* t, const std::string& name)
{
    for (eng::Transform* c : t->children())
    {
        if (c->gameObject()->name() == name)
            return c;
        if (eng::Transform* r = FindDescendant(c, name))
            return r;
    }
    return nullptr;
}

void CuttableObject::Assemble(const Parts& parts)
{
    m_id = parts.id;
    m_special = parts.special;
    m_blockIdOverride = parts.blockIdOverride;
    m_lineColor = parts.lineColor;
}

const eng::PolygonCollider2D* CuttableObject::outline() const { return m_polygonCollider.Get(); }

const eng::LineRenderer* CuttableObject::outlineLine(int which) const
{
    return which == 0 ? m_line1.Get() : which == 1 ? m_line2.Get() : nullptr;
}

PerfectPoints* CuttableObject::perfectPoints() const { return m_perfectPoints.Get(); }

const EndlessDifficulty* CuttableObject::endlessDifficulty() const { return m_endlessDifficulty.Get(); }

bool CuttableObject::OnValidate()
{
    m_rigidBody = gameObject()->GetComponentInChildren<eng::Rigidbody2D>(true);
    m_polygonCollider = gameObject()->GetComponentInChildren<eng::PolygonCollider2D>(true);
    auto line = [&](const char* name) -> eng::LineRenderer*
    {
        eng::Transform* t = FindDescendant(transform(), name);
        eng::LineRenderer* lr = t ? t->gameObject()->GetComponent<eng::LineRenderer>() : nullptr;
        if (lr)
        {
            lr->numCornerVertices = 90;
            lr->numCapVertices = 90;
        }
        return lr;
    };
    m_line1 = line("Line1");
    m_line2 = line("Line2");
    // UpdateAfterCut finds the pieces by this name plus a suffix, so renaming the outline's object
    // later would break that search.
    if (m_polygonCollider)
        m_outlineName = m_polygonCollider->gameObject()->name();
    m_perfectPoints = gameObject()->GetComponentInChildren<PerfectPoints>(true);
    m_endlessDifficulty = GetComponent<EndlessDifficulty>();
    return true;
}

void CuttableObject::Awake()
{
    if (m_rigidBody)
        m_rigidBody->SetKinematic(true);
    for (auto* lr : {m_line1.Get(), m_line2.Get()})
        if (lr)
        {
            lr->startWidth = lr->endWidth = AfterCutLineWidth;
            lr->startColor = lr->endColor = m_lineColor;
        }
    // Cleared first so that a repeated Awake does not list a behaviour twice. UpdateAfterCut
    // switches off what is listed here.
    m_behaviours.clear();
    for (ObjectBehaviour* b : gameObject()->GetComponents<ObjectBehaviour>())
        m_behaviours.emplace_back(b);
    m_endlessDifficulty = GetComponent<EndlessDifficulty>();
}

int CuttableObject::GetBlockID() const
{
    // The override counts only for a special object, and -1 means that none is set; otherwise the
    // block follows from the id.
    if (m_special && m_blockIdOverride != -1)
        return m_blockIdOverride;
    return LevelId::BlockOf(m_id);
}

CutPiece* CuttableObject::piece(int which) const
{
    return which == 0 ? m_obj1.Get() : which == 1 ? m_obj2.Get() : nullptr;
}

void CuttableObject::CopyTo(LevelId& record) const
{
    record.id = m_id;
    record.special = m_special;
    record.block = GetBlockID();
}

// Takes each outline point through the collider's transform, then fixes z at 10, so the points lie
// in one plane whatever the object's depth.
std::vector<Vector3> CuttableObject::GetWorldPoints(const eng::PolygonCollider2D& collider)
{
    const auto& pts = collider.points();
    std::vector<Vector3> out(pts.size());
    eng::Transform* t = collider.transform();
    for (size_t i = 0; i < pts.size(); ++i)
    {
        out[i] = t->TransformPoint({pts[i].x, pts[i].y, 0});
        out[i].z = 10;
    }
    return out;
}

std::vector<Vector2> CuttableObject::GetVector2(const std::vector<Vector3>& points)
{
    std::vector<Vector2> out;
    out.reserve(points.size());
    for (const Vector3& p : points)
        out.push_back(p.xy());
    return out;
}

// Tests the segment from start to end against each edge of the outline and leaves at most two
// crossings in list. The list is emptied first, so a missing or empty outline gives 0 and no stale
// points. Up to two hits stay in the order of the edges, not of the swipe.
int CuttableObject::GetCutPointNumber(Vector3 start, Vector3 end, std::vector<Vector3>& list) const
{
    list.clear();
    if (!m_polygonCollider)
        return 0;
    const auto& pts = m_polygonCollider->points();
    const size_t n = pts.size();
    if (n == 0)
        return 0;
    eng::Transform* t = m_polygonCollider->transform();
    std::vector<Vector3> world(n);
    for (size_t i = 0; i < n; ++i)
        world[i] = t->TransformPoint({pts[i].x, pts[i].y, 0});
    for (size_t i = 0; i < n; ++i)
    {
        // The modulo joins the last point back to the first; without it the closing edge could not
        // be hit.
        const Vector3 a = world[i], b = world[(i + 1) % n];
        Vector3 hit;
        if (fw::Math::LineSegmentsIntersection(start, end, a, b, hit))
        {
            hit.z = 0;
            list.push_back(hit);
        }
    }
    // A concave outline can be crossed more than twice. Only the hit nearest each end of the swipe
    // is kept, start first: hits at 1, 2, 3 and 4 on a swipe from 0 to 5 leave 1 and 4.
    if (list.size() > 2)
    {
        auto nearest = [&](Vector3 to)
        {
            Vector3 best{1e6f, 1e6f, 1e6f};
            float bestD = Vector3::Distance(best, to);
            for (const Vector3& p : list)
            {
                const float d = Vector3::Distance(p, to);
                if (d < bestD)
                {
                    bestD = d;
                    best = p;
                }
            }
            return best;
        };
        const Vector3 a = nearest(start), b = nearest(end);
        list = {a, b};
    }
    return static_cast<int>(list.size());
}

void CuttableObject::RefreshPieces()
{
    for (auto* piece : {m_obj1.Get(), m_obj2.Get()})
        if (piece && piece->outline())
            piece->SetPoints(GetWorldPoints(*piece->outline()));
}

void CuttableObject::Update()
{
    struct Pair
    {
        CutPiece* piece;
        eng::LineRenderer* line;
    };
    for (Pair p : {Pair{m_obj1.Get(), m_line1.Get()}, Pair{m_obj2.Get(), m_line2.Get()}})
    {
        if (!p.piece || !p.piece->outline())
            continue;
        p.piece->SetPoints(GetWorldPoints(*p.piece->outline()));
        if (!p.line)
            continue;
        const auto& pts = p.piece->points();
        // One position more than the outline has points, as the last repeats the first to close
        // the line: four corners take 5 positions.
        p.line->SetPositionCount(static_cast<int>(pts.size()) + 1);
        for (size_t i = 0; i < pts.size(); ++i)
            p.line->SetPosition(static_cast<int>(i), pts[i]);
        if (!pts.empty())
            p.line->SetPosition(static_cast<int>(pts.size()), pts[0]);
    }
}

// Expects the pieces to exist already under this object, with their slice directions set, since
// the glide targets are worked out from them here.
void CuttableObject::UpdateAfterCut()
{
    // The glide targets below are fixed world positions, so a behaviour that went on moving the
    // object would pull the pieces away from them.
    for (auto& b : m_behaviours)
        if (b)
            b->SetEnabled(false);
    auto find = [&](const std::string& suffix) -> CutPiece*
    {
        eng::Transform* t = FindDescendant(transform(), m_outlineName + suffix);
        return t ? t->gameObject()->GetComponent<CutPiece>() : nullptr;
    };
    m_obj1 = find("_child1");
    m_obj2 = find("_child2");
    // The pieces need their world points now, without waiting for Update, because
    // CalculatePercentage below measures areas from them.
    RefreshPieces();
    // Turns the cut direction by a quarter and scales it to length 1, so the pieces part across
    // the cut. A direction of (0, 1) gives (-1, 0) with sign 1 and (1, 0) with sign -1.
    auto turn = [](Vector3 d, float sign)
    {
        Vector3 n{-d.y * sign, d.x * sign, 0};
        return n.Normalized();
    };
    if (m_obj1)
    {
        m_line1Done = false;
        StartCoroutine(MovFromTo(m_obj1, m_obj1->transform()->position() + turn(m_obj1->sliceDir(), 1) * 0.1125f));
    }
    if (m_obj2)
    {
        m_line2Done = false;
        StartCoroutine(MovFromTo(m_obj2, m_obj2->transform()->position() + turn(m_obj2->sliceDir(), -1) * 0.1125f));
    }
    CalculatePercentage();
    StartCoroutine(UpdateLines());
}

// The first piece's area as a percentage of both together: areas of 3 and 5 give 37.5. A missing
// piece or a total of zero gives 0, which also avoids a division by zero.
float CuttableObject::RawPart1() const
{
    if (!m_obj1 || !m_obj2)
        return 0;
    const float a1 = CutPiece::GetTotalArea(GetVector2(m_obj1->points()), -1);
    const float a2 = CutPiece::GetTotalArea(GetVector2(m_obj2->points()), -1);
    return a1 + a2 > 0 ? a1 / (a1 + a2) * 100.0f : 0.0f;
}

float CuttableObject::RoundShare(float raw)
{
    if (std::min(raw, 100 - raw) >= 49.5f)
        return 50;
    return std::nearbyint(raw); // the default rounding mode sends an exact half to the even neighbour
}

void CuttableObject::CalculatePercentage()
{
    const float raw = RawPart1();
    m_part1Percentage = raw;
    m_part2Percentage = 100 - raw;
    // Only the first share is rounded and the second is the remainder, so the pair adds up to 100:
    // a raw 62.3 gives 62 and 38.
    const float part1 = RoundShare(raw);
    m_part1Percentage = part1;
    m_part2Percentage = 100 - part1;
}

float CuttableObject::GetPart1Percentage(float scale)
{
    // A negative share counts as not yet computed. A call that comes before CalculatePercentage
    // stores the unrounded value, which stays until CalculatePercentage replaces it.
    if (m_part1Percentage < 0)
        m_part1Percentage = RawPart1();
    return m_part1Percentage * scale;
}

// The smaller of the two shares, whichever piece has it: 62 and 38 give 38. An even cut gives the
// highest value, 50.
float CuttableObject::GetCutPercentage()
{
    const float p1 = GetPart1Percentage(1);
    return std::min(p1, 100 - p1);
}

// Win and perfect cut are judged on the smaller share, rounded once CalculatePercentage has run,
// and a share exactly on the mark counts.
bool CuttableObject::IsWin() { return GetCutPercentage() >= kOneStarMarker; }
bool CuttableObject::IsPerfectCut() { return GetCutPercentage() >= kSuperMarker; }

// Moves one piece a step each frame until it is within 0.001 of the target, then sets the done
// flag that belongs to it. The reference is tested again on each round, as the piece may be gone
// after a wait.
eng::Co CuttableObject::MovFromTo(eng::Ref<CutPiece> piece, Vector3 target)
{
    while (piece)
    {
        eng::Transform* t = piece->transform();
        if (Vector3::Distance(t->position(), target) > 0.001f)
        {
            const Vector3 s = fw::Math::StepToDesiredVector3(t->position(), target, eng::Time::deltaTime() * 100);
            t->SetPosition(t->position() + s * 0.25f);
            co_await eng::NextFrame();
            continue;
        }
        // The piece is compared with both members because the coroutine is not told which of the
        // two it moves.
        if (piece == m_obj1)
            m_line1Done = true;
        if (piece == m_obj2)
            m_line2Done = true;
        co_return;
    }
}

eng::Co CuttableObject::UpdateLines()
{
    // Update already ends each line on its first point, so the outline stays closed with loop off.
    for (auto* lr : {m_line1.Get(), m_line2.Get()})
        if (lr)
            lr->loop = false;
    while (!(m_line1Done && m_line2Done))
        co_await eng::NextFrame();
    // The flags now pass from the glides to the counts. They must be cleared before Waiting
    // starts, or it would find them set and finish the cut at once.
    m_line1Done = m_line2Done = false;
    if (m_report.countStarted)
        m_report.countStarted();
    for (int i = 0; i < 3; ++i)
        co_await eng::NextFrame();
    if (m_report.countSound)
        m_report.countSound();
    StartCoroutine(FillRect(0));
    StartCoroutine(FillRect(1));
    StartCoroutine(Waiting());
}

// The count-up of one piece (0 or 1): its fill rectangle and label run from 0 to its share in
// one second of game time (all at once in the timed modes); the smaller piece drives the star bar.
eng::Co CuttableObject::FillRect(int piece)
{
    co_await eng::NextFrame();
    const float part1 = GetPart1Percentage(1);
    const float share = piece == 0 ? part1 : 100 - part1;
    // On an even split both pieces count as the smaller one, so smallerShare is called for each,
    // with the same fraction.
    const bool smaller = piece == 0 ? part1 <= 100 - part1 : part1 >= 100 - part1;
    auto report = [this, piece, smaller](float fill, float v, int decimals)
    {
        if (m_report.fill)
            m_report.fill(piece, fill);
        if (m_report.label)
            m_report.label(piece, FormatPercent(v, decimals));
        if (smaller && m_report.smallerShare)
            m_report.smallerShare(v / 100);
    };
    // Counted at once, only the end shows: the steps between would all land in this frame, each
    // star passed on the way chiming and popping up over the one before.
    if (!(m_report.countAtOnce && m_report.countAtOnce()))
        for (float t = 0; t < 1;)
        {
            // Time is added after the report, so the count opens at 0. At t = 0.5 a share of 38
            // reports a fill of 0.5 and a value of 19.
            const float f = eng::mathf::Clamp01(t);
            report(f, f * share, 2);
            t += eng::Time::deltaTime();
            co_await eng::NextFrame();
        }
    // The loop stops before it reports t = 1, so this call delivers the exact end, without
    // decimals. A perfect cut ends at 50 on both pieces, even if its shares differ a little.
    report(1, IsPerfectCut() ? 50 : share, 0);
    (piece == 0 ? m_line1Done : m_line2Done) = true;
}

// Sets m_isCutFinished only after both counts have set their flags and two more waits have passed,
// so the closing reports have gone out before the cut reads as finished.
eng::Co CuttableObject::Waiting()
{
    while (!(m_line1Done && m_line2Done))
        co_await eng::NextFrame();
    co_await eng::EndOfFrame();
    co_await eng::EndOfFrame();
    m_isCutFinished = true;
}

} // namespace game
