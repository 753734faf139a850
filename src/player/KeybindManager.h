#pragma once

#include "engine/GameObject.h"
#include "engine/KeyCode.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "shell/KeyBindings.h"

#include <string>
#include <vector>

namespace zarn {

/*
  The rebindable keys over the key-binding table (KeyBindings), which every
  input query reads: it loads the table from the device, shows each key on the
  settings screen and captures a new one. It also runs the idle kick: 120
  seconds without any input in a match room take the player out.
  Rule: the bindings are per client and outlive scenes; each scene's copy
  reloads them from the store when it wakes.
*/
class KeybindManager : public engine::MonoBehaviour, public KeyBindings {
public:
    static constexpr float kIdleKickSeconds = 120;

    // Handed over by the settings panel.
    engine::Ref<engine::GameObject> waitingForKeyPanel;
    std::vector<engine::Ref<engine::Text>> keyTexts;
    bool waitingForKey = false;
    int waitingForKeyIndex = 0;
    // Game time of the last input.
    float lastInputTime = 0;

    struct Statics {
        engine::Ref<KeybindManager> instance;
    };
    static KeybindManager* instance() { return engine::World::CurrentStatics<Statics>().instance.get(); }

    // A manager of a scene loaded late in the run counts the idle time from its own start.
    void Awake() override {
        lastInputTime = world().time().time;
        LoadBindings();
    }
    // The console opens with whatever binding 11 holds.
    void Start() override { ApplyConsoleKey(); }
    void Update() override;

    // Reads every binding from the store and shows it. An absent binding, or a
    // stored number that is no key, takes the action's default: a damaged store
    // must not leave an action without a key.
    void LoadBindings() {
        Statics& s = engine::World::CurrentStatics<Statics>();
        if (!s.instance) s.instance = this;
        auto& prefs = engine::PlayerPrefs::Current();
        Keys& keys = currentKeys();
        for (int i = 0; i < kKeyCount; ++i) {
            std::string key = PrefsKey(i);
            int stored = prefs.GetInt(key, static_cast<int>(defaultKeys[i]));
            keys[i] = prefs.HasKey(key) && engine::IsKnownKeyCode(stored) ? static_cast<engine::KeyCode>(stored)
                                                                           : defaultKeys[i];
            UpdateKeyText(i, keys[i]);
        }
    }

    void ChangeKeyBinding(int actionIndex) {
        waitingForKey = true;
        waitingForKeyIndex = actionIndex;
        if (waitingForKeyPanel) waitingForKeyPanel->SetActive(true);
    }

    void SetKeyBinding(int actionIndex, engine::KeyCode keyCode);

    void ResetToDefaults() {
        for (int i = 0; i < kKeyCount; ++i) {
            currentKeys()[i] = defaultKeys[i];
            UpdateKeyText(i, defaultKeys[i]);
            StoreKey(i, defaultKeys[i]);
        }
        ApplyConsoleKey();
    }

    void UpdateKeyText(int index, engine::KeyCode keyCode) {
        if (index < 0 || index >= static_cast<int>(keyTexts.size()) || !keyTexts[index]) return;
        keyTexts[index]->text = engine::KeyCodeName(keyCode);
    }

private:
    static void ApplyConsoleKey();
    void TrackIdleTime();
    void KickForIdling();
    void CaptureKey();
};

} // namespace zarn
