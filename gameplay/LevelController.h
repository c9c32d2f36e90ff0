// The level controller of the in-game scene: the flow of a level. It places the object,
// takes the swipe, cuts, has the result shown and moves on, step by step (LevelStep).
//
// It works with three helpers, each in its own file:
//   - ModeRules (ClassicRules, ...): what differs between the ways to play; chosen from the
//     play state's mode;
//   - ResultPresentation: the labels, count-up, star bar, popups and stars on screen;
//   - LevelEvents: the screens around the level (end-of-level page, level list, text popup,
//     hint button, rewarded videos), implemented in the scene by LevelScreens.
// What outlives one placement (mode, chosen level, hint, tutorial step) is on the PlayState.
#pragma once

#include "framework/AuthoredComponent.h"
#include "gameplay/LevelCommands.h"
#include "gameplay/LevelStep.h"
#include "gameplay/ModeRules.h"
#include "gameplay/PlayMode.h"
#include "gameplay/PlayState.h"
#include "gameplay/Verdict.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "progress/LevelId.h"
#include "progress/LevelTemplate.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng
{
class GameObject;
class SkeletonAnimation;
class Text;
class Transform;
} // namespace eng

namespace game
{

class CrossingMarker;
class CuttableObject;
class DrawLine;
class HintLine;
class LevelEvents;
class LevelSlicer;
class ObjectHolder;
class ResultPresentation;

class LevelController : public fw::AuthoredComponent, public LevelCommands
{
  public:
    using Mode = PlayMode;

    static constexpr float ONE_STAR_MARKER = kOneStarMarker;
    static constexpr float TWO_STAR_MARKER = kTwoStarMarker;
    static constexpr float SUPER_MARKER = kSuperMarker;
    static constexpr float FIRE_MODE_MARKER = 45.0f;
    static constexpr float DAILY_COUNT_DOWN_TIME = 20.0f;
    static constexpr float FIRE_MODE_COUNT_DOWN_TIME = 7.0f;
    static constexpr float TUT_SHOW_TIME = 3.0f;

    // The awake controller, or null.
    static LevelController* Find() { return PlayState::Get().level; }

    // ---- Assembly, by the in-game scene's builder ----
    // The parts the level plays with.
    struct Parts
    {
        ObjectHolder* holder = nullptr;       // slides the live object in and out
        ObjectHolder* secondHolder = nullptr; // its twin; the verdict's zoom compares their sinks
        DrawLine* drawLine = nullptr;         // the swipe line
        HintLine* hintLine = nullptr;
        LevelSlicer* slicer = nullptr;
        ResultPresentation* result = nullptr; // the labels, count-up, star bar and verdicts
    };
    void Assemble(const Parts& parts);
    // One of the markers where the swipe crosses the object's outline, in order.
    void AddCrossingMarker(CrossingMarker* marker);
    // The slash over a successful cut, and the first-play tutorial hand.
    void UseCutSlash(eng::SkeletonAnimation* slash);
    void UseTutorialHand(eng::SkeletonAnimation* hand);
    // The mode's name, set on each mode change.
    void UseModeCaption(eng::Text* caption);
    // The first tutorial's panel, and the text that there are no more levels yet.
    void UseMessages(eng::GameObject* firstTutorial, eng::GameObject* moreLevelsSoon);
    // How near the perfect line a swipe's ends must come to snap onto it while the hint shows
    // (world units; 0: never).
    void SetSnapDistance(float distance) { m_snapDistance = distance; }

    const ResultPresentation* result() const;
    const HintLine* hintLine() const;
    const eng::Text* modeCaption() const;

    CuttableObject* GetCurrentObj() const;
    LevelStep step() const { return m_step; }
    const ModeRules* rules() const { return m_rules.get(); }
    // The tutorial hand of this start (0 none).
    int tutorialStep() const { return m_play->tutorialStep; }
    // What the labels read now: share 0, share 1, the caption.
    const std::string& label(int which) const;
    // A short message for the player, in the text popup of the screens around the level (none
    // without screens).
    void TellPlayer(const std::string& text);

    static int GetStar(float percentage) { return StarsFor(percentage); }
    static std::pair<eng::Vector3, eng::Vector3> LabelPlaces(eng::Vector3 c1, eng::Vector3 s1, eng::Vector3 c2,
                                                             eng::Vector3 s2);

    // ---- LevelCommands: what the screens ask ----
    void PlayLevel(const LevelId& level) override;
    void Next() override;
    void Replay() override;
    void GotoMenu() override;
    bool IsEndLevel() const override;
    void StartLevelMode() override;
    void StartFireMode() override;
    // A revive video was watched to the end: the lost run goes on with a fresh object and a
    // full time bar that waits for a swipe.
    void Revive() override;
    // The score is kept when it is the best, the loss shows, and a new run starts 1.4 s later.
    void EndFireRun() override;
    void ShowHint() override;
    bool HintShowing() const override { return m_play->hintActive; }
    void ResetDrawLine() override;
    // Connects the screens around the level, for the controller and its swipe line.
    void SetEvents(LevelEvents* events) override;
    void ReleaseEvents(const LevelEvents& events) override;
    // For the timed modes: the live object gives way to a fresh one in place.
    void RenewObj();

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
    void WireCutReport(CuttableObject& obj);
    void Cut(int cutNumber);
    void Win();
    void Lose();
    eng::Co OnWin();
    eng::Co OnLose();
    eng::Co OnEndFireRun();
    eng::Co ShowLoss(); // the verdict of a lost attempt, its empty stars, the play counted
    void FinishedStep();
    void PlayCutEffect();
    void ChooseTutorial();
    void SnapToHint();
    void HideMarkers();
    // The rules of the play state's mode, made anew when the mode has changed.
    std::shared_ptr<ModeRules> Rules();
    // The caption over the play field by key ("" for none).
    void SetLevelCaption(const std::string& key, const std::vector<std::string>& args = {});

    eng::Ref<ObjectHolder> m_holder1, m_holder2;
    eng::Ref<DrawLine> m_drawLine;
    eng::Ref<HintLine> m_hintLine;
    eng::Ref<LevelSlicer> m_slicer;
    eng::Ref<ResultPresentation> m_result;
    std::vector<eng::Ref<CrossingMarker>> m_colliderPoints;
    eng::Ref<eng::GameObject> m_moreObjsText;
    eng::Ref<eng::SkeletonAnimation> m_cutSkel;
    eng::Ref<eng::SkeletonAnimation> m_tutorialHand;
    eng::Ref<eng::GameObject> m_firstTutorial;
    eng::Ref<eng::Text> m_gameModeText;
    float m_snapDistance = 0.5f;
    // The screens around the level (SetEvents); null plays on with no screens. Not owned.
    LevelEvents* m_events = nullptr;
    // The play state this controller reads and updates (the game's own).
    PlayState* m_play = &PlayState::Get();

    LevelTemplatePtr m_objectTemplate; // the live object's
    bool m_started = false;            // the first swipe of this start was made
    eng::Ref<CuttableObject> m_currObj;
    std::vector<eng::Vector3> m_crossings; // where the swipe crosses the object's outline
    bool m_showingTutorial = false;
    int m_oldCutNumber = 0;
    float m_objHeight = 0;
    float m_tutorialTimer = -1;
    LevelStep m_step = LevelStep::Aiming;
    // A won level's flow is still under way (reward, unlocks, rating prompt): Next asked
    // meanwhile waits for it, so it finds the level the win opens.
    bool m_winSettling = false;
    bool m_nextAsked = false; // Next was asked while the win was settling
    std::shared_ptr<ModeRules> m_rules;
};

} // namespace game
