#include "gameplay/CuttableObject.h"

#include "framework/Math.h"
#include "framework/SoundPlayer.h"
#include "gameplay/EndlessDifficulty.h"
#include "gameplay/LevelController.h"
#include "gameplay/ObjectBehaviour.h"
#include "gameplay/SliceEngine.h"
#include "gameplay/SliceGeometry.h"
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
std::string FormatPercent(float v, int decimals)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f%%", decimals, static_cast<double>(v));
    return buf;
}

// Depth-first search over descendants, each child before its own descendants.
eng::Transform* FindChildRecursive(eng::Transform* t, const std::string& name)
{
    for (eng::Transform* c : t->children())
    {
        if (c->gameObject()->name() == name)
            return c;
        if (eng::Transform* r = FindChildRecursive(c, name))
            return r;
    }
    return nullptr;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Pieces

float CutPiece::GetTotalArea(const std::vector<Vector2>& points, int count)
{
    return SliceGeometry::GetArea(points, count);
}

void CutPiece::SetStartPoint(Vector3 p)
{
    m_polygonCollider = GetComponent<eng::PolygonCollider2D>();
    m_rigidBody = GetComponent<eng::Rigidbody2D>();
    m_startIndex = 0;
    if (!m_polygonCollider)
        return;
    const auto& pts = m_polygonCollider->points();
    for (size_t i = 0; i < pts.size(); ++i)
    {
        const Vector3 q{pts[i].x, pts[i].y, p.z};
        if (Vector3::Distance(q, p) <= std::numeric_limits<float>::denorm_min())
        {
            m_startIndex = static_cast<int>(i);
            return;
        }
    }
}

Vector3 CutPiece::GetCentroidPos() const
{
    if (!m_polygonCollider)
        return transform()->position();
    Vector3 c = m_polygonCollider->bounds().center;
    c.z = 0;
    return c;
}

void CutPiece::Active(bool on)
{
    eng::Rigidbody2D* body = m_rigidBody ? m_rigidBody.Get() : GetComponent<eng::Rigidbody2D>();
    if (!body)
        return;
    if (!on)
    {
        body->SetKinematic(true);
        return;
    }
    body->SetKinematic(false);
    body->AddForce({m_vel.x, m_vel.y});
    body->SetAngularVelocity(m_angleVel);
}

// ---------------------------------------------------------------------------------------------
// Crossing markers and fill rectangles

bool CrossingMarker::OnValidate()
{
    m_renderer = GetComponent<eng::SpriteRenderer>();
    return true;
}

void CrossingMarker::SetPoint(Vector3 pos, bool right)
{
    transform()->SetPosition(pos);
    if (m_renderer)
        m_renderer->sprite = right ? m_rightIcon : m_wrongIcon;
    gameObject()->SetActive(true);
}

void CrossingMarker::ResetPoint() { gameObject()->SetActive(false); }

void PieceFillRect::Awake()
{
    m_renderer = GetComponent<eng::SpriteRenderer>();
    if (transform()->childCount() > 0)
        m_childrenderer = transform()->GetChild(0)->gameObject()->GetComponent<eng::SpriteRenderer>();
}

void PieceFillRect::SetSize(Vector2 size)
{
    if (m_renderer)
        m_renderer->size = size;
    if (m_childrenderer)
        m_childrenderer->size = {0, 0};
}

float PieceFillRect::SetSizeFactor(float f)
{
    if (!m_renderer || !m_childrenderer)
        return 0;
    const Vector2 s = m_renderer->size;
    m_childrenderer->size = {s.x, s.y * f};
    m_childrenderer->transform()->SetLocalPosition({0, (s.y - s.y * f) * 0.5f * static_cast<float>(m_dir), 0});
    return s.x * s.y * f;
}

// ---------------------------------------------------------------------------------------------
// Perfect points

bool PerfectPoints::UpdatePerfectPoints()
{
    eng::Transform* self = transform();
    auto ensure = [&](const char* name)
    {
        eng::Transform* t = FindChildRecursive(self, name);
        if (!t)
            t = eng::GameObject::Create(name, self)->transform();
        t->SetLocalScale({1, 1, 1});
        t->SetLocalPosition({0, 0, 0});
        return t;
    };
    eng::Transform* p1 = ensure("Point01");
    eng::Transform* p2 = ensure("Point02");
    m_point01 = p1;
    m_point02 = p2;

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
            const Vector3 Q = world[(i + j + n / 3) % n];
            const float d = Vector3::Distance(Q, S);
            if (d > 0)
            {
                const Vector3 u = (Q - S) / d;
                for (float o = d - 0.0001f;; o -= 0.0001f)
                {
                    if (o < 0)
                        o = 0;
                    const Vector3 X = S + u * o;
                    const Vector3 V = X - P;
                    Vector3 out1, out2;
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

// ---------------------------------------------------------------------------------------------
// The object

bool CuttableObject::OnValidate()
{
    m_rigidBody = gameObject()->GetComponentInChildren<eng::Rigidbody2D>(true);
    m_polygonCollider = gameObject()->GetComponentInChildren<eng::PolygonCollider2D>(true);
    auto line = [&](const char* name) -> eng::LineRenderer*
    {
        eng::Transform* t = FindChildRecursive(transform(), name);
        eng::LineRenderer* lr = t ? t->gameObject()->GetComponent<eng::LineRenderer>() : nullptr;
        if (lr)
        {
            lr->numCornerVertices = 90;
            lr->numCapVertices = 90;
        }
        return lr;
    };
    m_lineO1 = line("Line1");
    m_lineO2 = line("Line2");
    if (m_polygonCollider)
        m_objName = m_polygonCollider->gameObject()->name();
    m_perfectPoints = gameObject()->GetComponentInChildren<PerfectPoints>(true);
    m_endlessDiff = GetComponent<EndlessDifficulty>();
    return true;
}

void CuttableObject::Awake()
{
    if (m_rigidBody)
        m_rigidBody->SetKinematic(true);
    for (auto* lr : {m_lineO1.Get(), m_lineO2.Get()})
        if (lr)
        {
            lr->startWidth = lr->endWidth = AfterCutLineWidth;
            lr->startColor = lr->endColor = m_lineColor;
        }
    m_behaviours.clear();
    for (ObjectBehaviour* b : gameObject()->GetComponents<ObjectBehaviour>())
        m_behaviours.emplace_back(b);
    m_endlessDiff = GetComponent<EndlessDifficulty>();
}

int CuttableObject::GetBlockID() const
{
    if (m_special && m_blockIDOverride != -1)
        return m_blockIDOverride;
    return LevelId::BlockOf(m_id);
}

void CuttableObject::CopyTo(LevelId& record) const
{
    record.id = m_id;
    record.special = m_special;
    record.block = GetBlockID();
}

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
        const Vector3 a = world[i], b = world[(i + 1) % n];
        Vector3 hit;
        if (fw::Math::LineSegmentsIntersection(start, end, a, b, hit))
        {
            hit.z = 0;
            list.push_back(hit);
        }
    }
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
        if (piece && piece->m_polygonCollider)
            piece->m_points = GetWorldPoints(*piece->m_polygonCollider);
}

void CuttableObject::Update()
{
    struct Pair
    {
        CutPiece* piece;
        eng::LineRenderer* line;
    };
    for (Pair p : {Pair{m_obj1.Get(), m_lineO1.Get()}, Pair{m_obj2.Get(), m_lineO2.Get()}})
    {
        if (!p.piece || !p.piece->m_polygonCollider)
            continue;
        p.piece->m_points = GetWorldPoints(*p.piece->m_polygonCollider);
        if (!p.line)
            continue;
        const auto& pts = p.piece->m_points;
        p.line->SetPositionCount(static_cast<int>(pts.size()) + 1);
        for (size_t i = 0; i < pts.size(); ++i)
            p.line->SetPosition(static_cast<int>(i), pts[i]);
        if (!pts.empty())
            p.line->SetPosition(static_cast<int>(pts.size()), pts[0]);
    }
}

void CuttableObject::UpdateAfterCut()
{
    for (auto& b : m_behaviours)
        if (b)
            b->SetEnabled(false);
    auto find = [&](const std::string& suffix) -> CutPiece*
    {
        eng::Transform* t = FindChildRecursive(transform(), m_objName + suffix);
        return t ? t->gameObject()->GetComponent<CutPiece>() : nullptr;
    };
    m_obj1 = find("_child1");
    m_obj2 = find("_child2");
    RefreshPieces();
    auto turn = [](Vector3 d, float sign)
    {
        Vector3 n{-d.y * sign, d.x * sign, 0};
        return n.Normalized();
    };
    if (m_obj1)
    {
        m_line1Done = false;
        StartCoroutine(MovFromTo(m_obj1, m_obj1->transform()->position() + turn(m_obj1->m_sliceDir, 1) * 0.1125f));
    }
    if (m_obj2)
    {
        m_line2Done = false;
        StartCoroutine(MovFromTo(m_obj2, m_obj2->transform()->position() + turn(m_obj2->m_sliceDir, -1) * 0.1125f));
    }
    CalculatePercentage();
    StartCoroutine(UpdateLines());
}

float CuttableObject::RawPart1() const
{
    if (!m_obj1 || !m_obj2)
        return 0;
    const float a1 = CutPiece::GetTotalArea(GetVector2(m_obj1->m_points), -1);
    const float a2 = CutPiece::GetTotalArea(GetVector2(m_obj2->m_points), -1);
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
    const float part1 = RoundShare(raw);
    m_part1Percentage = part1;
    m_part2Percentage = 100 - part1;
}

float CuttableObject::GetPart1Percentage(float scale)
{
    if (m_part1Percentage < 0)
        m_part1Percentage = RawPart1();
    return m_part1Percentage * scale;
}

float CuttableObject::GetCutPercentage()
{
    const float p1 = GetPart1Percentage(1);
    return std::min(p1, 100 - p1);
}

bool CuttableObject::IsWin() { return GetCutPercentage() >= LevelController::ONE_STAR_MARKER; }
bool CuttableObject::IsPerfectCut() { return GetCutPercentage() >= LevelController::SUPER_MARKER; }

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
        if (piece == m_obj1)
            m_line1Done = true;
        if (piece == m_obj2)
            m_line2Done = true;
        co_return;
    }
}

eng::Co CuttableObject::UpdateLines()
{
    for (auto* lr : {m_lineO1.Get(), m_lineO2.Get()})
        if (lr)
            lr->loop = false;
    while (!(m_line1Done && m_line2Done))
        co_await eng::NextFrame();
    m_line1Done = m_line2Done = false;
    if (LevelController::I)
        LevelController::I->StartCount();
    for (int i = 0; i < 3; ++i)
        co_await eng::NextFrame();
    if (LevelController::m_mode == LevelController::Mode::ClassicMode)
        fw::SoundPlayer::Play("PercentSliceFill", 1);
    else if (IsWin())
        fw::SoundPlayer::Play(IsPerfectCut() ? "FireModePerfect" : "FireModeScore", 1);
    else
        fw::SoundPlayer::Play("FireModeFail", 1);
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
    const bool smaller = piece == 0 ? part1 <= 100 - part1 : part1 >= 100 - part1;
    auto fill = [piece](float f)
    {
        if (LevelController::I)
            piece == 0 ? LevelController::I->SetPercentage01(f) : LevelController::I->SetPercentage02(f);
    };
    for (float t = 0; t < 1;)
    {
        const float f = eng::mathf::Clamp01(t);
        fill(f);
        const float v = f * share;
        if (LevelController::I)
        {
            LevelController::I->SetLabel(piece, FormatPercent(v, 2));
            if (smaller)
                LevelController::I->SetPercentage(v / 100);
        }
        t += eng::Time::deltaTime();
        if (!LevelController::ShouldSpeedUp())
            co_await eng::NextFrame();
        else if (eng::Time::deltaTime() <= 0)
            break; // a stopped clock would never end the same-frame count
    }
    fill(1);
    const float v = IsPerfectCut() ? 50 : share;
    if (LevelController::I)
    {
        LevelController::I->SetLabel(piece, FormatPercent(v, 0));
        if (smaller)
            LevelController::I->SetPercentage(v / 100);
    }
    (piece == 0 ? m_line1Done : m_line2Done) = true;
}

eng::Co CuttableObject::Waiting()
{
    while (!(m_line1Done && m_line2Done))
        co_await eng::NextFrame();
    co_await eng::EndOfFrame();
    co_await eng::EndOfFrame();
    m_isCutFinished = true;
}

} // namespace game
