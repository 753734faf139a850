#pragma once

#include "engine/CavityEffect.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "shell/SettingsPanel.h"

#include <vector>

namespace zarn {

// The graphics presets. Only what the settings panel calls is here yet: the
// chosen preset is stored and marked on the panel; applying the preset's
// derived settings comes with the presets themselves.
class QualityManager : public engine::MonoBehaviour {
public:
    static constexpr int defaultQuality = 0;

    // The cavity effects of the scene's cameras.
    std::vector<engine::Ref<engine::CavityEffect>> cavityEffects;

    struct Statics {
        engine::Ref<QualityManager> instance;
        int currentQualityIndex = defaultQuality;
    };
    static Statics& S() { return engine::World::Require().Statics<Statics>(); }
    static QualityManager* instance() { return S().instance.get(); }
    static int& CurrentQualityIndex() { return S().currentQualityIndex; }

    void Start() override {
        S().instance = this;
        CurrentQualityIndex() = engine::PlayerPrefs::Current().GetInt("quality", defaultQuality);
        RefreshUI(-1);
    }

    static void QualityButtonPressed(int index) {
        auto& prefs = engine::PlayerPrefs::Current();
        prefs.SetInt("qualityTest", 1);
        CurrentQualityIndex() = index;
        prefs.SetInt("quality", index);
        prefs.Save();
        RefreshUI(-1);
    }

    // Shows the border of the chosen preset (the current one for -1) on the
    // settings panel, then refreshes the panel.
    static void RefreshUI(int customIndex) {
        SettingsPanel* panel = SettingsPanel::instance();
        if (!panel) return;
        int chosen = customIndex == -1 ? CurrentQualityIndex() : customIndex;
        auto& borders = panel->qualityButtonBorders;
        for (int i = 0; i < static_cast<int>(borders.size()); ++i)
            if (borders[i]) borders[i]->SetActive(i == chosen);
        panel->UpdateSettingsUI();
    }
};

} // namespace zarn
