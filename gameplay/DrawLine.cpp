#include "gameplay/DrawLine.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

using eng::Input;
using eng::TouchPhase;

void DrawLine::Awake()
{
    if (!m_line)
        m_line = GetComponent<eng::LineRenderer>();
}

eng::Vector3 DrawLine::ToWorld(eng::Vector2 screen) const
{
    eng::Camera* cam = eng::Camera::main();
    eng::Vector3 w = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : eng::Vector3{screen.x, screen.y, 0};
    w.z = 0;
    return w;
}

void DrawLine::Reactive(bool resetTouch)
{
    m_state = State::Armed;
    m_started = false;
    m_isDrawFinished = false;
    m_fingerId = -1;
    m_ignoreUntilLift = resetTouch && Input::touchCount() > 0;
}

void DrawLine::Deactivate()
{
    m_state = State::Retired;
    m_started = false;
    m_isDrawFinished = false;
    m_fingerId = -1;
}

void DrawLine::UpdateTouch()
{
    if (m_state == State::Retired || m_state == State::Finished)
        return;
    const int n = Input::touchCount();
    if (m_ignoreUntilLift)
    {
        bool anyDown = false;
        for (int i = 0; i < n; ++i)
        {
            const auto ph = Input::GetTouch(i).phase;
            anyDown |= ph != TouchPhase::Ended && ph != TouchPhase::Canceled;
        }
        if (anyDown)
            return;
        m_ignoreUntilLift = false;
    }
    for (int i = 0; i < n; ++i)
    {
        const eng::Touch t = Input::GetTouch(i);
        if (m_state == State::Armed && t.phase == TouchPhase::Began)
        {
            m_fingerId = t.fingerId;
            m_startPoint = m_endPoint = ToWorld(t.position);
            m_state = State::Drawing;
            m_started = true;
            continue;
        }
        if (m_state != State::Drawing || t.fingerId != m_fingerId)
            continue;
        m_endPoint = ToWorld(t.position);
        if (t.phase == TouchPhase::Ended)
        {
            m_state = State::Finished;
            m_isDrawFinished = true;
        }
        else if (t.phase == TouchPhase::Canceled)
            Reactive(false);
    }
}

void DrawLine::LateUpdate()
{
    eng::LineRenderer* lr = m_line.Get();
    if (!lr)
        return;
    const bool visible = m_state == State::Drawing;
    lr->SetEnabled(visible);
    if (!visible)
        return;
    lr->startWidth = lr->endWidth = m_width;
    lr->SetPositionCount(2);
    lr->SetPosition(0, m_startPoint);
    lr->SetPosition(1, m_endPoint);
}
