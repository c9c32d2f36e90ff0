/*
 * Runs a level from placing its object to showing the verdict, with m_step deciding what each
 * frame does. WakeStep and then StartStep reset the state, and GameModeChanged starts ChangeObj,
 * which moves the old object out and lets GetNewObj build the next. While the step is Aiming,
 * Update measures the swipe and hands a finished one to Cut; after that FinishedStep takes over
 * each frame. The object's cut report drives the count-up, and Rules supplies whatever differs
 * between modes. Mode, hint and tutorial step live on the shared play state, so they carry over
 * from one object to the next.
 */
#include "gameplay/LevelController.h"

#include "framework/GameContext.h"
#include "framework/LocalizedText.h"
#include "framework/ScreenFader.h"
#include "framework/SoundPlayer.h"
#include "framework/TextCatalog.h"
#include "gameplay/CrossingMarker.h"
#include "gameplay/CutPiece.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/DrawLine.h"
#include "gameplay/HintLine.h"
#include "gameplay/LevelEvents.h"
#include "gameplay/LevelSlicer.h"
#include "gameplay/LineMath.h"
#include "gameplay/ObjectHolder.h"
#include "gameplay/PerfectPoints.h"
#include "gameplay/ResultPresentation.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "progress/LevelCatalogue.h"
#include "progress/ProgressStore.h"
#include "progress/StoredCounters.h"

#include <algorithm>
#include <cmath>

namespace game
{

using eng::Vector3;

namespace
{
void Show(const eng::Ref<eng::GameObject>& g, bool on)
{
    if (g)
        g->SetActive(on);
}

// label() returns a reference, so it needs a string that outlives the call when there is no
// presentation.
const std::string kNoLabel;
} // namespace

void LevelController::Assemble(const Parts& parts)
{
    m_holder1 = parts.holder;
    m_holder2 = parts.secondHolder;
    m_drawLine = parts.drawLine;
    m_hintLine = parts.hintLine;
    m_slicer = parts.slicer;
    m_result = parts.result;
}

// The order of adding matters: Update puts crossing i on marker i, and PlayCutEffect spans the
// slash between the first two.
void LevelController::AddCrossingMarker(CrossingMarker* marker) { m_colliderPoints.emplace_back(marker); }

void LevelController::UseCutSlash(eng::SkeletonAnimation* slash) { m_cutSkel = slash; }
void LevelController::UseTutorialHand(eng::SkeletonAnimation* hand) { m_tutorialHand = hand; }
void LevelController::UseModeCaption(eng::Text* caption) { m_gameModeText = caption; }
const ResultPresentation* LevelController::result() const { return m_result.Get(); }
const HintLine* LevelController::hintLine() const { return m_hintLine.Get(); }
const eng::Text* LevelController::modeCaption() const { return m_gameModeText.Get(); }

void LevelController::UseMessages(eng::GameObject* firstTutorial, eng::GameObject* moreLevelsSoon)
{
    m_firstTutorial = firstTutorial;
    m_moreObjsText = moreLevelsSoon;
}

CuttableObject* LevelController::GetCurrentObj() const { return m_currObj.Get(); }

const std::string& LevelController::label(int which) const { return m_result ? m_result->label(which) : kNoLabel; }

std::pair<Vector3, Vector3> LevelController::LabelPlaces(Vector3 c1, Vector3 s1, Vector3 c2, Vector3 s2)
{
    return ResultPresentation::LabelPlaces(c1, s1, c2, s2);
}

// The rules are rebuilt on the first call after the play state's mode changes. Callers hold the
// shared pointer in a local, which keeps their rules alive even if a step they take changes the
// mode and replaces m_rules.
std::shared_ptr<ModeRules> LevelController::Rules()
{
    if (!m_rules || m_rules->mode() != m_play->mode)
        m_rules = MakeModeRules(m_play->mode);
    return m_rules;
}

void LevelController::Awake() { WakeStep(); }
void LevelController::Start() { StartStep(); }

void LevelController::OnDisable()
{
    // Another controller may have registered itself in the meantime; its entry must stay.
    if (m_play->level == this)
        m_play->level = nullptr;
}

// The first half of a start, also run by PlayLevel and Replay to restart in place. It leaves the
// live object alone, since ChangeObj still has to move that one out.
void LevelController::WakeStep()
{
    m_play->level = this;
    SetEvents(m_events); // the swipe line may have been given later than the screens
    if (m_result)
        m_result->Clear();
    Show(m_moreObjsText, false);
    Show(m_firstTutorial, false);
    m_oldCutNumber = 0;
    m_step = LevelStep::Aiming;
    m_winSettling = false;
    m_nextAsked = false;
}

// The second half of a start. The tutorial is chosen before the object is changed, and
// justFinishedLastLevel is read before it is reset to -1 (none), so the level list opens once for
// a finished last level. OnGameStart comes near the end because it needs m_started cleared.
void LevelController::StartStep()
{
    const std::shared_ptr<ModeRules> rules = Rules();
    if (m_drawLine)
    {
        m_drawLine->gameObject()->SetActive(true);
        m_drawLine->Reactive(true);
    }
    // The timed modes show their time bar where the star bar would be.
    if (m_result)
        m_result->ShowStarBar(rules->PlaysLevels());
    if (m_cutSkel)
        m_cutSkel->gameObject()->SetActive(false);
    m_showingTutorial = false;
    m_started = false;
    m_play->tutorialStep = 0;
    m_oldCutNumber = 0;
    m_tutorialTimer = -1;
    if (rules->HasTutorial())
        ChooseTutorial();
    if (m_tutorialHand)
        m_tutorialHand->gameObject()->SetActive(false);
    if (m_hintLine)
        m_hintLine->SetMarkers(nullptr, nullptr); // a new start shows no old hint
    m_crossings.clear();
    if (m_holder1)
        m_holder1->gameObject()->SetActive(false);
    GameModeChanged();
    if (rules->OpensListAfterLastLevel() && m_play->justFinishedLastLevel != -1 && m_events)
        m_events->OpenLevelList();
    m_play->justFinishedLastLevel = -1;
    m_play->extraSpeedFactor = 1;
    OnGameStart();
    if (m_play->tutorialStep != 0)
        ShowHint(); // the hand follows the hint line through the perfect points
}

// Step 1 is for a player who has not finished the first level. If that level is finished, tutorial
// 1 is marked as shown instead, and step 2 may follow in the same call: a last level of 3
// qualifies, 2 does not. Without a store, or with neither step due, m_showingTutorial stays false
// and swipes are not held back.
void LevelController::ChooseTutorial()
{
    ProgressStore* p = ProgressStore::Find();
    if (!p)
        return;
    int& step = m_play->tutorialStep;
    if (!p->TutorialShown(1))
    {
        if (!p->IsFirstLevelFinished())
            step = 1;
        else
            p->SetTutorialShown(1, false); // in memory; the next save writes it
    }
    if (step == 0 && p->GetLastLevel() > 2 && !p->TutorialShown(2))
        step = 2;
    if (step == 0)
        return;
    m_showingTutorial = true;
    // Update counts this down and ignores touches until it has run out.
    m_tutorialTimer = TUT_SHOW_TIME;
    if (m_tutorialHand)
        m_tutorialHand->SetAnimation(0, step == 2 ? "Tut02" : "Tut01", true);
}

void LevelController::ShowHint()
{
    CuttableObject* obj = m_currObj.Get();
    if (!obj || !obj->perfectPoints() || !obj->perfectPoints()->Found())
        return;
    if (m_hintLine)
        m_hintLine->SetMarkers(obj->perfectPoints()->point(0), obj->perfectPoints()->point(1));
    // A flash from black draws the eye to the line.
    if (fw::ScreenFader* fader = fw::Game::FindCurrent<fw::ScreenFader>())
        fader->FadeIn(0.75f);
    ResetDrawLine();
    // Set only once perfect points were found. OnGameStart and GetNewObj check this flag to show
    // the hint again after a restart or on a new object.
    m_play->hintActive = true;
    if (m_events)
        m_events->HintShown();
}

// Replaces the swipe's ends by their nearest points on the hint line, if both are close enough.
// With a snap distance of 0.5, ends that are 0.4 and 0.6 away do not snap. A swipe shorter than 1
// is left alone, as is any swipe while the bar is hidden.
void LevelController::SnapToHint()
{
    DrawLine* line = m_drawLine.Get();
    HintLine* hint = m_hintLine.Get();
    if (!line || !hint || !hint->IsActivated() || line->GetLineLength() < 1)
        return;
    Vector3 b = hint->GetBeginPos(), e = hint->GetEndPos();
    line->GetHintBeginEndPos(b, e);
    const Vector3 d = e - b;
    // Stretching the line by 50 lengths each way lets the swipe's ends project between A and B: b
    // at x 0 and e at x 1 give x -50 and x 51.
    const Vector3 A = b - d * 50, B = e + d * 50;
    const Vector3 m = LineMath::ClosestPointOnLine(A, B, line->startPoint());
    const Vector3 o = LineMath::ClosestPointOnLine(A, B, line->endPoint());
    if (Vector3::Distance(m, line->startPoint()) < m_snapDistance &&
        Vector3::Distance(o, line->endPoint()) < m_snapDistance)
        line->SetSnapPoints(m, o);
}

// Runs once per start: StartStep clears m_started and calls this itself, so a later call from
// Update returns at the guard.
void LevelController::OnGameStart()
{
    if (m_started)
        return;
    m_started = true;
    if (m_events)
        m_events->PlayStarted();
    if (m_result)
        m_result->ShowStarBar(Rules()->PlaysLevels());
    if (m_play->hintActive)
        ShowHint(); // an active hint survives a restart of the level
}

void LevelController::GameModeChanged()
{
    // A timed mode lowers the holder while aiming; clearing that keeps the offset from carrying
    // over into the new mode.
    if (m_holder1)
        m_holder1->ClearSink();
    if (eng::Text* t = m_gameModeText.Get())
        fw::SetLocalized(t, ModeCaption(m_play->mode));
    // Must come before the object change, so that the rules have entered the mode when they are
    // asked to pick an object.
    Rules()->ModeEntered(*m_play);
    StartCoroutine(ChangeObj());
}

eng::Co LevelController::ChangeObj()
{
    if (m_currObj && m_holder1)
    {
        m_step = LevelStep::MovingOn;
        m_holder1->MoveOut(0);
        // The wait ends when the holder's object is switched off. The holder is tested again each
        // time because it may be destroyed between frames. The MovingOn step keeps Update idle
        // meanwhile.
        while (m_holder1 && m_holder1->gameObject()->activeSelf())
            co_await eng::NextFrame();
    }
    m_step = LevelStep::Placing;
    GetNewObj();
    m_step = LevelStep::Aiming;
}

void LevelController::GetNewObj()
{
    if (CuttableObject* cur = m_currObj.Get())
    {
        // Hidden at once: it goes at the end of the frame, and until then it would be drawn
        // (its pieces' bare outlines) once the holder shows again for the next object.
        cur->gameObject()->SetActive(false);
        // Destruction waits for the end of the frame, so the old object is detached now and does
        // not share the holder with its successor.
        cur->transform()->SetParent(nullptr);
        eng::Destroy(cur->gameObject());
        m_currObj = nullptr;
    }
    const std::shared_ptr<ModeRules> rules = Rules();
    ProgressStore* prog = ProgressStore::Find();
    m_objectTemplate = rules->PickObject(*m_play);
    // No template to play means there are no more levels, and the message says so.
    Show(m_moreObjsText, !m_objectTemplate);
    eng::Transform* holder = m_holder1 ? m_holder1->transform() : nullptr;
    eng::GameObject* made = m_objectTemplate && m_objectTemplate->build ? m_objectTemplate->build(holder) : nullptr;
    CuttableObject* obj = made ? made->GetComponent<CuttableObject>() : nullptr;
    if (obj)
    {
        made->SetActive(true);
        made->transform()->SetLocalScale({1, 1, 1});
        made->transform()->SetLocalPosition({0, 0, 0});
        made->transform()->SetLocalEulerAngles({0, 0, 0});
        m_currObj = obj;
        WireCutReport(*obj);
        if (rules->PlaysLevels())
        {
            // Ids count from 0 while the caption counts from 1, so id 4 reads as 5.
            SetLevelCaption("LEVEL_CAPTION", {std::to_string(obj->id() + 1)});
            LevelId key;
            obj->CopyTo(key);
            const int stars = prog ? prog->GetStar(key) : 0;
            if (m_result)
            {
                const LevelSaveData* record = prog ? prog->GetLevelSaveData(key) : nullptr;
                // A percentage of -1 stands for no record.
                m_result->ShowRecord(stars, record ? record->m_percentage : -1.0f);
            }
        }
        else
        {
            // A pool object is no level: it has no record, and its ids are not level ids.
            SetLevelCaption("");
            if (m_result)
                m_result->ShowRecord(0, -1.0f);
        }
        if (m_holder1)
            m_holder1->SlideIn();
        // A restart in place swaps the object after the start step asked for the hint: show it
        // again on the object that is now live.
        if (m_play->hintActive)
            ShowHint();
    }
    else
    {
        if (made)
        {
            eng::LogError("level template '" + m_objectTemplate->name + "' has no cuttable object");
            eng::Destroy(made);
        }
        // Nothing playable was built: the caption names the level after the last one reached, and
        // the swipe line is switched off because there is nothing to cut.
        SetLevelCaption("LEVEL_CAPTION", {std::to_string((prog ? prog->GetLastLevel() : 0) + 1)});
        if (m_drawLine)
        {
            m_drawLine->Deactivate();
            m_drawLine->Reactive(false);
        }
    }
    // The rules are told even when no object could be placed; the screens below hear only of a
    // real one.
    rules->ObjectPlaced(*m_play);
    m_oldCutNumber = 0;
    if (m_result)
        m_result->NewObject();
    if (obj && m_events)
        m_events->ObjectPlaced(*obj);
}

void LevelController::WireCutReport(CuttableObject& obj)
{
    // The object reports its count-up; the flow passes it on to the presentation. The
    // references keep a late report after the scene has gone harmless.
    eng::Ref<LevelController> self(this);
    eng::Ref<CuttableObject> cut(&obj);
    CutReport r;
    r.countStarted = [self, cut]
    {
        if (!self || !cut)
            return;
        // Leaving Aiming here makes Update call FinishedStep from now on, so no further swipe is
        // read.
        self->m_step = LevelStep::Counting;
        if (self->m_result)
            self->m_result->StartCount(*cut);
    };
    r.countSound = [self, cut]
    {
        if (self && cut)
            fw::SoundPlayer::Play(self->Rules()->CountSound(cut->IsWin(), cut->IsPerfectCut()), 1);
    };
    r.fill = [self](int piece, float f)
    {
        if (self && self->m_result)
            self->m_result->SetFill(piece, f);
    };
    r.label = [self](int piece, const std::string& text)
    {
        if (self && self->m_result)
            self->m_result->SetLabel(piece, text);
    };
    r.smallerShare = [self, cut](float fraction)
    {
        if (self && self->m_result && cut)
            self->m_result->SetSmallerShare(fraction, cut->transform());
    };
    r.countAtOnce = [self] { return self ? self->Rules()->CountsAtOnce() : false; };
    obj.ReportTo(std::move(r));
}

// Swaps the object without ChangeObj's move-out, so it has to set the step back to Aiming itself.
// It also switches the swipe line's object on again, which Cut had switched off.
void LevelController::RenewObj()
{
    GetNewObj(); // the object it replaces is hidden at once
    m_step = LevelStep::Aiming;
    if (m_drawLine)
    {
        m_drawLine->gameObject()->SetActive(true);
        m_drawLine->Reactive(false);
    }
    if (m_result)
        m_result->ResetCount();
    Show(m_moreObjsText, false);
    m_oldCutNumber = 0;
    if (m_events)
        m_events->PlayStarted(); // the HUD, gone with the last object's cut, is back
}

void LevelController::HideMarkers()
{
    for (auto& m : m_colliderPoints)
        if (m)
            m->ResetPoint();
}

// The order within a frame matters. Time is checked first, so a run that is out of time loses
// before a swipe can cut. Crossings are then measured and marked, and the touch is read last, so
// the count given to Cut was taken before this frame's touch update.
void LevelController::Update()
{
    CuttableObject* obj = m_currObj.Get();
    if (!obj || m_step == LevelStep::Placing || m_step == LevelStep::MovingOn)
        return;
    if (m_step != LevelStep::Aiming)
    {
        FinishedStep();
        return;
    }
    const std::shared_ptr<ModeRules> rules = Rules();
    if (rules->Timed())
    {
        // The object sits a little lower, under the time bar.
        if (ObjectHolder* mover = m_holder1.Get())
            mover->EaseSinkTowards(-0.5f);
        if (rules->TimeIsUp(*m_play))
        {
            if (m_drawLine)
                m_drawLine->Reactive(false);
            HideMarkers();
            Lose();
            return;
        }
    }
    m_tutorialTimer -= eng::Time::deltaTime();

    int count = 0;
    DrawLine* line = m_drawLine.Get();
    if (line && line->IsStarted())
    {
        line->ResetSnapPoints();
        SnapToHint();
        count = obj->GetCutPointNumber(line->startPoint(), line->endPoint(), m_crossings);
        // A tap is felt when the swipe loses a crossing, as from 2 to 1, but not when it gains
        // one.
        if (count < m_oldCutNumber)
            eng::Haptics::LightTap();
        m_oldCutNumber = count;
    }
    for (size_t i = 0; i < m_colliderPoints.size(); ++i)
    {
        CrossingMarker* marker = m_colliderPoints[i].Get();
        if (!marker)
            continue;
        // Each marker is cleared first, so those beyond the current count stay hidden.
        // GetCutPointNumber has to leave at least count entries in m_crossings for the indexing
        // below.
        marker->ResetPoint();
        if (static_cast<int>(i) < count)
            marker->SetPoint(m_crossings[i], count > 1);
    }
    eng::SkeletonAnimation* hand = m_tutorialHand.Get();
    HintLine* hint = m_hintLine.Get();
    if (m_play->tutorialStep != 0 && hand && hint && hint->bar())
    {
        hand->transform()->SetPosition(hint->bar()->transform()->position());
        hand->transform()->SetEulerAngles(hint->GetLineRot());
    }
    const bool holderIn = m_holder1 && m_holder1->IsStartedAndFinished();

    // During a tutorial the touch is not read for the first 3 seconds. One second in, the timer is
    // at 2 and the gate is closed; meanwhile the first tutorial's panel appears once the holder
    // has slid in.
    const bool gateOpen = (line || m_started) && (!m_showingTutorial || m_tutorialTimer <= 0);
    if (!gateOpen)
    {
        if (m_showingTutorial && m_firstTutorial && !m_firstTutorial->activeSelf() && holderIn)
            m_firstTutorial->SetActive(true);
        return;
    }
    if (line)
    {
        line->UpdateTouch();
        if (line->IsStarted())
            rules->Swiping(*m_play);
        if (!m_started && line->IsStarted())
            OnGameStart();
        // A started swipe hides the hand. In a tutorial with no swipe under way, the branch below
        // brings it back once the holder is in place.
        if (hand && (!m_showingTutorial || line->IsStarted()))
        {
            if (line->IsStarted())
                hand->gameObject()->SetActive(false);
        }
        else if (hand && m_showingTutorial && holderIn && !hand->gameObject()->activeSelf())
            hand->gameObject()->SetActive(true);
        if (line->IsDrawFinished())
            Cut(count);
    }
}

// Needs a live swipe line, which Update checks before calling. A failed slice leaves the step at
// Aiming, so the player can try again.
void LevelController::Cut(int cutNumber)
{
    DrawLine* line = m_drawLine.Get();
    CuttableObject* obj = m_currObj.Get();
    Vector3 start = line->startPoint(), end = line->endPoint();
    // The lower end goes first, so upward and downward strokes reach the slicer alike: (0, 3) to
    // (1, -2) becomes (1, -2) to (0, 3).
    if (start.y > end.y)
        std::swap(start, end);
    // Measured while the object is still whole; FinishedStep later scales the result by this
    // height.
    if (obj && obj->outline())
        m_objHeight = obj->outline()->bounds().size().y;
    const bool sliced = m_slicer && m_slicer->Slice(start, end);
    if (!sliced)
    {
        line->Reactive(false);
        // A swipe that missed the object altogether stays silent.
        if (cutNumber != 0)
            fw::SoundPlayer::Play("NotSlice", 1);
        return;
    }
    PlayCutEffect();
    eng::Haptics::HeavyTap();
    m_showingTutorial = false;
    Show(m_firstTutorial, false); // the tutorial's sentence has done its job: the result takes the screen
    fw::SoundPlayer::Play("Slice", 1);
    line->Deactivate();
    line->gameObject()->SetActive(false);
    // This has to run before IsWin is asked, so that the verdict is about the cut just made.
    obj->UpdateAfterCut();
    if (obj->IsWin())
        Win();
    else
        Lose();
    // Must come after PlayCutEffect, which reads the marker positions.
    HideMarkers();
}

void LevelController::PlayCutEffect()
{
    eng::SkeletonAnimation* fx = m_cutSkel.Get();
    if (!fx || m_colliderPoints.size() < 2 || !m_colliderPoints[0] || !m_colliderPoints[1])
        return;
    const Vector3 a = m_colliderPoints[0]->transform()->position(), b = m_colliderPoints[1]->transform()->position();
    fx->gameObject()->SetActive(true);
    fx->timeScale = 1.3f;
    fx->SetAnimation(0, "animation", false);
    // The slash runs along its local -y: turn that onto the line from marker 0 to marker 1.
    const eng::Vector2 d = (b - a).xy();
    // A marker 1 straight below marker 0 gives 0 degrees, and one straight to the right gives 90.
    // Markers on the same spot have no direction and get 0.
    const float angle = d.SqrMagnitude() > 0 ? std::atan2(d.x, -d.y) * eng::kRad2Deg : 0.0f;
    eng::Transform* t = fx->transform();
    t->SetPosition({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, t->position().z});
    t->SetLocalEulerAngles({0, 0, angle});
    // The slash has scale 1 for markers 3 apart and 2 for 6 apart; below 1.5 apart it stays at
    // 0.5.
    t->SetLocalScale({1, std::max(Vector3::Distance(a, b) / 3, 0.5f), 1});
}

// Runs each frame from the count-up on. Labels keep following the object, a shown verdict shrinks
// and centres it, and a timed mode swaps in the next object once the holder has gone.
void LevelController::FinishedStep()
{
    CuttableObject* obj = m_currObj.Get();
    const bool verdictShown = m_step == LevelStep::Result;
    if (obj && m_result)
        m_result->PlaceLabels(*obj, verdictShown);
    if (verdictShown && obj)
    {
        if (ObjectHolder* mover = m_holder1.Get())
        {
            mover->EaseSinkTowards(-1);
            const float o1 = mover->sink();
            const float o2 = m_holder2 ? m_holder2->sink() : 0.0f;
            // The further the holder sinks towards -1, the smaller the object. With the second
            // holder at 0, sinks of 0, -0.5 and -1 give 1, 0.8625 and 0.725. The second sink must
            // not be -1, as it would make the divisor zero.
            const float s = 1 - 0.275f * (1 - std::fabs(o1 + 1) / std::fabs(o2 + 1));
            // Objects up to 2.7 high keep their size, and one 5.4 high is halved. A height of 0
            // means none was measured, so nothing is scaled.
            const float k = m_objHeight > 0 ? std::min(2.7f / m_objHeight, 1.0f) : 1.0f;
            eng::Transform* t = obj->transform();
            // Covers a share of the remaining way each frame, 6 percent for a frame of 0.02 s, so
            // the movement slows as it nears the centre.
            t->SetLocalPosition(Vector3::Lerp(t->localPosition(), {}, eng::Time::deltaTime() * 3));
            t->SetLocalScale(Vector3{1, 1, 1} * (s * k));
        }
    }
    // A won object of a timed mode has moved out: the next one comes in its place.
    const std::shared_ptr<ModeRules> rules = Rules();
    // A shown verdict is left out, so an object whose result is on screen is not replaced from
    // here.
    if (rules->Timed() && !verdictShown && m_holder1 && !m_holder1->gameObject()->activeSelf())
    {
        RenewObj();
        rules->ObjectRenewed(*m_play, false);
    }
}

void LevelController::LateUpdate()
{
    // Slow motion set elsewhere fades out by itself: with a fixed step of 0.02 s the scale gains
    // 0.01 per frame, so 0.5 is back at 1 after 50 frames. A scale above 1 is cut to 1 at once.
    eng::Time::SetTimeScale(std::clamp(eng::Time::timeScale() + eng::Time::fixedDeltaTime() * 0.5f, 0.0f, 1.0f));
}

void LevelController::TellPlayer(const std::string& text)
{
    if (m_events)
        m_events->ShowText(text);
}

void LevelController::SetLevelCaption(const std::string& key, const std::vector<std::string>& args)
{
    if (m_result)
        m_result->SetCaption(key, args);
}

} // namespace game
