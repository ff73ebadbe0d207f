#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

class Scheduler;
class Component;

/// A timed routine: a C++20 coroutine that a component starts with `Component::startRoutine`.
/// Built suspended; starting it runs its first step at once, inside the starting call, up to its
/// first `co_await seconds(t)` (scaled time) or `co_await nextFrame()`. It belongs to its component
/// and is destroyed with it or with its scene. A step that throws ends the routine; the engine
/// notes the failure on the diagnostic channel.
class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        Component* owner = nullptr;
        std::uint64_t startOrder = 0;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    /// Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// `co_await seconds(t)`: resume after t seconds of scaled time (stands still at time scale 0).
struct SecondsWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

/// `co_await nextFrame()`: resume in the next frame, whatever the time scale.
struct FrameWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

inline SecondsWait seconds(double t) { return SecondsWait{t}; }
inline FrameWait nextFrame() { return FrameWait{}; }
