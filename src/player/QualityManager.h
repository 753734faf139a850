#pragma once

#include "engine/CavityEffect.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/QualitySettings.h"
#include "engine/World.h"
#include "front/SettingsPanel.h"

#include <vector>

namespace zarn {

/*
  The four graphics presets (Performance, Medium, High, Ultra) and the device
  settings a preset implies. The chosen preset is stored as "quality".
  Rule: choosing a preset by hand rewrites its derived settings; starting a
  scene only applies the level and leaves the derived settings as the player
  left them.
*/
class QualityManager : public engine::MonoBehaviour {
public:
    static constexpr int defaultQuality = 0;
    static constexpr int kCurrentIndex = -1;

    // The cavity effects of the scene's cameras.
    std::vector<engine::Ref<engine::CavityEffect>> cavityEffects;

    struct Statics {
        engine::Ref<QualityManager> instance;
        int currentQualityIndex = defaultQuality;
    };
    static QualityManager* instance() { return engine::World::CurrentStatics<Statics>().instance.get(); }
    static int& CurrentQualityIndex() { return engine::World::CurrentStatics<Statics>().currentQualityIndex; }

    void Start() override {
        engine::World::CurrentStatics<Statics>().instance = this;
        CurrentQualityIndex() = engine::PlayerPrefs::Current().GetInt("quality", defaultQuality);
        SetQuality(false, kCurrentIndex);
        RefreshUI(kCurrentIndex);
    }

    static void QualityButtonPressed(int index) {
        auto& prefs = engine::PlayerPrefs::Current();
        prefs.SetInt("qualityTest", 1);
        CurrentQualityIndex() = index;
        prefs.SetInt("quality", index);
        SetQuality(true, kCurrentIndex);
        prefs.Save();
        RefreshUI(kCurrentIndex);
    }

    static void SetQuality(bool setOtherParams, int customIndex) {
        int index = customIndex == kCurrentIndex ? CurrentQualityIndex() : customIndex;
        engine::QualitySettings::SetQualityLevel(index);
        auto& prefs = engine::PlayerPrefs::Current();
        bool cavity = prefs.GetInt("sscc", 0) == 1;
        if (setOtherParams) {
            const Preset preset = PresetOf(index);
            engine::QualitySettings::SetActiveTier(preset.graphicsTier);
            prefs.SetFloat("renderScaleWeb", preset.renderScaleWeb);
            prefs.SetInt("shadows", preset.shadows);
            prefs.SetInt("sscc", preset.sscc);
            for (const char* key : {"muzzleFlash", "bulletHoles", "ragdolls"}) prefs.SetInt(key, 1);
            cavity = preset.sscc == 1;
        }
        if (QualityManager* manager = instance())
            for (auto& effect : manager->cavityEffects)
                if (effect) effect->SetEnabled(cavity);
        for (auto* effect : engine::World::Require().FindObjectsOfType<engine::CavityEffect>())
            effect->SetEnabled(cavity);
    }

    // Shows the border of the chosen preset (the current one for -1) on the
    // settings panel, then refreshes the panel.
    static void RefreshUI(int customIndex) {
        SettingsPanel* panel = SettingsPanel::instance();
        if (!panel) return;
        int chosen = customIndex == kCurrentIndex ? CurrentQualityIndex() : customIndex;
        auto& borders = panel->qualityButtonBorders;
        for (int i = 0; i < static_cast<int>(borders.size()); ++i)
            if (borders[i]) borders[i]->SetActive(i == chosen);
        panel->UpdateSettingsUI();
    }

private:
    struct Preset {
        int graphicsTier;
        float renderScaleWeb;
        int shadows;
        int sscc;
    };
    static Preset PresetOf(int index) {
        switch (index) {
        case 0:
        case 1: return {0, 0.9f, 0, 0};
        case 2: return {1, 0.83f, 1, 0};
        case 3: return {2, 1.0f, 1, 1};
        default: return {0, 0.9f, 1, 0};
        }
    }
};

} // namespace zarn
