#pragma once
// Routines: steps that wait and resume between frames on the main thread.
//
//   eng::Routine CoinControl::WaitRender() {
//       co_await eng::waitSeconds(0.5);
//       ...
//   }
//   startRoutine(WaitRender());
//
// A started routine runs at once up to its first wait. Waits resume in the
// routine phase of a later frame (after every object's frame work, before the
// after-frame work), never in the frame they began:
//   waitSeconds(s)      on the first frame whose game time is at least s later
//   waitRealSeconds(s)  the same in real (unscaled) time
//   nextFrame()         on the next frame
// A routine ends when it returns, when its owning component or that
// component's object is destroyed, or on stopRoutines(); an ended routine is
// never resumed. Hiding the owner's object does not stop it.

#include "platform/core/Coro.h"

#include <cstdint>
#include <exception>
#include <vector>

namespace eng {

class Component;
class Time;

enum class WaitKind { None, GameTime, RealTime, Frame };

class Routine {
public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        const Time* time = nullptr;
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        std::uint64_t frame = 0;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// Awaitable used by the wait helpers below.
struct RoutineWait {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline RoutineWait waitSeconds(double s) { return {WaitKind::GameTime, s}; }
inline RoutineWait waitRealSeconds(double s) { return {WaitKind::RealTime, s}; }
inline RoutineWait nextFrame() { return {WaitKind::Frame, 0.0}; }

// The scheduler: owned by the services, resumed once a frame by the engine.
class Routines {
public:
    explicit Routines(const Time& time) : time_(time) {}
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    void start(Component& owner, Routine r);
    void stopOwner(const Component& owner);
    void tick();  // the routine phase of a frame
    std::size_t count() const;

private:
    struct Entry {
        Routine::Handle h;
        const Component* owner;
        bool dead;
    };
    bool due(const Routine::promise_type& p) const;
    void resume(std::size_t index);

    const Time& time_;
    std::vector<Entry> entries_;
    Routine::Handle running_ = nullptr;
    bool compactNeeded_ = false;
};

}  // namespace eng
