/*
 * Init stores the attacker's yaw; with 30 stored and a player yaw of 90, Update turns the marker
 * to 240.
 */
#include "combat/DamageCircle.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"

namespace zarn {

void DamageCircle::Init() {
    if (me && by) cachedByEuler = by->eulerAngles().y;
}

void DamageCircle::Update() {
    if (!me || !by) return;
    transform().SetLocalRotation(engine::Quaternion::Euler({0, 0, me->eulerAngles().y + add - cachedByEuler}));
}

} // namespace zarn
