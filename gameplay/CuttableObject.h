// The thing the player cuts: one level's object, its two pieces after a cut, the crossing
// markers, the fill rectangles and the perfect-cut points.
#pragma once

#include "framework/AuthoredComponent.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progress/LevelId.h"

#include <memory>
#include <string>
#include <vector>

namespace eng
{
class LineRenderer;
class PolygonCollider2D;
class Rigidbody2D;
class SpriteRenderer;
class Sprite;
class Transform;
} // namespace eng

namespace game
{

struct LevelId;
class ObjectBehaviour;
class EndlessDifficulty;
class PerfectPoints;

// One piece of a cut object.
class CutPiece : public fw::AuthoredComponent
{
  public:
    int m_startIndex = 0;
    eng::Ref<eng::PolygonCollider2D> m_polygonCollider;
    eng::Ref<eng::Rigidbody2D> m_rigidBody;
    std::vector<eng::Vector3> m_points; // world outline, refreshed every frame by the object
    eng::Vector3 m_sliceDir;
    int m_objIndex = 0;
    eng::Vector3 m_vel;
    float m_angleVel = 0;

    static float GetTotalArea(const std::vector<eng::Vector2>& points, int count);
    void SetStartPoint(eng::Vector3 p);
    eng::Vector3 GetCentroidPos() const;
    void Active(bool on);
    void AddForce(eng::Vector3 vel, float angleVel)
    {
        m_vel = vel;
        m_angleVel = angleVel;
    }
    void SetSliceDir(int index, eng::Vector3 dir)
    {
        m_objIndex = index;
        m_sliceDir = dir;
    }
};

// A marker where the swipe crosses the outline.
class CrossingMarker : public fw::AuthoredComponent
{
  public:
    eng::Ref<eng::SpriteRenderer> m_renderer;
    std::shared_ptr<eng::Sprite> m_rightIcon;
    std::shared_ptr<eng::Sprite> m_wrongIcon;

    bool OnValidate() override;
    void SetPoint(eng::Vector3 pos, bool right);
    void ResetPoint();
};

// A rectangle that fills up during a piece's count-up.
class PieceFillRect : public eng::Component
{
  public:
    int m_dir = 1;
    eng::Ref<eng::SpriteRenderer> m_renderer;      // the frame
    eng::Ref<eng::SpriteRenderer> m_childrenderer; // the fill

    void SetSize(eng::Vector2 size);
    float SetSizeFactor(float f);

  protected:
    void Awake() override;
};

// The two end points of a perfect cut, found when the level is made.
class PerfectPoints : public eng::Component
{
  public:
    eng::Ref<eng::Transform> m_point01;
    eng::Ref<eng::Transform> m_point02;

    // The perfect-point search; true when a halving line was found.
    bool UpdatePerfectPoints();
};

class CuttableObject : public fw::AuthoredComponent
{
  public:
    static constexpr float AfterCutLineWidth = 0.05f;

    eng::Ref<eng::Rigidbody2D> m_rigidBody;
    eng::Ref<eng::PolygonCollider2D> m_polygonCollider;
    eng::Ref<eng::LineRenderer> m_lineO1, m_lineO2;
    std::string m_objName;
    int m_id = 0;
    int m_blockIDOverride = -1;
    std::vector<eng::Ref<ObjectBehaviour>> m_behaviours;
    eng::Ref<EndlessDifficulty> m_endlessDiff;
    eng::Ref<PerfectPoints> m_perfectPoints;
    bool m_line1Done = false, m_line2Done = false;
    eng::Color m_lineColor = eng::Color::Black();
    eng::Ref<CutPiece> m_obj1, m_obj2;
    float m_part1Percentage = -1, m_part2Percentage = -1;
    bool m_isCutFinished = false;
    bool m_special = false;

    // Authoring: finds the body, the outline, the outline lines and the perfect points.
    bool OnValidate() override;

    int GetBlockID() const;
    static int GetBlockID(int levelID) { return LevelId::BlockOf(levelID); }
    static bool IsEndOfBlock(int id) { return (id & 15) == 15; }
    void CopyTo(LevelId& record) const;
    bool HasPerfectPoints() const { return static_cast<bool>(m_perfectPoints); }

    int GetCutPointNumber(eng::Vector3 start, eng::Vector3 end, std::vector<eng::Vector3>& points) const;
    void UpdateAfterCut();
    float GetPart1Percentage(float scale);
    float GetCutPercentage();
    bool IsWin();
    bool IsPerfectCut();

    static std::vector<eng::Vector3> GetWorldPoints(const eng::PolygonCollider2D& collider);
    static std::vector<eng::Vector2> GetVector2(const std::vector<eng::Vector3>& points);

    // The two rounding rules of the shares (exposed for tests).
    static float RoundShare(float raw);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void RefreshPieces();
    float RawPart1() const;
    void CalculatePercentage();
    eng::Co MovFromTo(eng::Ref<CutPiece> piece, eng::Vector3 target);
    eng::Co UpdateLines();
    eng::Co FillRect(int piece);
    eng::Co Waiting();
};

} // namespace game
