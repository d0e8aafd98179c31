#pragma once
// A scene with the Bullet world, small builders for boxes, balls and bodies,
// and a listener that writes down every trigger and contact callback.
#include "platform/physics/BulletPhysics.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace phys {

using eng::Vec3;

class Listener : public eng::Behaviour<Listener> {
public:
    std::vector<std::string> events;  // "enter Other", "stay Other", "exit Other", "hit Other", "stay-hit Other", "leave Other"
    eng::Collision lastHit;
    void onTriggerEnter(eng::Collider& o) override { note("enter", o); }
    void onTriggerStay(eng::Collider& o) override { note("stay", o); }
    void onTriggerExit(eng::Collider& o) override { note("exit", o); }
    void onCollisionEnter(const eng::Collision& c) override {
        lastHit = c;
        note("hit", *c.collider);
    }
    void onCollisionStay(const eng::Collision& c) override { note("stay-hit", *c.collider); }
    void onCollisionExit(const eng::Collision& c) override { note("leave", *c.collider); }

    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    bool saw(const std::string& e) const { return count(e) > 0; }

private:
    void note(const char* what, eng::Collider& o) { events.push_back(std::string(what) + " " + o.object().name()); }
};

// A scene of its own with the world attached; tests that compare several
// runs make one each.
class PhysicsScene {
public:
    eng::Engine engine;
    eng::BulletPhysics* world = nullptr;

    PhysicsScene() {
        auto w = std::make_unique<eng::BulletPhysics>();
        world = w.get();
        w->attach(engine.scene());
        engine.services().setPhysics(std::move(w));
    }

    eng::Scene& scene() { return engine.scene(); }

    // An object at `pos`: in the world, or under `parent` relative to it.
    eng::Object& place(const std::string& name, Vec3 pos, eng::Object* parent) {
        auto& o = scene().create(name, parent);
        if (parent)
            o.setLocalPosition(pos);
        else
            o.setPosition(pos);
        return o;
    }
    eng::Object& box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false, eng::Object* parent = nullptr) {
        auto& o = place(name, pos, parent);
        auto& c = o.add<eng::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return o;
    }
    eng::Object& ball(const std::string& name, Vec3 pos, double radius, bool trigger = false,
                      eng::Object* parent = nullptr) {
        auto& o = place(name, pos, parent);
        auto& c = o.add<eng::SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return o;
    }
    eng::Rigidbody& body(eng::Object& o, double mass = 1.0, bool gravity = true) {
        auto& rb = o.add<eng::Rigidbody>();
        rb.mass = mass;
        rb.useGravity = gravity;
        rb.angularDrag = 0.0;
        return rb;
    }
    Listener& listen(eng::Object& o) { return o.add<Listener>(); }
    eng::Object& ground(double y = 0.0, double z = 0.0) {
        return box("Ground", Vec3(0, y - 0.5, z), Vec3(200, 1, 4000));
    }

    void begin() { engine.begin(); }
    // One frame of 0.02 s is exactly one physics step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(0.02);
    }
};

class PhysicsTest : public ::testing::Test, public PhysicsScene {};

}  // namespace phys
