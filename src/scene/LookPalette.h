#pragma once
// Copies of the generated meshes in the colour-blind-safe palette: the
// shapes stay as they were built, only their vertex colours change.
#include "platform/core/Render.h"

namespace scene::look {

enum class Recolour {
    Coloured,  // every coloured part (greys, whites and near-blacks keep theirs)
    Reds,      // only the red and pink parts
};

// `m` with the parts `which` picks in `to`, each keeping its lightness
// (and its glow, for colours above 1) relative to the others.
eng::MeshPtr recoloured(const eng::MeshPtr& m, const eng::Color& to, Recolour which);

}  // namespace scene::look
