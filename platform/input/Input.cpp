#include "platform/input/Input.h"

#include "platform/core/Ambient.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <vector>

namespace eng
{
namespace
{
// Two taps count as one multi-tap when the second begins this soon after the first ended, this
// close to where it ended (pixels).
constexpr float MULTI_TAP_SECONDS = 0.3f;
constexpr float MULTI_TAP_DISTANCE = 40.0f;

struct Event
{
    int fingerId;
    TouchPhase phase;
    Vector2 pos;
};

struct Tracked
{
    Touch touch;
    Vector2 frameStartPos; // where the finger was when the frame began, for deltaPosition
    float lastChange = 0;  // unscaled time of the last reported change
};

struct LastTap
{
    bool valid = false;
    Vector2 pos;
    float endTime = 0;
    int count = 0;
};

struct InputState
{
    std::vector<Event> queue;
    std::vector<Tracked> touches; // in the order the fingers went down
    LastTap lastTap;
    Vector2 lastPointer;
    std::vector<ScrollEvent> scrollQueue, scrolls;
    int backQueued = 0; // back key presses since the last BeginFrame
    bool backThisFrame = false;
};

InputState& S()
{
    static InputState s;
    return s;
}

bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

Tracked* Find(int fingerId)
{
    for (auto& t : S().touches)
        if (t.touch.fingerId == fingerId)
            return &t;
    return nullptr;
}

int NextTapCount(Vector2 pos, float now)
{
    const LastTap& last = S().lastTap;
    if (last.valid && now - last.endTime <= MULTI_TAP_SECONDS && Vector2::Distance(pos, last.pos) <= MULTI_TAP_DISTANCE)
        return last.count + 1;
    return 1;
}

// Applies one event to this frame's list. Returns false when the event has to wait for the next
// frame (a finger reports at most one of Began / Ended per frame, and keeps its down position in
// the frame it began).
bool Apply(const Event& e, float now)
{
    Tracked* t = Find(e.fingerId);
    switch (e.phase)
    {
    case TouchPhase::Began:
        if (t)
        {
            if (IsOver(t->touch.phase))
                return false; // lifted this frame: the new touch starts next frame
            if (t->touch.phase == TouchPhase::Began)
                return false;
            // A second down without an up: treat it as a move of the same finger.
            t->touch.position = e.pos;
            t->touch.deltaPosition = e.pos - t->frameStartPos;
            t->touch.phase = TouchPhase::Moved;
            return true;
        }
        {
            Tracked n;
            n.touch.fingerId = e.fingerId;
            n.touch.position = e.pos;
            n.touch.phase = TouchPhase::Began;
            n.touch.tapCount = NextTapCount(e.pos, now);
            n.frameStartPos = e.pos;
            n.lastChange = now;
            S().touches.push_back(n);
        }
        return true;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        if (!t)
            return true; // a move of a finger that is not down: nothing to report
        if (t->touch.phase == TouchPhase::Began || IsOver(t->touch.phase))
            return false;
        if (e.pos == t->touch.position)
            return true;
        t->touch.position = e.pos;
        t->touch.deltaPosition = e.pos - t->frameStartPos;
        t->touch.phase = TouchPhase::Moved;
        return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (!t)
            return true;
        if (t->touch.phase == TouchPhase::Began || IsOver(t->touch.phase))
            return false;
        t->touch.position = e.pos;
        t->touch.deltaPosition = e.pos - t->frameStartPos;
        t->touch.phase = e.phase;
        return true;
    }
    return true;
}

const Touch* Primary()
{
    auto& touches = S().touches;
    for (auto& t : touches)
        if (t.touch.fingerId == 0)
            return &t.touch;
    return touches.empty() ? nullptr : &touches.front().touch;
}
} // namespace

void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 pos)
{
    S().queue.push_back({fingerId, phase, pos});
    Ambient::NoteActivity();
}

void Input::InjectScroll(Vector2 pos, Vector2 delta)
{
    S().scrollQueue.push_back({pos, delta});
    Ambient::NoteActivity();
}

const std::vector<ScrollEvent>& Input::scrollEvents() { return S().scrolls; }

void Input::BeginFrame()
{
    InputState& s = S();
    s.scrolls = std::move(s.scrollQueue);
    s.scrollQueue.clear();
    s.backThisFrame = s.backQueued > 0;
    s.backQueued = 0;
    const float now = Time::unscaledTime();

    // Touches that ended last frame are gone now; the rest start the frame standing still.
    for (const auto& t : s.touches)
        if (IsOver(t.touch.phase))
        {
            s.lastTap = {true, t.touch.position, t.lastChange, t.touch.tapCount};
        }
    std::erase_if(s.touches, [](const Tracked& t) { return IsOver(t.touch.phase); });
    for (auto& t : s.touches)
    {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {};
        t.frameStartPos = t.touch.position;
    }

    // Apply the queued events in order; once a finger's event must wait, its later events wait
    // with it so each finger's story stays in order.
    std::vector<Event> later;
    std::vector<int> waiting;
    for (const Event& e : s.queue)
    {
        if (std::find(waiting.begin(), waiting.end(), e.fingerId) != waiting.end() || !Apply(e, now))
        {
            later.push_back(e);
            if (std::find(waiting.begin(), waiting.end(), e.fingerId) == waiting.end())
                waiting.push_back(e.fingerId);
        }
    }
    s.queue = std::move(later);

    for (auto& t : s.touches)
    {
        if (t.touch.phase != TouchPhase::Stationary)
        {
            t.touch.deltaTime = t.touch.phase == TouchPhase::Began ? 0.0f : now - t.lastChange;
            t.lastChange = now;
        }
        else
        {
            t.touch.deltaTime = 0;
        }
    }
    if (const Touch* p = Primary())
        s.lastPointer = p->position;
    if (!s.touches.empty())
        Ambient::NoteActivity(); // a finger resting on the screen is a player too
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int i)
{
    if (i < 0 || i >= touchCount())
    {
        Touch none;
        none.fingerId = -1;
        none.phase = TouchPhase::Canceled;
        none.tapCount = 0;
        return none;
    }
    return S().touches[static_cast<size_t>(i)].touch;
}

bool Input::touchSupported() { return true; }

bool Input::GetMouseButtonDown(int button)
{
    const Touch* p = button == 0 ? Primary() : nullptr;
    return p && p->phase == TouchPhase::Began;
}

bool Input::GetMouseButton(int button)
{
    const Touch* p = button == 0 ? Primary() : nullptr;
    return p && !IsOver(p->phase);
}

bool Input::GetMouseButtonUp(int button)
{
    const Touch* p = button == 0 ? Primary() : nullptr;
    return p && IsOver(p->phase);
}

Vector2 Input::mousePosition() { return S().lastPointer; }

void Input::Reset()
{
    InputState& s = S();
    s.queue.clear();
    s.touches.clear();
    s.lastTap = {};
    s.lastPointer = {};
    s.scrollQueue.clear();
    s.scrolls.clear();
    s.backQueued = 0;
    s.backThisFrame = false;
}

void Input::InjectBackKey()
{
    ++S().backQueued;
    Ambient::NoteActivity();
}

bool Input::backKeyPressed() { return S().backThisFrame; }

} // namespace eng
