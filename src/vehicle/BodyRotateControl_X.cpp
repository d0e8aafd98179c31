/*
 * Copies the followed wheel mesh's rotation onto this object each frame.
 */
#include "vehicle/BodyRotateControl_X.h"

#include "platform/core/Object.h"

void BodyRotateControl_X::update() {
    if (carWeelMesh) object().setRotation(carWeelMesh->rotation());
}
