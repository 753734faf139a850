#pragma once

#include "engine/KeyCode.h"
#include "engine/World.h"

#include <array>
#include <string>

namespace zarn {

/*
  The rebindable keys of the client, one per action (index = action), which
  every input query reads, stored on the device as "Keybinding" + index with
  the engine's key number.
  Rule: the bindings are per client and outlive scenes; they hold the defaults
  until a key manager loads them, and the laptop layout sets two of them with
  no manager in the scene.
*/
class KeyBindings {
public:
    static constexpr int kKeyCount = 13;

    using Keys = std::array<engine::KeyCode, kKeyCount>;
    // Fire, aim, jump, reload, slots 1-3, inspect, crouch, scoreboard, dance, console, slot 4.
    static constexpr Keys defaultKeys{
        engine::KeyCode::Mouse0,    engine::KeyCode::Mouse1, engine::KeyCode::Space,  engine::KeyCode::R,
        engine::KeyCode::Alpha1,    engine::KeyCode::Alpha2, engine::KeyCode::Alpha3, engine::KeyCode::F,
        engine::KeyCode::LeftShift, engine::KeyCode::Tab,    engine::KeyCode::B,      engine::KeyCode::BackQuote,
        engine::KeyCode::Alpha4};

    static Keys& currentKeys() { return engine::World::Require().Statics<Current>().keys; }
    static std::string PrefsKey(int actionIndex) { return "Keybinding" + std::to_string(actionIndex); }

    // Sets and stores a binding; no label shows it.
    static void SetKeyBindingStatic(int actionIndex, engine::KeyCode keyCode);

protected:
    static void StoreKey(int actionIndex, engine::KeyCode keyCode);

private:
    struct Current {
        Keys keys = defaultKeys;
    };
};

} // namespace zarn
