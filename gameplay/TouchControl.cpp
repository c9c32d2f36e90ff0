/*
 * Turns one or two fingers into a line from m_touchStartPos to m_touchCurrPos in world space. One
 * finger sets the start where it lands and drags the end; with a second one down, the first moves
 * the start and the second the end. OnUpdate tracks the fingers by ID, with -1 for a free slot,
 * and returns true when the last tracked finger lifts or when there is no touch to follow.
 */
#include "gameplay/TouchControl.h"

#include "gameplay/LevelEvents.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

#include <utility>

namespace game
{

using eng::Touch;
using eng::TouchPhase;

void TouchControl::ResetMe()
{
    m_fingerID = -1;
    m_fingerID2 = -1;
    m_touchStartPos = {};
    m_touchCurrPos = {};
}

eng::Vector3 TouchControl::GetWorldPos(eng::Vector3 pos, float dis)
{
    // Without a main camera the screen position is passed through unchanged, at z 0.
    if (eng::Camera* cam = eng::Camera::main())
        return cam->ScreenToWorldPoint({pos.x, pos.y, dis});
    return {pos.x, pos.y, 0};
}

bool TouchControl::InterfaceHasTouch() const
{
    // A press on a control selects it before the game's update runs; a press on empty screen
    // clears the selection.
    if (eng::EventSystem* es = eng::EventSystem::current(); es && es->currentSelectedGameObject())
        return true;
    return m_events && m_events->ModalPageOpen();
}

bool TouchControl::OnUpdate()
{
    m_touches.clear();
    for (int i = 0, n = eng::Input::touchCount(); i < n; ++i)
        m_touches.push_back(eng::Input::GetTouch(i));
    return OnUpdate(m_touches);
}

bool TouchControl::OnUpdate(std::span<const Touch> touches)
{
    // The interface can block a touch only before it is tracked; a drag under way goes on even if
    // it crosses a control.
    if (touches.empty() || (!IsTouched() && InterfaceHasTouch()))
    {
        ResetMe();
        return true;
    }

    bool lifted = false;
    for (const Touch& t : touches)
    {
        const eng::Vector3 w = GetWorldPos({t.position.x, t.position.y, 0}, TOUCH_DEPTH);
        const bool ended = t.phase == TouchPhase::Ended;

        if (m_fingerID != -1 && t.fingerId == m_fingerID)
        {
            (m_fingerID2 != -1 ? m_touchStartPos : m_touchCurrPos) = w;
            if (ended)
            {
                m_fingerID = -1;
                lifted = true;
            }
        }
        else if (m_fingerID == -1 && t.phase == TouchPhase::Began)
        {
            m_fingerID = t.fingerId;
            // Both ends start at the same point, so a new touch has no length until it moves.
            m_touchStartPos = m_touchCurrPos = w;
        }
        // Without this, a finger that has just taken the first slot would still be in its Began
        // phase below and take the second slot too.
        if (m_fingerID != -1 && t.fingerId == m_fingerID)
            continue;

        if (m_fingerID2 != -1 && t.fingerId == m_fingerID2)
        {
            m_touchCurrPos = w;
            if (ended)
            {
                m_fingerID2 = -1;
                // The lifted finger's point becomes the start; the remaining one moves the end.
                if (m_fingerID != -1)
                    std::swap(m_touchStartPos, m_touchCurrPos);
                lifted = true;
            }
        }
        else if (m_fingerID2 == -1 && t.phase == TouchPhase::Began)
        {
            m_fingerID2 = t.fingerId;
            m_touchCurrPos = w;
        }
    }

    // When the first finger lifts, the second takes its slot. Its lifted point stays as the start,
    // and the remaining finger goes on moving the end.
    if (m_fingerID == -1 && m_fingerID2 != -1)
        std::swap(m_fingerID, m_fingerID2);
    // Lifting one of two fingers returns false, because the line is still held.
    return IsTouched() ? false : lifted;
}

} // namespace game
