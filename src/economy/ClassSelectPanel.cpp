/*
 * Opens the class selection, turns its character display to the lobby player and keeps the
 * callback for the choice; a null texture leaves the current one in place.
 */
#include "economy/ClassSelectPanel.h"

#include "menus/UIManager.h"

#include <utility>

namespace zarn {

void ClassSelectPanel::Open(std::shared_ptr<engine::Texture2D> withRT,
                            std::function<void(int, const WeaponClass&)> onClassChosen) {
    if (withRT) customizeRenderTexture = std::move(withRT);
    Show();
    if (UIManager* menu = UIManager::TryGetInstance()) rotateCharacter.characterTransform = menu->lobbyPlayer;
    onChosenClass = std::move(onClassChosen);
}

} // namespace zarn
