/*
 * Runs coroutines for components across frames. start() takes over the handle, gives it the clock
 * and runs it up to its first wait. await_suspend() notes in the promise what the routine waits
 * for, and tick() resumes those that due() finds ready. Finished or stopped routines are first
 * marked dead and erased at the end of a tick, so indices hold while routines run.
 */
#include "platform/core/Routine.h"

#include "platform/core/Time.h"

#include <algorithm>

namespace eng {

namespace {
// Game time is a sum of frame lengths; the tolerance keeps 30 frames of 1/60 s
// counting as the full half second.
constexpr double kEps = 1e-9;
}  // namespace

void RoutineWait::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = kind;
    // due() compares against this, so no wait ends in the frame it began.
    p.frame = p.time->frameCount();
    if (kind == WaitKind::GameTime) p.until = p.time->time() + seconds;
    if (kind == WaitKind::RealTime) p.until = p.time->realtime() + seconds;
}

Routines::~Routines() {
    for (auto& e : entries_)
        if (!e.dead && e.h) e.h.destroy();
}

std::size_t Routines::count() const {
    std::size_t n = 0;
    for (auto& e : entries_)
        if (!e.dead) ++n;
    return n;
}

void Routines::start(Component& owner, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return;
    // Set before the first resume, because await_suspend() reads the clock through it.
    h.promise().time = &time_;
    entries_.push_back({h, &owner, false});
    resume(entries_.size() - 1);
}

bool Routines::due(const Routine::promise_type& p) const {
    if (time_.frameCount() <= p.frame) return false;
    switch (p.wait) {
        case WaitKind::Frame:
            return true;
        case WaitKind::GameTime:
            return time_.time() + kEps >= p.until;
        case WaitKind::RealTime:
            return time_.realtime() + kEps >= p.until;
        case WaitKind::None:
            return false;
    }
    return false;
}

void Routines::resume(std::size_t index) {
    Routine::Handle h = entries_[index].h;
    // Saved because a running routine may start another, which nests this call.
    const Routine::Handle outer = running_;
    running_ = h;
    h.promise().wait = WaitKind::None;
    h.resume();
    running_ = outer;
    // The vector may have grown while the routine ran; the index still holds.
    Entry& e = entries_[index];
    if (e.dead || h.done()) {
        h.destroy();
        e.dead = true;
        e.h = nullptr;
        compactNeeded_ = true;
    }
}

void Routines::stopOwner(const Component& owner) {
    for (auto& e : entries_) {
        if (e.dead || e.owner != &owner) continue;
        e.dead = true;
        compactNeeded_ = true;
        // A routine that stops itself is destroyed once it has suspended.
        if (e.h != running_) {
            e.h.destroy();
            e.h = nullptr;
        }
    }
}

void Routines::tick() {
    // Routines started during this tick lie past n; start() has already run them up to their first
    // wait.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].dead) continue;
        if (due(entries_[i].h.promise())) resume(i);
    }
    // Erasing while a routine runs would shift the index that its resume() call still uses.
    if (compactNeeded_ && !running_) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                       entries_.end());
        compactNeeded_ = false;
    }
}

}  // namespace eng
