#include "shell/PaletteMeshes.h"

void PaletteMeshes::watch() {
    if (watching_) return;
    scene().addObserver(this);
    watching_ = true;
}

void PaletteMeshes::apply(eng::MeshRenderer& r) const {
    for (const auto& [usual, safe] : swaps) {
        const eng::MeshPtr& from = on_ ? usual : safe;
        if (r.mesh && r.mesh == from) {
            r.mesh = on_ ? safe : usual;
            return;
        }
    }
}

void PaletteMeshes::setOn(bool on) {
    watch();
    on_ = on;
    for (eng::Component* c : scene().allComponents())
        if (auto* r = dynamic_cast<eng::MeshRenderer*>(c)) apply(*r);
}

void PaletteMeshes::onDestroy() {
    if (watching_) scene().removeObserver(this);
    watching_ = false;
}

void PaletteMeshes::componentAdded(eng::Component& c) {
    // Copies of the pools' templates come with the usual meshes.
    if (!on_) return;
    if (auto* r = dynamic_cast<eng::MeshRenderer*>(&c)) apply(*r);
}
