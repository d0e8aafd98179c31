#pragma once
// On "Settings": with the colour-blind-safe palette on, every renderer that
// draws one of the pickups' or coins' usual meshes draws its safe copy
// instead, the ones on the road and those the pools bring out later; the
// bursts the pickups flash into when taken change colour with them.
#include "platform/core/Component.h"
#include "platform/core/Render.h"
#include "platform/core/Scene.h"

#include <functional>
#include <vector>

class PaletteMeshes : public eng::Behaviour<PaletteMeshes>, public eng::SceneObserver {
public:
    PaletteMeshes() = default;
    // A copy watches nothing until it wakes.
    PaletteMeshes(const PaletteMeshes& o)
        : eng::Behaviour<PaletteMeshes>(o), eng::SceneObserver(), swaps(o.swaps), tints(o.tints), on_(o.on_) {}

    // Each usual mesh and how to make its copy in the palette: made the
    // first time the palette comes on, so a game that never uses it never
    // pays for the copies.
    struct Swap {
        eng::MeshPtr usual;
        std::function<eng::MeshPtr()> make;
        eng::MeshPtr safe;
    };
    std::vector<Swap> swaps;
    // A particle colour and its colour in the palette. Told apart by the
    // colour alone: each pickup's burst has one of its own.
    struct Tint {
        eng::Color usual;
        eng::Color safe;
    };
    std::vector<Tint> tints;

    bool on() const { return on_; }
    // Switches every renderer of the scene to the palette's meshes or back.
    void setOn(bool on);

    void awake() override { watch(); }
    void onDestroy() override;
    void componentAdded(eng::Component& c) override;
    void componentRemoved(eng::Component&) override {}

private:
    void watch();
    void apply(eng::Component& c) const;

    bool on_ = false;
    bool watching_ = false;
};
