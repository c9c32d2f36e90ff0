// Timed sequences: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   eng::Co Blink() { while (true) { Toggle(); co_await eng::Seconds(0.5f); } }
//   StartCoroutine(Blink());
//
// A sequence runs at once until its first wait. Waits: NextFrame(), Seconds(t) in scaled game
// time, SecondsRealtime(t), EndOfFrame(), Until(pred), and co_await of another Co (resumes when
// that one ends). Deactivating or destroying the owner's object ends the sequence.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng
{

class Component;
struct CoTask;

enum class WaitKind
{
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    EndOfFrame,
    Until,
};

class Co
{
  public:
    struct promise_type
    {
        std::coroutine_handle<> continuation;
        CoTask* task = nullptr; // set on the root of a sequence only

        Co get_return_object() { return Co{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    using Handle = std::coroutine_handle<promise_type>;

    Co() = default;
    explicit Co(Handle h) : m_handle(h) {}
    Co(Co&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Co& operator=(Co&& o) noexcept
    {
        if (this != &o)
        {
            if (m_handle)
                m_handle.destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Co()
    {
        if (m_handle)
            m_handle.destroy();
    }

    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a Co runs it as a nested sequence.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept
    {
        m_handle.promise().continuation = parent;
        return m_handle;
    }
    void await_resume() const noexcept {}

  private:
    Handle m_handle;
};

// A handle to a running sequence, for StopCoroutine. Zero means none.
struct CoroutineHandle
{
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

// The awaitable behind every wait; records what the sequence is waiting for.
struct WaitAwaiter
{
    WaitKind kind;
    float seconds = 0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame}; }
inline WaitAwaiter Seconds(float s) { return {WaitKind::Seconds, s}; }
inline WaitAwaiter SecondsRealtime(float s) { return {WaitKind::SecondsRealtime, s}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame}; }
inline WaitAwaiter Until(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred)}; }

// The scheduler of every running sequence. The frame loop calls the Run* steps in frame order.
class CoroutineScheduler
{
  public:
    static CoroutineScheduler& Get();

    CoroutineHandle Start(Component* owner, Co co);
    void Stop(CoroutineHandle h);
    void StopAllOf(const Component* owner);

    // After Update: sequences waiting for the next frame, for seconds, or for a condition.
    void RunFrameWaits();
    // After rendering.
    void RunEndOfFrame();

    size_t RunningCount() const;
    void Clear();
};

} // namespace eng
