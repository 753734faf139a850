#pragma once

#include "shell/Popup.h"

namespace zarn {

// A window inside the shop; it shows and closes as every panel does.
class ShopInnerWindow : public Popup {};

} // namespace zarn
