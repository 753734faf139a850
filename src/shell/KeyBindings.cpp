/*
 * Writes a binding to the client's table and to the device's preferences together, so both hold
 * the same key.
 */
#include "shell/KeyBindings.h"

#include "engine/PlayerPrefs.h"

namespace zarn {

void KeyBindings::SetKeyBindingStatic(int actionIndex, engine::KeyCode keyCode) {
    // Indexes 0 to 12 pass; the array access below does no check of its own.
    if (actionIndex < 0 || actionIndex >= kKeyCount) return;
    currentKeys()[actionIndex] = keyCode;
    StoreKey(actionIndex, keyCode);
}

void KeyBindings::StoreKey(int actionIndex, engine::KeyCode keyCode) {
    engine::PlayerPrefs::Current().SetInt(PrefsKey(actionIndex), static_cast<int>(keyCode));
}

} // namespace zarn
