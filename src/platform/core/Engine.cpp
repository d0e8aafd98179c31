#include "platform/core/Engine.h"

namespace eng {

namespace {
// Forgets contact pairs of colliders that are destroyed.
class ContactForgetter : public SceneObserver {
public:
    explicit ContactForgetter(ContactTracker& t) : t_(t) {}
    void componentAdded(Component&) override {}
    void componentRemoved(Component& c) override {
        if (auto* col = dynamic_cast<Collider*>(&c)) t_.forget(*col);
    }

private:
    ContactTracker& t_;
};
}  // namespace

Engine::Engine() : scene_(services_), audio_(std::make_unique<SilentAudio>(scene_)) {
    forgetter_ = std::make_unique<ContactForgetter>(contacts_);
    scene_.addObserver(forgetter_.get());
}

Engine::~Engine() { scene_.removeObserver(forgetter_.get()); }

void Engine::begin() { scene_.begin(); }

void Engine::physicsStep() {
    Time& t = services_.time;
    t.setInFixedStep(true);
    scene_.runPendingStarts();
    scene_.fixedUpdate();
    touching_.clear();
    services_.physics().step(scene_, t.fixedDeltaTime(), touching_);
    contacts_.dispatch(scene_, touching_);
    t.countFixedStep();
    t.setInFixedStep(false);
}

// One frame, in this order (the only place it is written down):
//  1. Devices queue their events: the window's keys, touches and gamepad, or
//     a headless script (beforeInput hooks).
//  2. Game time advances by the frame, capped at Time::maxDeltaTime; the
//     queued keys become this frame's key state; pointer presses and releases
//     reach the objects they hit.
//  3. Pending start steps run (objects created or enabled since last frame).
//  4. The physics steps due this frame, at most Time::maxStepsPerFrame, each
//     of exactly Time::fixedDeltaTime (0.02 s): pending starts, every
//     object's physics-step work, the physics world's step, then trigger and
//     contact callbacks (enter, stay, exit). A device too slow to keep up
//     drops the backlog and runs slower than real time instead of spiralling.
//  5. Pending starts, then every object's frame work.
//  6. Routines resume.
//  7. Every object's after-frame work (camera follow and other late work).
//  8. Destroys that are due take effect.
//  9. Backends mirror the scene: sound, then the afterFrame hooks (drawing).
void Engine::frame(double realDelta) {
    for (auto& h : hooks_)
        if (h.beforeInput) h.beforeInput();

    Time& t = services_.time;
    t.beginFrame(realDelta);
    services_.input.beginFrame();
    services_.input.dispatchPointers();

    scene_.runPendingStarts();

    const int steps = t.takeFixedSteps();
    for (int i = 0; i < steps; ++i) physicsStep();

    scene_.runPendingStarts();
    scene_.update();
    services_.routines.tick();
    scene_.lateUpdate();
    scene_.endFrame();

    audio_->sync(scene_, services_.audio, t.frameDeltaTime());
    for (auto& h : hooks_)
        if (h.afterFrame) h.afterFrame();
}

}  // namespace eng
