// The thing the player cuts: one level's object. After the cut it holds the two pieces
// (CutPiece), and it knows its perfect-cut points (PerfectPoints).
#pragma once

#include "framework/AuthoredComponent.h"
#include "gameplay/CutReport.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progress/LevelId.h"

#include <memory>
#include <string>
#include <utility>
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

class CutPiece;
class EndlessDifficulty;
class ObjectBehaviour;
class PerfectPoints;

// One level's object: its body, outline, lines, behaviours and, after the cut, its pieces.
class CuttableObject : public fw::AuthoredComponent
{
  public:
    static constexpr float AfterCutLineWidth = 0.05f;

    // Which level it is and how it looks, by the level object's builder; the body, the
    // outline, its lines and the perfect points are found among its children (OnValidate).
    struct Parts
    {
        int id = 0;
        bool special = false;
        int blockIdOverride = -1; // a special level's block, when not its id's
        eng::Color lineColor = eng::Color::Black();
    };
    void Assemble(const Parts& parts);

    // The level's id (a special level's place in its block) and whether it is a special one.
    int id() const { return m_id; }
    bool special() const { return m_special; }
    // The parts found (null when missing).
    const eng::PolygonCollider2D* outline() const;
    const eng::LineRenderer* outlineLine(int which) const;
    PerfectPoints* perfectPoints() const;
    const EndlessDifficulty* endlessDifficulty() const;

    // Where the cut and its count-up are reported; set by whoever placed the object.
    void ReportTo(CutReport report) { m_report = std::move(report); }
    // The two pieces after the cut (0 or 1; null before it).
    CutPiece* piece(int which) const;
    // The shares shown for the pieces, -1 before the cut is counted.
    float shownShare(int which) const { return which == 0 ? m_part1Percentage : m_part2Percentage; }
    // The pieces have moved apart and the count-up is done.
    bool IsCutFinished() const { return m_isCutFinished; }

    // Authoring: finds the body, the outline, the outline lines and the perfect points.
    bool OnValidate() override;

    int GetBlockID() const;
    static int GetBlockID(int levelID) { return LevelId::BlockOf(levelID); }
    static bool IsEndOfBlock(int id) { return game::IsEndOfBlock(id); }
    void CopyTo(LevelId& record) const;

    int GetCutPointNumber(eng::Vector3 start, eng::Vector3 end, std::vector<eng::Vector3>& points) const;
    void UpdateAfterCut();
    float GetPart1Percentage(float scale);
    float GetCutPercentage();
    bool IsWin();
    bool IsPerfectCut();

    // Depth-first search over descendants, each child before its own descendants.
    static eng::Transform* FindDescendant(eng::Transform* t, const std::string& name);
    static std::vector<eng::Vector3> GetWorldPoints(const eng::PolygonCollider2D& collider);
    static std::vector<eng::Vector2> GetVector2(const std::vector<eng::Vector3>& points);

    // The two rounding rules of the shares (exposed for tests).
    static float RoundShare(float raw);

  protected:
    void Awake() override;
    void Update() override;

  private:
    eng::Ref<eng::Rigidbody2D> m_rigidBody;
    eng::Ref<eng::PolygonCollider2D> m_polygonCollider;
    eng::Ref<eng::LineRenderer> m_line1, m_line2;
    std::string m_outlineName; // the outline's object; the pieces are found by it
    int m_id = 0;
    int m_blockIdOverride = -1;
    std::vector<eng::Ref<ObjectBehaviour>> m_behaviours;
    eng::Ref<EndlessDifficulty> m_endlessDifficulty;
    eng::Ref<PerfectPoints> m_perfectPoints;
    eng::Color m_lineColor = eng::Color::Black();
    bool m_special = false;
    bool m_line1Done = false, m_line2Done = false;
    eng::Ref<CutPiece> m_obj1, m_obj2;
    float m_part1Percentage = -1, m_part2Percentage = -1;
    bool m_isCutFinished = false;
    CutReport m_report;

    void RefreshPieces();
    float RawPart1() const;
    void CalculatePercentage();
    eng::Co MovFromTo(eng::Ref<CutPiece> piece, eng::Vector3 target);
    eng::Co UpdateLines();
    eng::Co FillRect(int piece);
    eng::Co Waiting();
};

} // namespace game
