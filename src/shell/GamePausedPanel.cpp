/*
 * Hides the panel by deactivating its object, which is kept.
 */
#include "shell/GamePausedPanel.h"

#include "engine/GameObject.h"

namespace zarn {

void GamePausedPanel::Deactivate() { gameObject().SetActive(false); }

} // namespace zarn
