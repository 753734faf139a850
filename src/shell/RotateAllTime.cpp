/*
 * Scales each frame's turn by deltaTime, so the spin rate does not depend on the frame rate.
 */
#include "shell/RotateAllTime.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace zarn {

void RotateAllTime::Update() { transform().RotateWorld(axis * speed * engine::Time::Current().deltaTime); }

} // namespace zarn
