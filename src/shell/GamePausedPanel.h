#pragma once

#include "engine/MonoBehaviour.h"

namespace zarn {

// Marks the pause screen of a match; the match shows it and closes it.
class GamePausedPanel : public engine::MonoBehaviour {};

} // namespace zarn
