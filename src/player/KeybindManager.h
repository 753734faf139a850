#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "engine/World.h"

#include <array>
#include <string>
#include <vector>

namespace zarn {

// The rebindable keys, one per action (index = action), stored on the device
// as "Keybinding" + index. Only what the settings screen calls is here yet: the
// labels, the start of a capture and the reset. Key codes are the engine's.
class KeybindManager : public engine::MonoBehaviour {
public:
    static constexpr std::array<int, 13> defaultKeys{323, 324, 32, 114, 49, 50, 51, 102, 304, 9, 98, 96, 52};

    // Handed over by the settings panel.
    engine::Ref<engine::GameObject> waitingForKeyPanel;
    std::vector<engine::Ref<engine::Text>> keyTexts;
    bool waitingForKey = false;
    int waitingForKeyIndex = 0;

    struct Statics {
        engine::Ref<KeybindManager> instance;
        std::vector<int> currentKeys;
    };
    static Statics& S() { return engine::World::Require().Statics<Statics>(); }
    static KeybindManager* instance() { return S().instance.get(); }
    static std::vector<int>& currentKeys() { return S().currentKeys; }

    void Awake() override { LoadBindings(); }

    // Reads every binding from the store (the default when absent) and shows it.
    void LoadBindings() {
        if (!S().instance) S().instance = this;
        auto& keys = currentKeys();
        keys.assign(defaultKeys.size(), 0);
        auto& prefs = engine::PlayerPrefs::Current();
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string key = "Keybinding" + std::to_string(i);
            keys[i] = prefs.HasKey(key) ? prefs.GetInt(key) : defaultKeys[i];
            UpdateKeyText(static_cast<int>(i), keys[i]);
        }
    }

    void ChangeKeyBinding(int actionIndex) {
        waitingForKey = true;
        waitingForKeyIndex = actionIndex;
        if (waitingForKeyPanel) waitingForKeyPanel->SetActive(true);
    }

    void ResetToDefaults() {
        auto& keys = currentKeys();
        keys.assign(defaultKeys.begin(), defaultKeys.end());
        for (size_t i = 0; i < keys.size(); ++i) {
            UpdateKeyText(static_cast<int>(i), keys[i]);
            engine::PlayerPrefs::Current().SetInt("Keybinding" + std::to_string(i), keys[i]);
        }
    }

    void UpdateKeyText(int index, int keyCode) {
        if (index < 0 || index >= static_cast<int>(keyTexts.size()) || !keyTexts[index]) return;
        keyTexts[index]->text = KeyName(keyCode);
    }

    // The engine's name of a key code; the number itself for codes without one.
    static std::string KeyName(int keyCode) {
        if (keyCode >= 48 && keyCode <= 57) return "Alpha" + std::to_string(keyCode - 48);
        if (keyCode >= 97 && keyCode <= 122) return std::string(1, static_cast<char>(keyCode - 32));
        if (keyCode >= 323 && keyCode <= 329) return "Mouse" + std::to_string(keyCode - 323);
        if (keyCode >= 282 && keyCode <= 293) return "F" + std::to_string(keyCode - 281);
        switch (keyCode) {
        case 8: return "Backspace";
        case 9: return "Tab";
        case 13: return "Return";
        case 27: return "Escape";
        case 32: return "Space";
        case 96: return "BackQuote";
        case 273: return "UpArrow";
        case 274: return "DownArrow";
        case 275: return "RightArrow";
        case 276: return "LeftArrow";
        case 303: return "RightShift";
        case 304: return "LeftShift";
        case 305: return "RightControl";
        case 306: return "LeftControl";
        case 307: return "RightAlt";
        case 308: return "LeftAlt";
        default: return std::to_string(keyCode);
        }
    }
};

} // namespace zarn
