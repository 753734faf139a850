/*
 * Points a new object's shared anchor at it and nulls that on destruction, emptying its Refs.
 */
#include "engine/Object.h"

#include "engine/World.h"

namespace engine {

Object::Object() : anchor(std::make_shared<ObjectAnchor>()), instanceId(World::Require().NextInstanceId()) {
    anchor->target = this;
}

Object::~Object() { anchor->target = nullptr; }

} // namespace engine
