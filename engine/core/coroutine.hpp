#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace lh {

// A timed routine: a C++20 coroutine started by a component with StartCoroutine and resumed
// by the main loop once per frame until it ends. It may wait with
//   co_await WaitForSeconds{t};         game time, stands still at time scale 0
//   co_await WaitForSecondsRealtime{t}; real time
//   co_await NextFrame{};               the next frame
//   co_await WaitUntil{predicate};      checked once per frame
//   co_await OtherRoutine(...);         runs another routine to its end first
// Pass state as parameters, not as lambda captures: a lambda's captures die with the lambda.
class Coroutine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        int64_t frame = 0;
        std::function<bool()> predicate;
        Handle child;   // a routine this one awaits
        Handle parent;  // the routine awaiting this one

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Routines start and end all through play (a gear change, a wait): their frames
        // are kept for the next routine of the same size instead of going back to the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine from another one runs it as a nested step.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

    // Resumes the routine tree once if what it waits for has come; false once it has ended.
    static bool Tick(Handle root);
    // Destroys a routine tree (its innermost children included).
    static void DestroyTree(Handle root);

  private:
    Handle handle_;
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Coroutine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace lh
