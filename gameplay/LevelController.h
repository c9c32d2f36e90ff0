// The level controller of the in-game scene: places the object, takes the swipe, cuts, judges,
// runs the win and loss sequences and moves on.
#pragma once

#include "framework/AuthoredComponent.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progress/LevelId.h"
#include "progress/LevelTemplate.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng
{
class GameObject;
class SkeletonAnimation;
class SpriteRenderer;
class Transform;
} // namespace eng

namespace game
{

class FloatingText;

class DrawLine;
class HintLine;
class ResultStarRow;
class StarBar;
class InfoLayer;
class CrossingMarker;
class PieceFillRect;
class ObjectHolder;
class CuttableObject;
class LevelSlicer;

class LevelController : public fw::AuthoredComponent
{
  public:
    enum class Mode
    {
        ClassicMode = 0,
        FireMode = 1,
        DailyChallenge = 2,
    };

    static constexpr float ONE_STAR_MARKER = 45.0f;
    static constexpr float TWO_STAR_MARKER = 48.0f;
    static constexpr float SUPER_MARKER = 49.5f;
    static constexpr float FIRE_MODE_MARKER = 45.0f;
    static constexpr float DAILY_COUNT_DOWN_TIME = 20.0f;
    static constexpr float FIRE_MODE_COUNT_DOWN_TIME = 7.0f;
    static constexpr float TUT_SHOW_TIME = 3.0f;

    static inline LevelController* I = nullptr;
    static inline Mode m_mode = Mode::ClassicMode;
    static inline LevelId ObjSelected;
    static inline int JustFinishLastLevel = -1;
    static inline bool m_hintActivate = false;

    // Authored references.
    eng::Ref<ObjectHolder> m_holder01, m_holder02;
    eng::Ref<DrawLine> m_drawLine;
    eng::Ref<HintLine> m_hintLine;
    eng::Ref<LevelSlicer> m_slicer;
    std::vector<eng::Ref<CrossingMarker>> m_colliderPoints;
    eng::Ref<eng::Transform> m_obj1PercentageIndicator, m_obj2PercentageIndicator;
    eng::Ref<eng::GameObject> m_nopePopup, m_godjobPopup, m_perfectPopup;
    eng::Ref<eng::GameObject> m_moreObjsText, m_replayIcon;
    eng::Ref<eng::SpriteRenderer> m_rectRenderer01, m_rectRenderer02;
    eng::Ref<PieceFillRect> m_fillRect01, m_fillRect02;
    eng::Ref<eng::SkeletonAnimation> m_cutSkel;     // the slash over a successful cut
    eng::Ref<eng::SkeletonAnimation> m_tutHandSkel; // the first-play tutorial hand
    eng::Ref<eng::GameObject> m_firstTUT;           // the first tutorial panel
    float m_snapSentive = 0.5f;
    eng::Ref<InfoLayer> m_infoLayer;
    eng::Ref<StarBar> m_starBar;
    eng::Ref<ResultStarRow> m_starRow;
    eng::Ref<FloatingText> m_floatingText01, m_floatingText02, m_floatingText03;
    // Sets the text of a percentage label (0 or 1) or the level caption (2).
    std::function<void(int which, const std::string& text)> m_setText;

    // Run-time state.
    LevelTemplatePtr m_prefabObjPrefab;
    bool m_started = false;
    eng::Ref<CuttableObject> m_currObj;
    std::vector<eng::Vector3> m_colliderPointVec;
    bool m_isFinished = false;
    bool m_isResultFinished = false;
    bool m_isInTransition = false;
    bool m_showingTUT = false;
    int m_tutHandNumber = 0;
    int m_oldCutNumber = 0;
    float m_objHeight = 0;
    float m_tutTimer = -1;
    int m_oldStar = 0;
    std::string m_labels[3];

    CuttableObject* GetCurrentObj() const;
    static bool ShouldSpeedUp() { return m_mode != Mode::ClassicMode; }
    static int GetStar(float percentage);
    // Where the two percentage labels go for pieces centred at c1, c2 with bounds sizes s1, s2:
    // each on the far side of its piece from the other one.
    static std::pair<eng::Vector3, eng::Vector3> LabelPlaces(eng::Vector3 c1, eng::Vector3 s1, eng::Vector3 c2,
                                                             eng::Vector3 s2);

    void StartLevelMode();
    static void PlayLevel(const LevelId& o);
    static void SetOverrideLevel(int blockID, int levelID, bool special);
    static void Next();
    static void Replay();
    static void GotoMenu();
    static bool IsEndLevel();
    void ResetDrawLine();
    // Shows the hint line through the live object's perfect points.
    void OnHintActivate();

    // Result display hooks the object's count-ups drive.
    void StartCount();
    void SetPercentage01(float f);
    void SetPercentage02(float f);
    void SetPercentage(float fraction);
    void SetLabel(int which, const std::string& text);

    // Seams filled by later screens; the defaults keep the flow going on their own.
    static inline std::function<void()> s_openLevelList;      // level list page
    static inline std::function<void()> s_openEndGamePage;    // end-of-level page
    static inline std::function<bool()> s_endGamePageWaiting; // true while that page holds the flow

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void WakeStep();
    void StartStep();
    void OnGameStart();
    void GameModeChanged();
    eng::Co ChangeObj();
    void GetNewObj();
    void RenewObj();
    void Cut(int cutNumber);
    void Win();
    void Lose();
    eng::Co OnWin();
    eng::Co OnLose();
    void CheckUnlock();
    void FinishedStep();
    void PlaceLabels();
    void PlayCutEffect();
    void ShowStarBar(bool on);
    void ChooseTutorial();
    void SnapToHint();
    void PlacePieceRects();
    void HideMarkers();
    void SetLevelCaption(const std::string& text) { SetLabel(2, text); }
};

} // namespace game
