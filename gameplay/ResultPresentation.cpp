/*
 * Shows the result of a cut and keeps no rules of its own beyond what is visible when. UseLabels
 * and Assemble hand in the references, and the later calls test a reference before using it, so a
 * display with parts left out still runs. A cut goes through StartCount, which places and sizes
 * the frames, then SetFill and SetSmallerShare as the numbers climb, then PlaceLabels and
 * ShowVerdict. Clear, ResetCount and NewObject undo different portions of this before the next
 * object. The label texts are also kept in m_labels, so they can be read back without the label
 * objects.
 */
#include "gameplay/ResultPresentation.h"

#include "framework/SoundPlayer.h"
#include "framework/TextCatalog.h"
#include "gameplay/CutPiece.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/FloatingText.h"
#include "gameplay/FloatingTextPool.h"
#include "gameplay/InfoLayer.h"
#include "gameplay/PieceFillRect.h"
#include "gameplay/ResultStarRow.h"
#include "gameplay/StarBar.h"
#include "gameplay/WowPopup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <utility>

namespace game
{

using eng::Vector3;

namespace
{
const eng::Color kGainColor = eng::Color::Hex(0xFF9F1CFF); // the score's gold
constexpr float kGainLift = 1.3f; // a gain rises from above the object, clear of the "WOW!" badge

void Show(const eng::Ref<eng::GameObject>& g, bool on)
{
    if (g)
        g->SetActive(on);
}
// label() returns a reference, so the answer for an unknown number has to be a string that
// outlives the call.
const std::string kNoLabel;
} // namespace

const std::string& ResultPresentation::label(int which) const
{
    return which >= 0 && which <= 2 ? m_labels[which] : kNoLabel;
}

// Only later calls reach the new setters: texts already held in m_labels are not sent to them
// again.
void ResultPresentation::UseLabels(Labels labels)
{
    m_obj1PercentageIndicator = labels.markers[0];
    m_obj2PercentageIndicator = labels.markers[1];
    m_setText = std::move(labels.setText);
    m_setCaption = std::move(labels.setCaption);
}

// Overwrites each reference taken from Parts, so a second call with a field left null drops the
// part set before.
void ResultPresentation::Assemble(const Parts& parts)
{
    m_infoLayer = parts.infoLayer;
    m_starBar = parts.starBar;
    m_starRow = parts.starRow;
    m_nopePopup = parts.nopePopup;
    m_goodJobPopup = parts.goodJobPopup;
    m_perfectPopup = parts.perfectPopup;
    m_pieceFrame1 = parts.pieceRects[0];
    m_pieceFrame2 = parts.pieceRects[1];
    m_pieceFill1 = parts.pieceFills[0];
    m_pieceFill2 = parts.pieceFills[1];
    m_floatingText1 = parts.starPopups[0];
    m_floatingText2 = parts.starPopups[1];
    m_floatingText3 = parts.starPopups[2];
    m_floatingTexts = parts.floatingTexts;
    m_wowBadge = parts.wowBadge;
}

const eng::Transform* ResultPresentation::labelMarker(int which) const
{
    return which == 0 ? m_obj1PercentageIndicator.Get() : which == 1 ? m_obj2PercentageIndicator.Get() : nullptr;
}

const eng::SpriteRenderer* ResultPresentation::pieceRect(int which) const
{
    return which == 0 ? m_pieceFrame1.Get() : which == 1 ? m_pieceFrame2.Get() : nullptr;
}

const PieceFillRect* ResultPresentation::pieceFill(int which) const
{
    return which == 0 ? m_pieceFill1.Get() : which == 1 ? m_pieceFill2.Get() : nullptr;
}

// Counts from 0, so the popup for one star is number 0; SetSmallerShare works with cue levels from
// 1 and subtracts one.
const FloatingText* ResultPresentation::starPopup(int star) const
{
    switch (star)
    {
    case 0:
        return m_floatingText1.Get();
    case 1:
        return m_floatingText2.Get();
    case 2:
        return m_floatingText3.Get();
    default:
        return nullptr;
    }
}

// The star bar is both emptied (by ResetCount) and hidden here, so it stays away until ShowStarBar
// or ShowRecord brings it back. The star popup memory is not touched; that is NewObject's part.
void ResultPresentation::Clear()
{
    ResetCount();
    ShowStarBar(false);
    if (m_starRow)
        m_starRow->gameObject()->SetActive(false);
    if (m_infoLayer)
        m_infoLayer->MoveToFront(); // a restart in place brings the layer forward again
    Show(m_nopePopup, false);
    Show(m_goodJobPopup, false);
    Show(m_perfectPopup, false);
}

// `best` is in percent while the bar takes a fraction: 48 becomes 0.48. Without a record the bar
// is emptied, but whether it is visible is left as it was.
void ResultPresentation::ShowRecord(int stars, float best)
{
    if (!m_starBar)
        return;
    if (stars >= 1 && best >= 0)
    {
        ShowStarBar(true);
        m_starBar->SetPercentage(best / 100, true);
    }
    else
        m_starBar->SetPercentage(0, true);
}

// Hides the markers without blanking the texts, so label() still returns the old shares until
// StartCount writes zero again.
void ResultPresentation::ResetCount()
{
    // Nothing of the last cut stays on the object that takes its place: not the labels, nor
    // the pieces' rectangles and fill frames.
    HideLabels();
    for (auto* f : {m_pieceFill1.Get(), m_pieceFill2.Get()})
        if (f)
            f->gameObject()->SetActive(false);
    for (auto* r : {m_pieceFrame1.Get(), m_pieceFrame2.Get()})
        if (r)
            r->gameObject()->SetActive(false);
    if (m_starBar)
        m_starBar->SetPercentage(0, false);
}

void ResultPresentation::HideLabels()
{
    for (auto* t : {m_obj1PercentageIndicator.Get(), m_obj2PercentageIndicator.Get()})
        if (t)
            t->gameObject()->SetActive(false);
}

void ResultPresentation::ShowStarBar(bool on)
{
    if (m_starBar)
        m_starBar->gameObject()->SetActive(on);
}

// The setter gets the key and arguments rather than the finished text, so it can translate again.
// The copy for label(2) is translated at the time of this call.
void ResultPresentation::SetCaption(const std::string& key, const std::vector<std::string>& args)
{
    m_labels[2] = key.empty() ? std::string() : fw::Tr(key, args);
    if (m_setCaption)
        m_setCaption(key, args);
}

// Takes the two shares only; number 2 is the caption, which needs a key and goes through
// SetCaption.
void ResultPresentation::SetLabel(int which, const std::string& text)
{
    if (which < 0 || which > 1)
        return;
    m_labels[which] = text;
    if (m_setText)
        m_setText(which, text);
}

// Expects the object to be cut already, as it reads both pieces. The sizes set here last until
// PlaceLabels is called with the verdict shown.
void ResultPresentation::StartCount(const CuttableObject& obj)
{
    for (auto* t : {m_obj1PercentageIndicator.Get(), m_obj2PercentageIndicator.Get()})
        if (t)
            t->gameObject()->SetActive(true);
    SetLabel(0, fw::Tr("PERCENT", {"0"}));
    SetLabel(1, fw::Tr("PERCENT", {"0"}));
    CutPiece* pieces[2] = {obj.piece(0), obj.piece(1)};
    eng::SpriteRenderer* rects[2] = {m_pieceFrame1.Get(), m_pieceFrame2.Get()};
    PieceFillRect* fills[2] = {m_pieceFill1.Get(), m_pieceFill2.Get()};
    eng::Transform* labels[2] = {m_obj1PercentageIndicator.Get(), m_obj2PercentageIndicator.Get()};
    Vector3 sizes[2];
    for (int i = 0; i < 2; ++i)
    {
        // A piece without an outline has no bounds to measure; its label, rectangle and fill frame
        // keep their places, and the other piece is still set up.
        if (!pieces[i] || !pieces[i]->outline())
            continue;
        const Vector3 c = pieces[i]->GetCentroidPos();
        sizes[i] = pieces[i]->outline()->bounds().size();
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
            // A fill frame below its rectangle in the hierarchy has just moved with it; only one
            // that stands elsewhere needs placing itself.
            if (!rects[i] || !fills[i]->transform()->IsChildOf(rects[i]->transform()))
                fills[i]->transform()->SetPosition(c);
            // The fill frame is a little larger than the rectangle: a piece of 2 by 1 gets a frame
            // of 2.25 by 1.25.
            fills[i]->SetSize({sizes[i].x + 0.25f, sizes[i].y + 0.25f});
        }
    }
    // The smaller rectangle is drawn above the larger.
    const bool firstLarger =
        eng::Vector2{sizes[0].x, sizes[0].y}.Magnitude() > eng::Vector2{sizes[1].x, sizes[1].y}.Magnitude();
    if (rects[0] && rects[1])
    {
        // Size is judged by the diagonal: 3 by 1 (about 3.16) counts as larger than 2 by 2 (about
        // 2.83), so it gets order 0 and the other 1. On a tie the first rectangle is drawn above.
        rects[0]->SetSortingOrder(firstLarger ? 0 : 1);
        rects[1]->SetSortingOrder(firstLarger ? 1 : 0);
    }
}

// Any number but 0 means the second piece. The factor is held to 0 .. 1, so a count that
// overshoots cannot grow the frame past its full size.
void ResultPresentation::SetFill(int piece, float fill)
{
    if (PieceFillRect* f = piece == 0 ? m_pieceFill1.Get() : m_pieceFill2.Get())
        f->SetSizeFactor(std::clamp(fill, 0.0f, 1.0f));
}

// Called repeatedly during the count-up with a fraction, not a percentage. m_oldStar carries the
// popup progress between calls, which is why NewObject must set it back to 0 before the next
// count.
void ResultPresentation::SetSmallerShare(float fraction, eng::Transform* object)
{
    if (!m_starBar)
        return;
    m_starBar->SetPercentage(fraction, false);
    const StarPopupCue cue = NextStarPopup(fraction, m_oldStar);
    FloatingText* popups[3] = {m_floatingText1.Get(), m_floatingText2.Get(), m_floatingText3.Get()};
    // The bar has moved by now, so a call without a popup still counts. A level outside 1 .. 3
    // means no new star, and the popup already showing is left alone.
    if (cue.level < 1 || cue.level > 3 || !popups[cue.level - 1] || !object)
        return;
    // One star's popup at a time, holding its place over the object's middle and moving with
    // it, so it stays between the two piece labels (a rising one runs into the upper label):
    // the newer star takes over from the one before.
    FloatingText* popup = popups[cue.level - 1];
    for (FloatingText* other : popups)
        if (other && other != popup)
            other->gameObject()->SetActive(false);
    popup->ShowText(object->position(), cue.text, eng::Color::Black(), 0, cue.delay);
    popup->Follow(object);
}

// Moves only the rectangles; a fill frame comes along when it is a child of its rectangle. The
// labels wait for PlaceLabels.
void ResultPresentation::FollowPieces(const CuttableObject& obj)
{
    struct Pair
    {
        CutPiece* piece;
        eng::SpriteRenderer* rect;
    };
    for (Pair p : {Pair{obj.piece(0), m_pieceFrame1.Get()}, Pair{obj.piece(1), m_pieceFrame2.Get()}})
        if (p.piece && p.rect)
            p.rect->transform()->SetPosition(p.piece->GetCentroidPos());
}

// The signs tell on which side of piece 2 piece 1 lies, and piece 2 uses the opposite ones. With
// centres (0, 2) and (1, -1) and sizes 4 by 2 and 2 by 2, sx is -1 and sy is 1, so the labels land
// at (-1.45, 3.4) and (1.45, -2.4). Equal coordinates count as positive, which still sends the
// labels opposite ways.
std::pair<Vector3, Vector3> ResultPresentation::LabelPlaces(Vector3 c1, Vector3 s1, Vector3 c2, Vector3 s2)
{
    const float sx = c1.x - c2.x >= 0 ? 1.0f : -1.0f, sy = c1.y - c2.y >= 0 ? 1.0f : -1.0f;
    return {{c1.x + sx * (s1.x * 0.5f - 0.55f), c1.y + sy * (s1.y * 0.5f + 0.4f), c1.z},
            {c2.x - sx * (s2.x * 0.5f - 0.55f), c2.y - sy * (s2.y * 0.5f + 0.4f), c2.z}};
}

void ResultPresentation::PlaceLabels(const CuttableObject& obj, bool verdictShown)
{
    CutPiece* p1 = obj.piece(0);
    CutPiece* p2 = obj.piece(1);
    // Each label's side depends on both pieces, so nothing moves when either is missing.
    if (!p1 || !p2 || !p1->outline() || !p2->outline())
        return;
    const Vector3 c1 = p1->GetCentroidPos(), c2 = p2->GetCentroidPos();
    if (m_pieceFrame1)
        m_pieceFrame1->transform()->SetPosition(c1);
    if (m_pieceFrame2)
        m_pieceFrame2->transform()->SetPosition(c2);
    const Vector3 s1 = p1->outline()->bounds().size(), s2 = p2->outline()->bounds().size();
    const auto [l1, l2] = LabelPlaces(c1, s1, c2, s2);
    if (m_obj1PercentageIndicator)
        m_obj1PercentageIndicator->SetPosition(l1);
    if (m_obj2PercentageIndicator)
        m_obj2PercentageIndicator->SetPosition(l2);
    // Until the verdict the frames keep the size StartCount gave them; afterwards they are
    // measured afresh at each call.
    if (!verdictShown)
        return;
    // While the object shrinks away only the frames remain, following the pieces.
    if (m_pieceFrame1)
        m_pieceFrame1->size = {s1.x, s1.y};
    if (m_pieceFrame2)
        m_pieceFrame2->size = {s2.x, s2.y};
    // The same 0.25 margin as in StartCount, so the frame does not jump in size when the verdict
    // comes in.
    if (m_pieceFill1)
        m_pieceFill1->SetSize({s1.x + 0.25f, s1.y + 0.25f});
    if (m_pieceFill2)
        m_pieceFill2->SetSize({s2.x + 0.25f, s2.y + 0.25f});
}

// With no stars `perfect` is ignored. One popup is switched on and none off, so Clear has to run
// between two verdicts or both would show.
void ResultPresentation::ShowVerdict(int stars, bool perfect)
{
    if (stars == 0)
        fw::SoundPlayer::Play("LevelFail", 1);
    if (m_infoLayer)
        m_infoLayer->MoveToBack();
    if (stars == 0)
    {
        Show(m_nopePopup, true);
        return;
    }
    Show(perfect ? m_perfectPopup : m_goodJobPopup, true);
    fw::SoundPlayer::Play(perfect ? "PerfectStart" : "SliceSuccess", 1);
}

void ResultPresentation::ShowWow(Vector3 where)
{
    if (WowPopup* badge = m_wowBadge.Get())
    {
        badge->gameObject()->SetActive(false); // shown again: it pops up afresh
        // Only x and y come from the cut; the badge keeps its own depth.
        badge->transform()->SetPosition({where.x, where.y, badge->transform()->position().z});
        badge->gameObject()->SetActive(true);
        return;
    }
    if (FloatingTextPool* texts = m_floatingTexts.Get())
        texts->ShowText(where, fw::Tr("GAIN_WOW"), kGainColor, 0.25f);
}

// Does nothing without the text pool. A cut at height 1 starts its text at 2.3.
void ResultPresentation::ShowGain(const std::string& text, Vector3 where)
{
    if (FloatingTextPool* texts = m_floatingTexts.Get())
        texts->ShowText(where + Vector3{0, kGainLift, 0}, text, kGainColor, 0.35f);
}

// Without a star row the wait is still half a second a star, the same pace as the row's own, so
// three stars give 1.5 seconds either way.
float ResultPresentation::ShowStars(int stars)
{
    if (!m_starRow)
        return 0.5f * static_cast<float>(stars);
    return m_starRow->SetStar(stars);
}

} // namespace game
