/*
 * Stretches a bar between two marker transforms and offers the line through them, pushed out past
 * both, for snapping. SetMarkers stores the pair and hides the bar; from the next frame on,
 * LateUpdate shows it and refits its angle, length and centre to wherever the markers are. Without
 * both markers the bar is hidden and the position and rotation getters return zero.
 */
#include "gameplay/HintLine.h"

#include "gameplay/LineMath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

#include <utility>

namespace game
{

using eng::Vector3;

namespace
{
constexpr Vector3 DOWN{0, -1, 0};
constexpr float PUSH_OUT = 10;       // marker distances the snapping line reaches beyond each marker
constexpr float BAR_OVERHANG = 0.5f; // the bar is this much longer than the markers' distance
} // namespace

void HintLine::Assemble(const Parts& parts) { m_bar = parts.bar; }

const eng::SpriteRenderer* HintLine::bar() const { return m_bar.Get(); }

void HintLine::SetMarkers(eng::Transform* beginPoint, eng::Transform* endPoint)
{
    m_beginPoint = beginPoint;
    m_endPoint = endPoint;
    ShowBar(false);
    // LateUpdate skips the frame stamped here, so a bar hidden above is not shown again before
    // that frame ends.
    m_hiddenInFrame = eng::Time::frameCount();
}

bool HintLine::IsActivated() const
{
    const eng::SpriteRenderer* bar = m_bar.Get();
    if (!bar)
        return false;
    // A bar on this very object is switched by its renderer, since hiding the object would stop
    // the drawing pass that shows it again.
    if (bar->gameObject() == gameObject())
        return bar->enabled();
    return bar->gameObject()->activeSelf();
}

void HintLine::ShowBar(bool on)
{
    eng::SpriteRenderer* bar = m_bar.Get();
    if (!bar)
        return;
    if (bar->gameObject() == gameObject())
        bar->SetEnabled(on);
    else if (bar->gameObject()->activeSelf() != on)
        bar->gameObject()->SetActive(on);
}

Vector3 HintLine::GetBeginPos() const
{
    const eng::Transform *b = m_beginPoint.Get(), *e = m_endPoint.Get();
    if (!b || !e)
        return {};
    // Markers at x 0 and x 2 give x -20 here and x 22 from GetEndPos.
    return b->position() + (b->position() - e->position()) * PUSH_OUT;
}

Vector3 HintLine::GetEndPos() const
{
    const eng::Transform *b = m_beginPoint.Get(), *e = m_endPoint.Get();
    if (!b || !e)
        return {};
    return e->position() + (e->position() - b->position()) * PUSH_OUT;
}

Vector3 HintLine::GetLineRot() const
{
    const eng::Transform *b = m_beginPoint.Get(), *e = m_endPoint.Get();
    if (!b || !e)
        return {};
    Vector3 high = b->position(), low = e->position();
    // Ordering by height makes the angle the same whichever marker was passed as the begin point.
    if (low.y > high.y)
        std::swap(high, low);
    return {0, 0, LineMath::GetAngle(high, low, DOWN)};
}

void HintLine::LateUpdate()
{
    const eng::Transform *bt = m_beginPoint.Get(), *et = m_endPoint.Get();
    eng::SpriteRenderer* bar = m_bar.Get();
    if (!bt || !et)
    {
        ShowBar(false);
        return;
    }
    if (!bar || eng::Time::frameCount() == m_hiddenInFrame)
        return;
    ShowBar(true);
    const Vector3 b = bt->position(), e = et->position();
    eng::Transform* t = bar->transform();
    t->SetEulerAngles({0, 0, LineMath::GetAngle(b, e, DOWN)});
    // The width stays as authored; markers 3 apart give a bar 3.5 long.
    bar->size = {bar->size.x, Vector3::Distance(b, e) + BAR_OVERHANG};
    t->SetPosition((b + e) / 2);
}

} // namespace game
