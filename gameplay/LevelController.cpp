#include "gameplay/LevelController.h"

#include "framework/Math.h"
#include "framework/SoundPlayer.h"
#include "gameplay/CrossingMarker.h"
#include "gameplay/CutPiece.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/DrawLine.h"
#include "gameplay/FloatingText.h"
#include "gameplay/HintLine.h"
#include "gameplay/InfoLayer.h"
#include "gameplay/LevelSlicer.h"
#include "gameplay/LineMath.h"
#include "gameplay/ObjectBehaviour.h"
#include "gameplay/ObjectHolder.h"
#include "gameplay/PerfectPoints.h"
#include "gameplay/PieceFillRect.h"
#include "gameplay/ResultStarRow.h"
#include "gameplay/StarBar.h"
#include "gameplay/StarPopupCue.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/SpriteRenderer.h"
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
ProgressStore* Progress() { return ProgressStore::Instance(); }
LevelCatalogue* Levels() { return LevelCatalogue::Instance(); }

void Show(const eng::Ref<eng::GameObject>& g, bool on)
{
    if (g)
        g->SetActive(on);
}
} // namespace

int LevelController::GetStar(float p)
{
    if (p >= SUPER_MARKER)
        return 3;
    if (p >= TWO_STAR_MARKER)
        return 2;
    if (p >= ONE_STAR_MARKER)
        return 1;
    return 0;
}

CuttableObject* LevelController::GetCurrentObj() const { return m_currObj.Get(); }

void LevelController::Awake() { WakeStep(); }
void LevelController::Start() { StartStep(); }

void LevelController::OnDisable()
{
    if (I == this)
        I = nullptr;
}

void LevelController::WakeStep()
{
    I = this;
    for (auto* t : {m_obj1PercentageIndicator.Get(), m_obj2PercentageIndicator.Get()})
        if (t)
            t->gameObject()->SetActive(false);
    m_isFinished = false;
    for (auto* f : {m_fillRect01.Get(), m_fillRect02.Get()})
        if (f)
            f->gameObject()->SetActive(false);
    for (auto* r : {m_rectRenderer01.Get(), m_rectRenderer02.Get()})
        if (r)
            r->gameObject()->SetActive(false);
    if (m_starBar)
        m_starBar->SetPercentage(0, false);
    ShowStarBar(false);
    if (m_starRow)
        m_starRow->gameObject()->SetActive(false);
    if (m_infoLayer)
        m_infoLayer->MoveToFront(); // a restart in place brings the layer forward again
    Show(m_moreObjsText, false);
    Show(m_firstTUT, false);
    Show(m_nopePopup, false);
    Show(m_godjobPopup, false);
    Show(m_perfectPopup, false);
    m_oldCutNumber = 0;
    m_isFinished = m_isResultFinished = m_isInTransition = false;
}

void LevelController::StartStep()
{
    if (m_drawLine)
    {
        m_drawLine->gameObject()->SetActive(true);
        m_drawLine->Reactive(true);
    }
    ShowStarBar(true);
    if (m_cutSkel)
        m_cutSkel->gameObject()->SetActive(false);
    m_showingTUT = false;
    m_started = false;
    m_tutHandNumber = 0;
    m_oldCutNumber = 0;
    m_tutTimer = -1;
    if (m_mode == Mode::ClassicMode)
        ChooseTutorial();
    if (m_tutHandSkel)
        m_tutHandSkel->gameObject()->SetActive(false);
    if (m_hintLine)
        m_hintLine->SetMarkers(nullptr, nullptr); // a new start shows no old hint
    m_colliderPointVec.clear();
    if (m_holder01)
        m_holder01->gameObject()->SetActive(false);
    GameModeChanged();
    if (m_mode == Mode::ClassicMode && JustFinishLastLevel != -1 && s_openLevelList)
        s_openLevelList();
    JustFinishLastLevel = -1;
    ObjectBehaviour::ExtraSpeedFactor = 1;
    OnGameStart();
    if (m_tutHandNumber != 0)
        OnHintActivate(); // the hand follows the hint line through the perfect points
}

void LevelController::ChooseTutorial()
{
    ProgressStore* p = Progress();
    if (!p)
        return;
    if (!p->TutorialShown(1))
    {
        if (!p->IsFirstLevelFinished())
            m_tutHandNumber = 1;
        else
            p->SetTutorialShown(1, false); // in memory; the next save writes it
    }
    if (m_tutHandNumber == 0 && p->GetLastLevel() > 2 && !p->TutorialShown(2))
        m_tutHandNumber = 2;
    if (m_tutHandNumber == 0)
        return;
    m_showingTUT = true;
    m_tutTimer = TUT_SHOW_TIME;
    if (m_tutHandSkel)
        m_tutHandSkel->SetAnimation(0, m_tutHandNumber == 2 ? "Tut02" : "Tut01", true);
}

void LevelController::OnHintActivate()
{
    CuttableObject* obj = m_currObj.Get();
    if (!obj || !obj->m_perfectPoints || !obj->m_perfectPoints->m_point01 || !obj->m_perfectPoints->m_point02)
        return;
    if (m_hintLine)
        m_hintLine->SetMarkers(obj->m_perfectPoints->m_point01.Get(), obj->m_perfectPoints->m_point02.Get());
    ResetDrawLine();
    m_hintActivate = true;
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
    ShowStarBar(true);
    if (m_hintActivate)
        OnHintActivate(); // an active hint survives a restart of the level
}

void LevelController::ShowStarBar(bool on)
{
    if (m_starBar)
        m_starBar->gameObject()->SetActive(on);
}

void LevelController::GameModeChanged()
{
    if (m_holder01)
        m_holder01->m_offset = {};
    StartCoroutine(ChangeObj());
}

void LevelController::StartLevelMode()
{
    m_mode = Mode::ClassicMode;
    GameModeChanged();
}

eng::Co LevelController::ChangeObj()
{
    m_isInTransition = true;
    if (!m_currObj)
    {
        GetNewObj();
        m_isInTransition = false;
        co_return;
    }
    if (m_holder01)
    {
        m_holder01->MoveOut(0);
        while (m_holder01 && m_holder01->gameObject()->activeSelf())
            co_await eng::NextFrame();
    }
    GetNewObj();
    m_isInTransition = false;
}

void LevelController::GetNewObj()
{
    if (CuttableObject* cur = m_currObj.Get())
    {
        cur->transform()->SetParent(nullptr);
        eng::Destroy(cur->gameObject());
        m_currObj = nullptr;
    }
    LevelCatalogue* cat = Levels();
    ProgressStore* prog = Progress();
    if (m_mode == Mode::ClassicMode)
    {
        if (!cat)
            m_prefabObjPrefab = nullptr;
        else if (ObjSelected.id == -1)
            m_prefabObjPrefab = cat->GetTemplate(cat->GetObj(prog ? prog->GetLastLevel() : 0));
        else if (ObjSelected.special)
            m_prefabObjPrefab = cat->GetTemplate(cat->GetChallengeObj(ObjSelected.block, ObjSelected.id));
        else
            m_prefabObjPrefab = cat->GetTemplate(cat->GetObj(ObjSelected.id));
    }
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
        const int shownId = obj->m_id + 1;
        SetLevelCaption("Level #" + std::to_string(shownId));
        LevelId key;
        obj->CopyTo(key);
        const int stars = prog ? prog->GetStar(key) : 0;
        Show(m_replayIcon, stars > 0);
        if (m_starBar)
        {
            const LevelSaveData* record = prog ? prog->GetLevelSaveData(key) : nullptr;
            const float best = record ? record->m_percentage : -1.0f;
            if (stars >= 1 && best >= 0)
            {
                ShowStarBar(true);
                m_starBar->SetPercentage(best / 100, true);
            }
            else
                m_starBar->SetPercentage(0, true);
        }
        if (m_holder01)
            m_holder01->StartMov();
        // A restart in place swaps the object after the start step asked for the hint: show it
        // again on the object that is now live.
        if (m_hintActivate)
            OnHintActivate();
    }
    else
    {
        if (made)
        {
            eng::LogError("level template '" + m_prefabObjPrefab->name + "' has no cuttable object");
            eng::Destroy(made);
        }
        SetLevelCaption("Level #" + std::to_string((prog ? prog->GetLastLevel() : 0) + 1));
        if (m_drawLine)
        {
            m_drawLine->Deactivate();
            m_drawLine->Reactive(false);
        }
    }
    if (m_mode == Mode::ClassicMode)
        ObjSelected.Reset();
    m_oldCutNumber = 0;
    m_oldStar = 0;
}

void LevelController::RenewObj()
{
    if (CuttableObject* cur = m_currObj.Get())
        eng::Destroy(cur->gameObject());
    m_currObj = nullptr;
    GetNewObj();
    m_isFinished = m_isResultFinished = false;
    if (m_drawLine)
    {
        m_drawLine->gameObject()->SetActive(true);
        m_drawLine->Reactive(false);
    }
    for (auto* t : {m_obj1PercentageIndicator.Get(), m_obj2PercentageIndicator.Get()})
        if (t)
            t->gameObject()->SetActive(false);
    Show(m_moreObjsText, false);
    if (m_starBar)
        m_starBar->SetPercentage(0, false);
    m_oldCutNumber = 0;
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
    if (!obj || m_isInTransition)
        return;
    if (m_isFinished)
    {
        FinishedStep();
        return;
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
    if (m_tutHandNumber != 0 && hand && hint && hint->m_lineRenderer)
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
    m_isFinished = true;
    StoredCounters::IncreasePlayGame();
    StartCoroutine(OnWin());
    m_hintActivate = false;
    if (m_tutHandNumber != 0)
        if (ProgressStore* p = Progress())
            p->SetTutorialShown(m_tutHandNumber, true);
}

void LevelController::PlacePieceRects()
{
    CuttableObject* obj = m_currObj.Get();
    if (!obj)
        return;
    struct Pair
    {
        CutPiece* piece;
        eng::SpriteRenderer* rect;
    };
    for (Pair p : {Pair{obj->m_obj1.Get(), m_rectRenderer01.Get()}, Pair{obj->m_obj2.Get(), m_rectRenderer02.Get()}})
        if (p.piece && p.rect)
            p.rect->transform()->SetPosition(p.piece->GetCentroidPos());
}

eng::Co LevelController::OnWin()
{
    eng::Ref<CuttableObject> obj = m_currObj;
    while (obj && !obj->m_isCutFinished)
    {
        PlacePieceRects();
        co_await eng::NextFrame();
    }
    co_await eng::Seconds(0.5f);
    ShowStarBar(false);
    if (!obj)
        co_return;
    if (m_mode != Mode::ClassicMode)
    {
        if (m_holder01)
            m_holder01->MoveOut(0);
        co_return;
    }
    const float pct = obj->GetCutPercentage();
    const int stars = GetStar(pct);
    LevelId key;
    obj->CopyTo(key);
    if (ProgressStore* p = Progress())
    {
        p->AddLevel(key, stars, pct);
        if (p->IsLastLevelUnlocked(key))
            if (LevelCatalogue* c = Levels())
                c->NextLevel(key);
        p->SubmitTotals();
    }
    eng::Haptics::Vibrate();
    m_isResultFinished = true;
    if (m_infoLayer)
        m_infoLayer->MoveToBack();
    const bool perfect = obj->IsPerfectCut();
    Show(perfect ? m_perfectPopup : m_godjobPopup, true);
    fw::SoundPlayer::Play(perfect ? "PerfectStart" : "SliceSuccess", 1);
    co_await eng::Seconds(0.5f);
    co_await eng::Seconds(m_starRow ? m_starRow->SetStar(stars) : 0.5f * static_cast<float>(stars));
    if (s_openEndGamePage)
        s_openEndGamePage();
    while (s_endGamePageWaiting && s_endGamePageWaiting())
        co_await eng::NextFrame();
    co_await eng::Seconds(0.25f);
    CheckUnlock();
    if (!s_openEndGamePage)
        Next(); // no end-of-level page yet: carry on to the next level
}

void LevelController::Lose()
{
    m_isFinished = true;
    StartCoroutine(OnLose());
}

eng::Co LevelController::OnLose()
{
    eng::Ref<CuttableObject> obj = m_currObj;
    if (obj && obj->m_obj1 && obj->m_obj2)
        while (obj && !obj->m_isCutFinished)
        {
            PlacePieceRects();
            co_await eng::NextFrame();
        }
    if (m_mode != Mode::ClassicMode)
        co_return;
    co_await eng::Seconds(0.5f);
    ShowStarBar(false);
    fw::SoundPlayer::Play("LevelFail", 1);
    if (m_infoLayer)
        m_infoLayer->MoveToBack();
    Show(m_nopePopup, true);
    m_isResultFinished = true;
    co_await eng::Seconds(0.5f);
    if (m_starRow)
        m_starRow->SetStar(0);
    co_await eng::Seconds(0.15f);
    StoredCounters::IncreasePlayGame();
    co_await eng::Seconds(0.75f);
    Replay();
}

void LevelController::CheckUnlock()
{
    LevelCatalogue* c = Levels();
    ProgressStore* p = Progress();
    if (!c || !p)
        return;
    c->CheckUnlocks();
    const int last = p->GetLastLevel();
    const LevelId key{LevelId::BlockOf(last), last, false};
    if (p->GetLevelSaveData(key) && IsEndOfBlock(last) && p->GetStar(key) >= 1 && c->HaveLevel(last + 1))
        c->UnlockNextBlock();
}

std::pair<Vector3, Vector3> LevelController::LabelPlaces(Vector3 c1, Vector3 s1, Vector3 c2, Vector3 s2)
{
    const float sx = c1.x - c2.x >= 0 ? 1.0f : -1.0f, sy = c1.y - c2.y >= 0 ? 1.0f : -1.0f;
    return {{c1.x + sx * (s1.x * 0.5f - 0.55f), c1.y + sy * (s1.y * 0.5f + 0.4f), c1.z},
            {c2.x - sx * (s2.x * 0.5f - 0.55f), c2.y - sy * (s2.y * 0.5f + 0.4f), c2.z}};
}

void LevelController::PlaceLabels()
{
    CuttableObject* obj = m_currObj.Get();
    CutPiece* p1 = obj ? obj->m_obj1.Get() : nullptr;
    CutPiece* p2 = obj ? obj->m_obj2.Get() : nullptr;
    if (!p1 || !p2 || !p1->m_polygonCollider || !p2->m_polygonCollider)
        return;
    const Vector3 c1 = p1->GetCentroidPos(), c2 = p2->GetCentroidPos();
    if (m_rectRenderer01)
        m_rectRenderer01->transform()->SetPosition(c1);
    if (m_rectRenderer02)
        m_rectRenderer02->transform()->SetPosition(c2);
    const Vector3 s1 = p1->m_polygonCollider->bounds().size(), s2 = p2->m_polygonCollider->bounds().size();
    const auto [l1, l2] = LabelPlaces(c1, s1, c2, s2);
    if (m_obj1PercentageIndicator)
        m_obj1PercentageIndicator->SetPosition(l1);
    if (m_obj2PercentageIndicator)
        m_obj2PercentageIndicator->SetPosition(l2);
    if (!m_isResultFinished)
        return;
    // While the object shrinks away only the frames remain, following the pieces.
    if (m_rectRenderer01)
        m_rectRenderer01->size = {s1.x, s1.y};
    if (m_rectRenderer02)
        m_rectRenderer02->size = {s2.x, s2.y};
    if (m_fillRect01)
        m_fillRect01->SetSize({s1.x + 0.25f, s1.y + 0.25f});
    if (m_fillRect02)
        m_fillRect02->SetSize({s2.x + 0.25f, s2.y + 0.25f});
}

void LevelController::FinishedStep()
{
    PlaceLabels();
    CuttableObject* obj = m_currObj.Get();
    if (m_isResultFinished && obj)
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
}

void LevelController::LateUpdate()
{
    eng::Time::SetTimeScale(std::clamp(eng::Time::timeScale() + eng::Time::fixedDeltaTime() * 0.5f, 0.0f, 1.0f));
}

void LevelController::StartCount()
{
    for (auto* t : {m_obj1PercentageIndicator.Get(), m_obj2PercentageIndicator.Get()})
        if (t)
            t->gameObject()->SetActive(true);
    SetLabel(0, "0%");
    SetLabel(1, "0%");
    CuttableObject* obj = m_currObj.Get();
    CutPiece* pieces[2] = {obj ? obj->m_obj1.Get() : nullptr, obj ? obj->m_obj2.Get() : nullptr};
    eng::SpriteRenderer* rects[2] = {m_rectRenderer01.Get(), m_rectRenderer02.Get()};
    PieceFillRect* fills[2] = {m_fillRect01.Get(), m_fillRect02.Get()};
    eng::Transform* labels[2] = {m_obj1PercentageIndicator.Get(), m_obj2PercentageIndicator.Get()};
    Vector3 sizes[2];
    for (int i = 0; i < 2; ++i)
    {
        if (!pieces[i] || !pieces[i]->m_polygonCollider)
            continue;
        const Vector3 c = pieces[i]->GetCentroidPos();
        sizes[i] = pieces[i]->m_polygonCollider->bounds().size();
        if (labels[i])
            labels[i]->SetPosition(c);
        if (rects[i])
        {
            rects[i]->gameObject()->SetActive(true);
            rects[i]->transform()->SetPosition(c);
            rects[i]->size = {sizes[i].x, sizes[i].y};
        }
        if (fills[i])
        {
            fills[i]->gameObject()->SetActive(true);
            if (!rects[i] || !fills[i]->transform()->IsChildOf(rects[i]->transform()))
                fills[i]->transform()->SetPosition(c);
            fills[i]->SetSize({sizes[i].x + 0.25f, sizes[i].y + 0.25f});
        }
    }
    // The smaller rectangle is drawn above the larger.
    const bool firstLarger =
        eng::Vector2{sizes[0].x, sizes[0].y}.Magnitude() > eng::Vector2{sizes[1].x, sizes[1].y}.Magnitude();
    if (rects[0] && rects[1])
    {
        rects[0]->SetSortingOrder(firstLarger ? 0 : 1);
        rects[1]->SetSortingOrder(firstLarger ? 1 : 0);
    }
}

void LevelController::SetPercentage01(float f)
{
    if (m_fillRect01)
        m_fillRect01->SetSizeFactor(std::clamp(f, 0.0f, 1.0f));
}

void LevelController::SetPercentage02(float f)
{
    if (m_fillRect02)
        m_fillRect02->SetSizeFactor(std::clamp(f, 0.0f, 1.0f));
}

void LevelController::SetPercentage(float fraction)
{
    if (!m_starBar)
        return;
    m_starBar->SetPercentage(fraction, false);
    const StarPopupCue cue = NextStarPopup(fraction, m_oldStar);
    FloatingText* popups[3] = {m_floatingText01.Get(), m_floatingText02.Get(), m_floatingText03.Get()};
    if (cue.level >= 1 && cue.level <= 3 && popups[cue.level - 1] && m_currObj)
        popups[cue.level - 1]->ShowText(m_currObj->transform()->position(), cue.text, eng::Color::Black(), cue.speed,
                                        cue.delay);
}

void LevelController::SetLabel(int which, const std::string& text)
{
    if (which < 0 || which > 2)
        return;
    m_labels[which] = text;
    if (m_setText)
        m_setText(which, text);
}

void LevelController::ResetDrawLine()
{
    if (m_drawLine)
        m_drawLine->Reactive(true);
}

void LevelController::SetOverrideLevel(int blockID, int levelID, bool special)
{
    ObjSelected = {blockID, levelID, special};
    if (!special)
        if (ProgressStore* p = Progress())
            p->SetCurrentLevel(levelID);
}

void LevelController::PlayLevel(const LevelId& o)
{
    SetOverrideLevel(o.block, o.id, o.special);
    if (I)
    {
        I->WakeStep();
        I->StartStep();
    }
}

void LevelController::Replay()
{
    if (!I || !I->m_currObj)
        return;
    I->m_currObj->CopyTo(ObjSelected);
    PlayLevel(ObjSelected);
}

void LevelController::GotoMenu()
{
    m_hintActivate = false;
    if (s_openLevelList)
        s_openLevelList();
}

bool LevelController::IsEndLevel()
{
    if (!I || !I->m_currObj || !Levels())
        return false;
    if (I->m_currObj->m_special)
        return false;
    return Levels()->IsEndLevel(I->m_currObj->m_id);
}

void LevelController::Next()
{
    if (!I || !I->m_currObj)
        return;
    CuttableObject* obj = I->m_currObj.Get();
    ProgressStore* p = Progress();
    LevelCatalogue* c = Levels();
    int next = 0;
    if (obj->m_special)
    {
        obj->CopyTo(ObjSelected);
        const int count = c ? c->GetSpecialLevelInBlock(obj->GetBlockID()) : 0;
        if (count == obj->m_id + 1)
        {
            GotoMenu();
            return;
        }
        next = std::min({obj->m_id + 1, count - 1, p ? p->GetLastSpecialLevel(obj->GetBlockID()) : 0});
    }
    else
    {
        if (c && c->IsEndLevel(obj->m_id))
        {
            JustFinishLastLevel = obj->m_id;
            GotoMenu();
            return;
        }
        next = std::min(obj->m_id + 1, p ? p->GetLastLevel() : 0);
        obj->CopyTo(ObjSelected);
    }
    ObjSelected.id = next;
    PlayLevel(ObjSelected);
}

} // namespace game
