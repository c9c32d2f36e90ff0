#include "gameplay/LevelController.h"

#include "framework/GameContext.h"
#include "framework/LocalizedText.h"
#include "framework/Math.h"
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

const std::string kNoLabel;
} // namespace

const char* StepName(LevelStep step)
{
    switch (step)
    {
    case LevelStep::Placing:
        return "Placing";
    case LevelStep::Aiming:
        return "Aiming";
    case LevelStep::Cutting:
        return "Cutting";
    case LevelStep::Counting:
        return "Counting";
    case LevelStep::Result:
        return "Result";
    case LevelStep::MovingOn:
        return "MovingOn";
    }
    return "";
}

CuttableObject* LevelController::GetCurrentObj() const { return m_currObj.Get(); }

const std::string& LevelController::label(int which) const
{
    return m_result && which >= 0 && which <= 2 ? m_result->m_labels[which] : kNoLabel;
}

bool LevelController::ShouldSpeedUp() { return PlayState::Current().mode != PlayMode::ClassicMode; }

std::pair<Vector3, Vector3> LevelController::LabelPlaces(Vector3 c1, Vector3 s1, Vector3 c2, Vector3 s2)
{
    return ResultPresentation::LabelPlaces(c1, s1, c2, s2);
}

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
    if (m_play->level == this)
        m_play->level = nullptr;
}

void LevelController::WakeStep()
{
    m_play->level = this;
    SetEvents(m_events); // the swipe line may have been given later than the screens
    if (m_result)
        m_result->Clear();
    Show(m_moreObjsText, false);
    Show(m_firstTUT, false);
    m_oldCutNumber = 0;
    m_step = LevelStep::Aiming;
    m_winSettling = false;
    m_nextAsked = false;
}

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
    m_showingTUT = false;
    m_started = false;
    m_play->tutorialStep = 0;
    m_oldCutNumber = 0;
    m_tutTimer = -1;
    if (rules->HasTutorial())
        ChooseTutorial();
    if (m_tutHandSkel)
        m_tutHandSkel->gameObject()->SetActive(false);
    if (m_hintLine)
        m_hintLine->SetMarkers(nullptr, nullptr); // a new start shows no old hint
    m_colliderPointVec.clear();
    if (m_holder01)
        m_holder01->gameObject()->SetActive(false);
    GameModeChanged();
    if (rules->OpensListAfterLastLevel() && m_play->justFinishedLastLevel != -1 && m_events)
        m_events->OpenLevelList();
    m_play->justFinishedLastLevel = -1;
    m_play->extraSpeedFactor = 1;
    OnGameStart();
    if (m_play->tutorialStep != 0)
        OnHintActivate(); // the hand follows the hint line through the perfect points
}

void LevelController::ChooseTutorial()
{
    ProgressStore* p = ProgressStore::Instance();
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
    m_showingTUT = true;
    m_tutTimer = TUT_SHOW_TIME;
    if (m_tutHandSkel)
        m_tutHandSkel->SetAnimation(0, step == 2 ? "Tut02" : "Tut01", true);
}

void LevelController::OnHintActivate()
{
    CuttableObject* obj = m_currObj.Get();
    if (!obj || !obj->m_perfectPoints || !obj->m_perfectPoints->m_point01 || !obj->m_perfectPoints->m_point02)
        return;
    if (m_hintLine)
        m_hintLine->SetMarkers(obj->m_perfectPoints->m_point01.Get(), obj->m_perfectPoints->m_point02.Get());
    // A flash from black draws the eye to the line.
    if (fw::ScreenFader* fader = fw::Game::FindCurrent<fw::ScreenFader>())
        fader->FadeIn(0.75f);
    ResetDrawLine();
    m_play->hintActive = true;
    if (m_events)
        m_events->HintShown();
}

void LevelController::SnapToHint()
{
    DrawLine* line = m_drawLine.Get();
    HintLine* hint = m_hintLine.Get();
    if (!line || !hint || !hint->IsActivated() || line->GetLineLength() < 1)
        return;
    Vector3 b = hint->GetBeginPos(), e = hint->GetEndPos();
    line->GetHintBeginEndPos(b, e);
    const Vector3 d = e - b;
    const Vector3 A = b - d * 50, B = e + d * 50;
    const Vector3 m = LineMath::ClosestPointOnLine(A, B, line->m_startPoint);
    const Vector3 o = LineMath::ClosestPointOnLine(A, B, line->m_endPoint);
    if (Vector3::Distance(m, line->m_startPoint) < m_snapSentive &&
        Vector3::Distance(o, line->m_endPoint) < m_snapSentive)
        line->SetSnapPoints(m, o);
}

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
        OnHintActivate(); // an active hint survives a restart of the level
}

void LevelController::GameModeChanged()
{
    if (m_holder01)
        m_holder01->m_offset = {};
    if (eng::Text* t = m_gameModeText.Get())
        fw::SetLocalized(t, ModeCaption(m_play->mode));
    Rules()->ModeEntered(*m_play);
    StartCoroutine(ChangeObj());
}

void LevelController::StartLevelMode()
{
    m_play->mode = PlayMode::ClassicMode;
    GameModeChanged();
}

void LevelController::StartFireMode()
{
    // The level being played is the one the level run comes back to.
    if (m_play->mode == PlayMode::ClassicMode && m_currObj)
        m_currObj->CopyTo(m_play->chosen);
    m_play->mode = PlayMode::FireMode;
    GameModeChanged();
}

eng::Co LevelController::ChangeObj()
{
    if (m_currObj && m_holder01)
    {
        m_step = LevelStep::MovingOn;
        m_holder01->MoveOut(0);
        while (m_holder01 && m_holder01->gameObject()->activeSelf())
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
        cur->transform()->SetParent(nullptr);
        eng::Destroy(cur->gameObject());
        m_currObj = nullptr;
    }
    const std::shared_ptr<ModeRules> rules = Rules();
    ProgressStore* prog = ProgressStore::Instance();
    m_prefabObjPrefab = rules->PickObject(*m_play);
    Show(m_moreObjsText, !m_prefabObjPrefab);
    Show(m_replayIcon, false);
    eng::Transform* holder = m_holder01 ? m_holder01->transform() : nullptr;
    eng::GameObject* made = m_prefabObjPrefab && m_prefabObjPrefab->build ? m_prefabObjPrefab->build(holder) : nullptr;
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
            SetLevelCaption("LEVEL_CAPTION", {std::to_string(obj->m_id + 1)});
            LevelId key;
            obj->CopyTo(key);
            const int stars = prog ? prog->GetStar(key) : 0;
            Show(m_replayIcon, stars > 0);
            if (m_result)
            {
                const LevelSaveData* record = prog ? prog->GetLevelSaveData(key) : nullptr;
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
        if (m_holder01)
            m_holder01->StartMov();
        // A restart in place swaps the object after the start step asked for the hint: show it
        // again on the object that is now live.
        if (m_play->hintActive)
            OnHintActivate();
    }
    else
    {
        if (made)
        {
            eng::LogError("level template '" + m_prefabObjPrefab->name + "' has no cuttable object");
            eng::Destroy(made);
        }
        SetLevelCaption("LEVEL_CAPTION", {std::to_string((prog ? prog->GetLastLevel() : 0) + 1)});
        if (m_drawLine)
        {
            m_drawLine->Deactivate();
            m_drawLine->Reactive(false);
        }
    }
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
    CutReport& r = obj.m_report;
    r.countStarted = [self, cut]
    {
        if (!self || !cut)
            return;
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
}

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
        if (ObjectHolder* mover = m_holder01.Get())
            mover->m_offset.y += fw::Math::StepToDesiredValue(mover->m_offset.y, -0.5f, 1.5f) * 0.175f;
        if (rules->TimeIsUp(*m_play))
        {
            if (m_drawLine)
                m_drawLine->Reactive(false);
            HideMarkers();
            Lose();
            return;
        }
    }
    m_tutTimer -= eng::Time::deltaTime();

    int count = 0;
    DrawLine* line = m_drawLine.Get();
    if (line && line->m_started)
    {
        line->ResetSnapPoints();
        SnapToHint();
        count = obj->GetCutPointNumber(line->m_startPoint, line->m_endPoint, m_colliderPointVec);
        if (count < m_oldCutNumber)
            eng::Haptics::LightTap();
        m_oldCutNumber = count;
    }
    for (size_t i = 0; i < m_colliderPoints.size(); ++i)
    {
        CrossingMarker* marker = m_colliderPoints[i].Get();
        if (!marker)
            continue;
        marker->ResetPoint();
        if (static_cast<int>(i) < count)
            marker->SetPoint(m_colliderPointVec[i], count > 1);
    }
    eng::SkeletonAnimation* hand = m_tutHandSkel.Get();
    HintLine* hint = m_hintLine.Get();
    if (m_play->tutorialStep != 0 && hand && hint && hint->m_lineRenderer)
    {
        hand->transform()->SetPosition(hint->m_lineRenderer->transform()->position());
        hand->transform()->SetEulerAngles(hint->GetLineRot());
    }
    const bool holderIn = m_holder01 && m_holder01->IsStartedAndFinished();

    const bool gateOpen = (line || m_started) && (!m_showingTUT || m_tutTimer <= 0);
    if (!gateOpen)
    {
        if (m_showingTUT && m_firstTUT && !m_firstTUT->activeSelf() && holderIn)
            m_firstTUT->SetActive(true);
        return;
    }
    if (line)
    {
        line->UpdateTouch();
        if (line->m_started)
            rules->Swiping(*m_play);
        if (!m_started && line->m_started)
            OnGameStart();
        if (hand && (!m_showingTUT || line->m_started))
        {
            if (line->m_started)
                hand->gameObject()->SetActive(false);
        }
        else if (hand && m_showingTUT && holderIn && !hand->gameObject()->activeSelf())
            hand->gameObject()->SetActive(true);
        if (line->m_isDrawFinished)
            Cut(count);
    }
}

void LevelController::Cut(int cutNumber)
{
    DrawLine* line = m_drawLine.Get();
    CuttableObject* obj = m_currObj.Get();
    Vector3 start = line->m_startPoint, end = line->m_endPoint;
    if (start.y > end.y)
        std::swap(start, end);
    if (obj && obj->m_polygonCollider)
        m_objHeight = obj->m_polygonCollider->bounds().size().y;
    const bool sliced = m_slicer && m_slicer->Slice(start, end);
    if (!sliced)
    {
        line->Reactive(false);
        if (cutNumber != 0)
            fw::SoundPlayer::Play("NotSlice", 1);
        return;
    }
    PlayCutEffect();
    eng::Haptics::HeavyTap();
    m_showingTUT = false;
    Show(m_firstTUT, false); // the tutorial's sentence has done its job: the result takes the screen
    fw::SoundPlayer::Play("Slice", 1);
    line->Deactivate();
    line->gameObject()->SetActive(false);
    obj->UpdateAfterCut();
    if (obj->IsWin())
        Win();
    else
        Lose();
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
    const float angle = d.SqrMagnitude() > 0 ? std::atan2(d.x, -d.y) * eng::kRad2Deg : 0.0f;
    eng::Transform* t = fx->transform();
    t->SetPosition({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, t->position().z});
    t->SetLocalEulerAngles({0, 0, angle});
    t->SetLocalScale({1, std::max(Vector3::Distance(a, b) / 3, 0.5f), 1});
}

void LevelController::Win()
{
    m_step = LevelStep::Cutting;
    if (m_events)
        m_events->PlayEnded();
    StoredCounters::IncreasePlayGame();
    m_winSettling = true;
    m_nextAsked = false;
    StartCoroutine(OnWin());
    m_play->hintActive = false;
    m_play->lostInARow = 0;
    if (m_events)
        m_events->AttemptOver(true);
    if (m_play->tutorialStep != 0)
        if (ProgressStore* p = ProgressStore::Instance())
            p->SetTutorialShown(m_play->tutorialStep, false); // written with the level's result
}

eng::Co LevelController::OnWin()
{
    eng::Ref<CuttableObject> obj = m_currObj;
    while (obj && !obj->m_isCutFinished)
    {
        if (m_result)
            m_result->FollowPieces(*obj);
        co_await eng::NextFrame();
    }
    if (obj && obj->IsPerfectCut() && !Rules()->ShowsResult() && m_result)
        m_result->ShowWow(obj->transform()->position());
    co_await eng::Seconds(0.5f);
    if (m_result)
        m_result->ShowStarBar(false);
    if (!obj)
    {
        m_winSettling = false;
        co_return;
    }
    // Held across the waits: a mode chosen meanwhile does not change this level's rules.
    const std::shared_ptr<ModeRules> rules = Rules();
    if (!rules->ShowsResult())
    {
        const std::string gain = rules->Scored(*m_play, obj->IsPerfectCut());
        if (m_result && !gain.empty())
            m_result->ShowGain(gain, obj->transform()->position());
        if (m_holder01)
            m_holder01->MoveOut(0); // the next object comes once this one is out
        m_winSettling = false;
        co_return;
    }
    LevelResult result;
    obj->CopyTo(result.level);
    result.percentage = obj->GetCutPercentage();
    result.stars = GetStar(result.percentage);
    result.perfect = obj->IsPerfectCut();
    LevelCatalogue* levels = LevelCatalogue::Instance();
    const bool blockWasFinished = levels && levels->IsBlockFinished(result.level.block, result.level.special);
    rules->RecordWin(result);
    const bool blockJustFinished =
        levels && !blockWasFinished && levels->IsBlockFinished(result.level.block, result.level.special);
    eng::Haptics::Vibrate();
    m_step = LevelStep::Result;
    if (m_result)
        m_result->ShowVerdict(result.stars, result.perfect);
    co_await eng::Seconds(0.5f);
    co_await eng::Seconds(m_result ? m_result->ShowStars(result.stars) : 0.5f * static_cast<float>(result.stars));
    const bool pageTookOver = m_events && m_events->OpenEndOfLevelPage(result);
    if (pageTookOver && m_result)
        m_result->HideLabels(); // the card covers the field's lower part, and a label under it
    while (pageTookOver && m_events && m_events->EndOfLevelPageHolds())
        co_await eng::NextFrame();
    if (blockJustFinished && m_events)
        m_events->BlockFinished(result);
    while (m_events && m_events->RewardPageHolds())
        co_await eng::NextFrame();
    co_await eng::Seconds(0.25f);
    rules->AfterWin();
    if (m_events)
        m_events->OfferRating();
    m_winSettling = false;
    if (!pageTookOver || m_nextAsked)
        Next(); // no end-of-level page, or its next button was pressed meanwhile
}

void LevelController::Lose()
{
    m_step = LevelStep::Cutting;
    ++m_play->lostInARow;
    if (m_events)
        m_events->AttemptOver(false);
    if (m_events)
        m_events->PlayEnded();
    StartCoroutine(OnLose());
}

eng::Co LevelController::OnLose()
{
    eng::Ref<CuttableObject> obj = m_currObj;
    if (obj && obj->m_obj1 && obj->m_obj2)
        while (obj && !obj->m_isCutFinished)
        {
            if (m_result)
                m_result->FollowPieces(*obj);
            co_await eng::NextFrame();
        }
    const std::shared_ptr<ModeRules> rules = Rules();
    switch (rules->Lost(*m_play, m_events && m_events->VideoReady()))
    {
    case LossNext::Nothing:
        co_return;
    case LossNext::EndRun:
        FireModeLose();
        co_return;
    case LossNext::OfferRevive:
        co_await eng::Seconds(FireRun::REVIVE_OFFER_DELAY);
        if (m_events)
            m_events->OfferRevive();
        while (m_events && m_events->RevivePanelHolds())
            co_await eng::NextFrame();
        // With its video started the video decides (Revive or FireModeLose); without, the run
        // is over.
        if (!m_play->fire.reviveUsed)
            FireModeLose();
        co_return;
    case LossNext::NextObject:
        co_await eng::Seconds(0.5f);
        if (m_holder01)
            m_holder01->MoveOut(0); // the next object comes once this one is out
        co_return;
    case LossNext::Restart:
        break;
    }
    co_await eng::Seconds(0.5f);
    co_await ShowLoss();
    Replay();
}

eng::Co LevelController::ShowLoss()
{
    if (m_result)
    {
        m_result->ShowStarBar(false);
        m_result->ShowVerdict(0, false);
    }
    else
        fw::SoundPlayer::Play("LevelFail", 1);
    m_step = LevelStep::Result;
    co_await eng::Seconds(0.5f);
    if (m_result)
        m_result->ShowStars(0);
    co_await eng::Seconds(0.15f);
    StoredCounters::IncreasePlayGame();
    co_await eng::Seconds(0.75f);
}

void LevelController::FireModeLose()
{
    if (!Rules()->RunEndPending(*m_play))
        return; // no run waits for its end
    Rules()->RunEnded(*m_play);
    StartCoroutine(OnFireModeLose());
}

eng::Co LevelController::OnFireModeLose()
{
    // Held across the waits: the card is the ended run's.
    const std::shared_ptr<ModeRules> rules = Rules();
    if (rules->RunEndShowsLoss())
        co_await ShowLoss();
    else
    {
        m_step = LevelStep::Result;
        co_await eng::Seconds(1.4f);
        StoredCounters::IncreasePlayGame();
    }
    rules->ModeEntered(*m_play);
    Replay(); // a new run, waiting for its first swipe
    if (m_events)
        rules->RunOver(*m_play, *m_events);
}

void LevelController::Revive()
{
    if (!Rules()->Timed() || m_play->fire.phase != FirePhase::Lost)
        return; // nothing to revive
    fw::SoundPlayer::Play("Revive", 1);
    RenewObj();
    Rules()->ObjectRenewed(*m_play, true);
}

void LevelController::FinishedStep()
{
    CuttableObject* obj = m_currObj.Get();
    const bool verdictShown = m_step == LevelStep::Result;
    if (obj && m_result)
        m_result->PlaceLabels(*obj, verdictShown);
    if (verdictShown && obj)
    {
        if (ObjectHolder* mover = m_holder01.Get())
        {
            mover->m_offset.y += fw::Math::StepToDesiredValue(mover->m_offset.y, -1, 1.5f) * 0.175f;
            const float o1 = mover->m_offset.y;
            const float o2 = m_holder02 ? m_holder02->m_offset.y : 0.0f;
            const float s = 1 - 0.275f * (1 - std::fabs(o1 + 1) / std::fabs(o2 + 1));
            const float k = m_objHeight > 0 ? std::min(2.7f / m_objHeight, 1.0f) : 1.0f;
            eng::Transform* t = obj->transform();
            t->SetLocalPosition(Vector3::Lerp(t->localPosition(), {}, eng::Time::deltaTime() * 3));
            t->SetLocalScale(Vector3{1, 1, 1} * (s * k));
        }
    }
    // A won object of a timed mode has moved out: the next one comes in its place.
    const std::shared_ptr<ModeRules> rules = Rules();
    if (rules->Timed() && !verdictShown && m_holder01 && !m_holder01->gameObject()->activeSelf())
    {
        RenewObj();
        rules->ObjectRenewed(*m_play, false);
    }
}

void LevelController::LateUpdate()
{
    eng::Time::SetTimeScale(std::clamp(eng::Time::timeScale() + eng::Time::fixedDeltaTime() * 0.5f, 0.0f, 1.0f));
}

void LevelController::SetLevelCaption(const std::string& key, const std::vector<std::string>& args)
{
    if (m_result)
        m_result->SetCaption(key, args);
}

void LevelController::SetEvents(LevelEvents* events)
{
    m_events = events;
    if (m_drawLine)
        m_drawLine->SetEvents(events);
}

void LevelController::ResetDrawLine()
{
    if (m_drawLine)
        m_drawLine->Reactive(true);
}

void LevelController::SetOverrideLevel(int blockID, int levelID, bool special)
{
    PlayState::Current().chosen = {blockID, levelID, special};
    if (!special)
        if (ProgressStore* p = ProgressStore::Instance())
            p->SetCurrentLevel(levelID);
}

void LevelController::PlayLevel(const LevelId& o)
{
    SetOverrideLevel(o.block, o.id, o.special);
    if (LevelController* level = I())
    {
        level->WakeStep();
        level->StartStep();
    }
}

void LevelController::Replay()
{
    LevelController* level = I();
    if (!level || !level->m_currObj)
        return;
    if (!level->Rules()->PlaysLevels())
    {
        // A pool object is no level to choose: the mode starts over in place.
        level->WakeStep();
        level->StartStep();
        return;
    }
    LevelId again;
    level->m_currObj->CopyTo(again);
    PlayLevel(again);
}

void LevelController::GotoMenu()
{
    PlayState::Current().hintActive = false;
    PlayState::Current().lostInARow = 0;
    if (LevelController* level = I(); level && level->m_events)
        level->m_events->OpenLevelList();
}

bool LevelController::IsEndLevel()
{
    LevelController* level = I();
    LevelCatalogue* c = LevelCatalogue::Instance();
    if (!level || !level->m_currObj || !c)
        return false;
    if (level->m_currObj->m_special)
        return false;
    return c->IsEndLevel(level->m_currObj->m_id);
}

void LevelController::Next()
{
    LevelController* level = I();
    if (!level || !level->m_currObj)
        return;
    if (level->m_winSettling)
    {
        level->m_nextAsked = true; // the win's flow moves on once it has opened what it opens
        return;
    }
    const NextLevelChoice next = level->Rules()->Next(*level->m_currObj, *level->m_play);
    if (next.toLevelList)
        GotoMenu();
    else
        PlayLevel(next.level);
}

} // namespace game
