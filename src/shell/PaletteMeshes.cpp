#include "shell/PaletteMeshes.h"

void PaletteMeshes::watch() {
    if (watching_) return;
    scene().addObserver(this);
    watching_ = true;
}

void PaletteMeshes::apply(eng::Component& c) const {
    if (auto* r = dynamic_cast<eng::MeshRenderer*>(&c)) {
        for (const Swap& s : swaps) {
            const eng::MeshPtr& from = on_ ? s.usual : s.safe;
            if (r->mesh && r->mesh == from) {
                r->mesh = on_ ? s.safe : s.usual;
                return;
            }
        }
    } else if (auto* p = dynamic_cast<eng::ParticleSystem*>(&c)) {
        for (const Tint& t : tints)
            if (p->color == (on_ ? t.usual : t.safe)) {
                p->color = on_ ? t.safe : t.usual;
                return;
            }
    }
}

void PaletteMeshes::setOn(bool on) {
    watch();
    // Every renderer already wears this state's meshes (new ones are
    // switched as they come): the start of a game with the palette off
    // looks at nothing.
    if (on == on_) return;
    on_ = on;
    if (on_)
        for (Swap& s : swaps)
            if (!s.safe && s.make) s.safe = s.make();
    for (eng::Component* c : scene().allComponents()) apply(*c);
}

void PaletteMeshes::onDestroy() {
    if (watching_) scene().removeObserver(this);
    watching_ = false;
}

void PaletteMeshes::componentAdded(eng::Component& c) {
    // Copies of the pools' templates come with the usual meshes.
    if (on_) apply(c);
}
