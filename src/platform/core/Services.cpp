/*
 * Starts with an in-memory store and NullPhysics, so both accessors have a target.
 */
#include "platform/core/Services.h"

namespace eng {

Services::Services() : store_(KeyValueStore::openInMemory(log)), physics_(std::make_unique<NullPhysics>()) {}

Services::~Services() = default;

}  // namespace eng
