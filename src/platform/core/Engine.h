#pragma once
// The engine: services, the scene and the frame.
//
// A frame is one call of frame(); the program's loop (windowed or headless,
// and later the browser's callback) calls it once per displayed frame.

#include "platform/core/Scene.h"
#include "platform/core/Services.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {

// Something that runs at a fixed point of every frame outside the scene's
// objects: the renderer, the sound device, the window's event pump, a test
// script. Hooks run in the order they were added.
struct FrameHooks {
    std::function<void()> beforeInput;   // devices queue their events here
    std::function<void()> afterFrame;    // backends draw and play here
};

class Engine {
public:
    // The store defaults to one in memory; the physics world to NullPhysics.
    Engine();
    ~Engine();

    Services& services() { return services_; }
    Scene& scene() { return scene_; }

    // Starts the scene (every awake before any start). Called once, after building.
    void begin();
    // One frame of `realDelta` seconds (see Engine.cpp for its order).
    void frame(double realDelta);

    void addHooks(FrameHooks h) { hooks_.push_back(std::move(h)); }
    void setAudioBackend(std::unique_ptr<AudioBackend> b) { audio_ = std::move(b); }
    AudioBackend& audioBackend() { return *audio_; }
    ContactTracker& contacts() { return contacts_; }

private:
    void physicsStep();

    Services services_;
    Scene scene_;
    ContactTracker contacts_;
    std::unique_ptr<AudioBackend> audio_;
    std::vector<FrameHooks> hooks_;
    std::vector<PairReport> touching_;
    std::unique_ptr<SceneObserver> forgetter_;
};

}  // namespace eng
