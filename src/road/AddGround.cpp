/*
 * Copies one template into two named tiles, and GroundControl::RestartGame() uses those names to
 * choose each tile's start position.
 */
#include "road/AddGround.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

void AddGround::start() {
    // At least two slots, because indices 0 and 1 are written below.
    p_ground_0.assign(static_cast<std::size_t>(groundCount < 2 ? 2 : groundCount), nullptr);
    if (!ground_0) return;
    p_ground_0[0] = &scene().instantiate(*ground_0, ground_0_PoolPosition);
    p_ground_0[1] = &scene().instantiate(*ground_0, ground_1_PoolPosition);
    p_ground_0[0]->setName("Ground_0");
    p_ground_0[1]->setName("Ground_1");
}
