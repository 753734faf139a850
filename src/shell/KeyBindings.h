#pragma once

#include "engine/KeyCode.h"
#include "engine/World.h"

#include <array>
#include <string>

namespace zarn {

/*
  The key-binding table: one key per action, the action's index naming its
  slot. The table is per client and starts at the defaults; a binding is
  stored on the device as "Keybinding" + index with the engine's key number.
  Rule: an index never changes meaning, since stored bindings are read back by
  it. The key bindings component builds on this table; start-up code that runs
  without one (the laptop layout) binds here directly.
*/
class KeyBindings {
public:
    static constexpr int kFire = 0;
    static constexpr int kAim = 1;
    static constexpr int kJump = 2;
    static constexpr int kReload = 3;
    static constexpr int kSlot1 = 4;
    static constexpr int kSlot2 = 5;
    static constexpr int kSlot3 = 6;
    static constexpr int kInspect = 7;
    static constexpr int kCrouch = 8;
    static constexpr int kScoreboard = 9;
    static constexpr int kDance = 10;
    static constexpr int kConsole = 11;
    static constexpr int kSlot4 = 12;
    static constexpr int kKeyCount = 13;

    using Keys = std::array<engine::KeyCode, kKeyCount>;
    static constexpr Keys defaultKeys = [] {
        Keys keys{};
        keys[kFire] = engine::KeyCode::Mouse0;
        keys[kAim] = engine::KeyCode::Mouse1;
        keys[kJump] = engine::KeyCode::Space;
        keys[kReload] = engine::KeyCode::R;
        keys[kSlot1] = engine::KeyCode::Alpha1;
        keys[kSlot2] = engine::KeyCode::Alpha2;
        keys[kSlot3] = engine::KeyCode::Alpha3;
        keys[kInspect] = engine::KeyCode::F;
        keys[kCrouch] = engine::KeyCode::LeftShift;
        keys[kScoreboard] = engine::KeyCode::Tab;
        keys[kDance] = engine::KeyCode::B;
        keys[kConsole] = engine::KeyCode::BackQuote;
        keys[kSlot4] = engine::KeyCode::Alpha4;
        return keys;
    }();

    static Keys& currentKeys() { return engine::World::CurrentStatics<Table>().keys; }
    static std::string PrefsKey(int actionIndex) { return "Keybinding" + std::to_string(actionIndex); }

    // Binds and stores the key without touching any settings screen; an index
    // outside the table binds nothing.
    static void SetKeyBindingStatic(int actionIndex, engine::KeyCode keyCode);

protected:
    static void StoreKey(int actionIndex, engine::KeyCode keyCode);

private:
    struct Table {
        Keys keys = defaultKeys;
    };
};

} // namespace zarn
