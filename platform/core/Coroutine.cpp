/*
 * Runs coroutines as tasks that the frame loop resumes when their wait is over. Start runs a
 * sequence at once; each wait then records its kind, and the suspended frame, in the task named by
 * State().current, which Resume sets around the call. RunPass later checks those waits, resumes
 * the ready tasks and removes finished ones. A frame that is executing cannot be destroyed, so
 * stopping a running task only marks it done.
 */
#include "platform/core/Coroutine.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace eng
{

// One task serves a root sequence and everything nested in it: root is the frame to destroy, leaf
// the one to resume.
struct CoTask
{
    uint64_t id = 0;
    Ref<Component> owner;
    Co::Handle root;
    std::coroutine_handle<> leaf; // the innermost suspended sequence
    WaitKind wait = WaitKind::None;
    float wakeTime = 0;
    std::function<bool()> predicate;
    uint64_t frameStarted = 0;
    bool done = false;
    bool running = false;
};

namespace
{
struct SchedulerState
{
    std::vector<std::unique_ptr<CoTask>> tasks;
    uint64_t nextId = 1;
    CoTask* current = nullptr;
};

SchedulerState& State()
{
    static SchedulerState s;
    return s;
}

void Resume(CoTask& t)
{
    SchedulerState& s = State();
    // Resume can nest, when a running sequence starts another, so the outer task is put back
    // afterwards for its own next wait.
    CoTask* prev = s.current;
    s.current = &t;
    t.running = true;
    t.wait = WaitKind::None;
    auto leaf = t.leaf;
    leaf.resume();
    t.running = false;
    s.current = prev;
}

void DestroyTask(CoTask& t)
{
    if (t.root)
    {
        // Destroying the root frame also destroys the nested Co objects it holds, and with them
        // their frames.
        t.root.destroy();
        t.root = {};
    }
    t.done = true;
}

void Sweep()
{
    auto& v = State().tasks;
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& t) { return t->done && !t->running; }), v.end());
}
} // namespace

std::coroutine_handle<> Co::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept
{
    auto& p = h.promise();
    // A nested sequence hands control straight to its parent within the same Resume; only the
    // root's end marks the task done.
    if (p.continuation)
        return p.continuation;
    if (p.task)
        p.task->done = true;
    return std::noop_coroutine();
}

// The coroutine then goes to its final suspend as after a normal return, so a parent awaiting it
// carries on.
void Co::promise_type::unhandled_exception() { LogError("a timed sequence threw an exception; it is ended"); }

void WaitAwaiter::await_suspend(std::coroutine_handle<> h) noexcept
{
    CoTask* t = State().current;
    if (!t)
        return; // awaited outside the scheduler: the sequence simply stays suspended
    t->leaf = h;
    t->wait = kind;
    t->predicate = predicate;
    // Seconds(0.5f) awaited at time 2.0 wakes in the first pass where the time is at least 2.5.
    if (kind == WaitKind::Seconds)
        t->wakeTime = Time::time() + seconds;
    else if (kind == WaitKind::SecondsRealtime)
        t->wakeTime = Time::unscaledTime() + seconds;
    t->frameStarted = Time::frameCount();
}

CoroutineScheduler& CoroutineScheduler::Get()
{
    static CoroutineScheduler s;
    return s;
}

CoroutineHandle CoroutineScheduler::Start(Component* owner, Co co)
{
    auto h = co.Release();
    if (!h)
        return {};
    SchedulerState& s = State();
    auto task = std::make_unique<CoTask>();
    task->id = s.nextId++;
    task->owner = owner;
    task->root = h;
    task->leaf = h;
    h.promise().task = task.get();
    CoTask& t = *task;
    s.tasks.push_back(std::move(task));
    Resume(t);
    const uint64_t id = t.id;
    // A sequence that never waits is already finished here; its caller still gets a nonzero id,
    // which Stop then ignores.
    if (t.done)
        DestroyTask(t);
    return {id};
}

void CoroutineScheduler::Stop(CoroutineHandle h)
{
    for (auto& t : State().tasks)
        if (t->id == h.id && !t->done)
        {
            if (t->running)
                t->done = true; // stopped from inside itself: ends at its next wait
            else
                DestroyTask(*t);
        }
}

void CoroutineScheduler::StopAllOf(const Component* owner)
{
    for (auto& t : State().tasks)
    {
        Component* o = t->owner.Get();
        // Sequences whose owner no longer exists are ended along the way, whichever owner was
        // asked for.
        if (!t->done && (o == owner || !o))
        {
            if (t->running)
                t->done = true;
            else
                DestroyTask(*t);
        }
    }
}

namespace
{
bool Ready(const CoTask& t, bool endOfFrame)
{
    switch (t.wait)
    {
    case WaitKind::NextFrame:
        // A wait begun in frame 10 is ready from frame 11, so one begun in Update does not end in
        // the pass right after it.
        return !endOfFrame && Time::frameCount() > t.frameStarted;
    case WaitKind::Seconds:
        return !endOfFrame && Time::time() >= t.wakeTime;
    case WaitKind::SecondsRealtime:
        return !endOfFrame && Time::unscaledTime() >= t.wakeTime;
    case WaitKind::Until:
        // The condition is tested once per pass; an empty one counts as met.
        return !endOfFrame && (!t.predicate || t.predicate());
    case WaitKind::EndOfFrame:
        return endOfFrame;
    case WaitKind::None:
        return false;
    }
    return false;
}

void RunPass(bool endOfFrame)
{
    // Only sequences that existed when the pass began; new ones started during it wait a frame.
    // Tasks are never erased during a pass, so the pointers stay valid.
    std::vector<CoTask*> snapshot;
    snapshot.reserve(State().tasks.size());
    for (auto& p : State().tasks)
        snapshot.push_back(p.get());
    for (CoTask* t : snapshot)
    {
        // Checked again here because a sequence resumed earlier in this pass may have stopped this
        // one.
        if (t->done)
            continue;
        if (!t->owner)
        {
            DestroyTask(*t);
            continue;
        }
        if (!Ready(*t, endOfFrame))
            continue;
        Resume(*t);
        if (t->done)
            DestroyTask(*t);
    }
    Sweep();
}
} // namespace

void CoroutineScheduler::RunFrameWaits() { RunPass(false); }
void CoroutineScheduler::RunEndOfFrame() { RunPass(true); }

size_t CoroutineScheduler::RunningCount() const
{
    size_t n = 0;
    for (auto& t : State().tasks)
        n += t->done ? 0 : 1;
    return n;
}

void CoroutineScheduler::Clear()
{
    for (auto& t : State().tasks)
        if (!t->running)
            DestroyTask(*t);
    Sweep();
}

} // namespace eng
