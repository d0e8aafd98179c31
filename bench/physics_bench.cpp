// Cost of one physics step in a run: the car on its four wheels at top speed,
// two ground tiles, 400 static boxes and 200 trigger volumes from the pools,
// a few of them placed anew each step as the pools do.
#include "platform/physics/BulletPhysics.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using eng::Vec3;

// Sets up the run once and then advances it through step(), which BM_PhysicsStepRun times. The
// engine owns the world and the objects, so the pointers here hold good only while it lives.
class RunScene {
public:
    eng::Engine engine;
    eng::BulletPhysics* world = nullptr;
    eng::Object* car = nullptr;
    eng::Rigidbody* rb = nullptr;
    eng::Object* tiles[2] = {nullptr, nullptr};
    std::vector<eng::Object*> pooled;
    std::vector<eng::PairReport> touching;
    // A fixed seed, so both benchmark variants begin from the same road.
    std::mt19937 rng{7};
    std::size_t cursor = 0;

    RunScene() {
        auto w = std::make_unique<eng::BulletPhysics>();
        world = w.get();
        w->attach(engine.scene());
        engine.services().setPhysics(std::move(w));
        auto& scene = engine.scene();

        // Two tiles of 1000 units end to end: centres at 500 and 1500 cover z from 0 to 2000, and
        // a box one unit high centred at -0.5 puts the surface at y = 0.
        for (int i = 0; i < 2; ++i) {
            auto& tile = scene.create("Ground_" + std::to_string(i));
            tile.setPosition(Vec3(0, -0.5, 500.0 + 1000.0 * i));
            tile.add<eng::BoxCollider>().size = Vec3(40, 1, 1000);
            tiles[i] = &tile;
        }

        // The car has to exist before the pools are filled, because place() measures from its
        // position.
        car = &scene.create("Player");
        car->setPosition(Vec3(0, 0.5, 40));
        car->setLayer(8);
        rb = &car->add<eng::Rigidbody>();
        rb->mass = 1200;
        rb->useCustomCenterOfMass = true;
        rb->centerOfMass = Vec3(0, 0.1, 0);
        auto& shell = scene.create("Shell", car);
        shell.setLocalPosition(Vec3(0, 0.45, 0));
        shell.setLayer(8);
        shell.add<eng::BoxCollider>().size = Vec3(1.8, 0.6, 4.2);
        auto& pickup = scene.create("EventControl", car);  // the car's own trigger volume
        auto& pc = pickup.add<eng::BoxCollider>();
        pc.size = Vec3(3, 2, 5);
        pc.isTrigger = true;
        const Vec3 at[] = {{-0.8, 0, 1.35}, {0.8, 0, 1.35}, {-0.8, 0, -1.35}, {0.8, 0, -1.35}};
        for (const Vec3& p : at) {
            auto& o = scene.create("Wheel", car);
            o.setLocalPosition(p);
            o.setLayer(8);
            auto& wc = o.add<eng::WheelCollider>();
            wc.radius = 0.35;
            wc.suspensionDistance = 0.3;
            // Only the rear wheels drive; the torque stays on, and step() limits the speed.
            if (p.z < 0) wc.motorTorque = 300;
        }

        // Traffic-like boxes beside the car's lane, coins, and clear zones
        // lying in the ground as the pools' do.
        for (int i = 0; i < 400; ++i) {
            auto& o = scene.create("Box");
            o.setLayer(9);
            o.add<eng::BoxCollider>().size = Vec3(2, 1.5, 4);
            place(o, -35.0, 450.0);
            pooled.push_back(&o);
        }
        for (int i = 0; i < 200; ++i) {
            auto& o = scene.create(i % 2 ? "Coin" : "NoGoodZone");
            if (i % 2) {
                auto& s = o.add<eng::SphereCollider>();
                s.radius = 0.5;
                s.isTrigger = true;
            } else {
                auto& b = o.add<eng::BoxCollider>();
                b.size = Vec3(4, 2, 8);
                b.isTrigger = true;
            }
            place(o, -35.0, 450.0);
            pooled.push_back(&o);
        }
        engine.begin();
        rb->setVelocity(Vec3(0, 0, 27));
        // Two seconds of driving (100 steps of 0.02 s) before any timing, with callbacks in both
        // variants.
        for (int i = 0; i < 100; ++i) step(true);
    }

    // Puts an object 3 to 16 units to either side of x = 0 and between from and to ahead of the
    // car: at z = 40 with -35 and 450, it lands between 5 and 490. At y = 0.5 a clear zone 2 units
    // high reaches down to -0.5, into the ground.
    void place(eng::Object& o, double from, double to) {
        std::uniform_real_distribution<double> side(3.0, 16.0), ahead(from, to);
        const double x = (rng() & 1u) ? side(rng) : -side(rng);
        const double y = o.get<eng::SphereCollider>() ? 1.0 : 0.5;
        o.setPosition(Vec3(x, y, car->position().z + ahead(rng)));
    }

    // A tile moves once its far edge is over 50 units behind the car: the first goes from centre
    // 500 to 2500 when the car passes z = 1050, flush with the other tile's end at 2000. Above
    // 27.8 m/s forward (about 100 km/h) the velocity is scaled back to 27, keeping its direction.
    void step(bool callbacks) {
        const double p = car->position().z;
        // The pools: what fell behind goes ahead, and a few more are placed
        // anew (clashes, pick-ups).
        for (auto* o : pooled)
            if (o->position().z < p - 35.0) place(*o, 150.0, 450.0);
        for (int i = 0; i < 3; ++i) {
            place(*pooled[cursor], 150.0, 450.0);
            cursor = (cursor + 1) % pooled.size();
        }
        // The ground tiles leapfrog.
        for (auto* t : tiles)
            if (t->position().z + 500.0 < p - 50.0) t->setPosition(t->position() + Vec3(0, 0, 2000));
        // The car's cap at top speed.
        if (rb->localVelocity().z > 27.8) rb->setVelocity(glm::normalize(rb->velocity()) * 27.0);

        touching.clear();
        world->step(engine.scene(), 0.02, touching);
        if (callbacks) engine.contacts().dispatch(engine.scene(), touching);
    }
};

// The timing takes in all of step(), so placing pool objects counts in both variants; the argument
// decides only whether contacts are dispatched.
void BM_PhysicsStepRun(benchmark::State& state) {
    RunScene run;
    const bool callbacks = state.range(0) != 0;
    std::size_t pairs = 0, moved = 0, steps = 0;
    for (auto _ : state) {
        run.step(callbacks);
        pairs += run.touching.size();
        moved += run.world->stats().moved;
        ++steps;
    }
    // These two are averages over the timed steps; the speed, bp_pairs and manifolds are read
    // once, after the last step.
    state.counters["pairs"] = static_cast<double>(pairs) / static_cast<double>(steps);
    state.counters["moved"] = static_cast<double>(moved) / static_cast<double>(steps);
    state.counters["km_h"] = run.rb->localVelocity().z * 3.6;
    state.counters["bp_pairs"] = static_cast<double>(run.world->stats().pairs);
    state.counters["manifolds"] = static_cast<double>(run.world->stats().manifolds);
    state.SetLabel(callbacks ? "world step + trigger/contact callbacks" : "world step only");
}
BENCHMARK(BM_PhysicsStepRun)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
