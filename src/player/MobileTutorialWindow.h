#pragma once

#include "shell/Popup.h"

namespace zarn {

// The panel that explains the touch controls; it shows and closes as every panel does.
class MobileTutorialWindow : public Popup {};

} // namespace zarn
