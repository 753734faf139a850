#pragma once

#include "engine/Dropdown.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/LayoutGroup.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "shell/DeviceSettings.h"
#include "shell/Popup.h"

#include <functional>
#include <string>
#include <vector>

namespace services::console {
class Console;
}

namespace zarn {

/*
  The device settings panel, and the rules shared around those settings: the
  region table here; the default volume and mouse acceleration and the map
  editor entry in DeviceSettings, which the start-up needs without a panel.
  Rule: a setting lives in the local preference store under its fixed key, not
  on the panel. Every static setter stores its key whether or not a panel
  exists and touches labels only when one does; booleans are stored as 1 or 0
  and count as on only when 1. The panel itself may be missing at any time.
*/
class SettingsPanel : public Popup, public DeviceSettings {
public:
    static constexpr float DEFAULT_RENDER_SCALE_WEB = 0.9f;
    static constexpr float DEFAULT_VIGNETTE = 0.6f;
    static constexpr float DEFAULT_RENDER_DISTANCE = 270;
    static constexpr float DEFAULT_MOUSE_FLICK_FIX = 2;
    // The only code with which "render-wep" may stop rendering the weapon.
    static constexpr const char* kRenderWeaponDebugCode = "quiltar";

    // Value labels.
    engine::Ref<engine::Text> renderDistanceTxt, hudScaleSliderTxt, vignetteTxt, sniperScopeSizeTxt, mouseSenseTxt,
        resolutionValueTxt, fovValueTxt, crosshairValueTxt, volSliderTxt, musicVolSliderTxt, mouseFlickTxt;
    // Build information.
    engine::Ref<engine::Text> uidTxt, appTxt, devTxt, versionTxt, sdkTxt, networkVersionTxt;
    engine::Ref<engine::Slider> hudScaleSlider, vignetteSlider, renderDistanceSlider, resolutionSlider, fovSlider,
        crosshairSlider, volSlider, musicVolSlider, mouseFlickSlider, senseSlider, sniperScaleSlider;
    engine::Ref<engine::Toggle> disableTexturesToggle, devOptionsToggle, mouseAccelerationToggle, muzzleFlashToggle,
        bulletHolesToggle, motionBlurToggle, renderWeaponToggle, ragdollsToggle, uiAnimationsToggle,
        showRankPanelSoonToggle, shadowsToggle, ssccToggle, inGameLeaderboardToggle;
    engine::Ref<engine::Dropdown> regionDropdown;
    engine::Ref<engine::InputField> crosshairLinkIF, sniperScopeLinkIF;
    std::vector<engine::Ref<engine::GameObject>> hideForMobile;
    std::vector<engine::Ref<engine::GameObject>> resolutionMustRefreshAlerts;
    std::vector<engine::Ref<engine::LayoutGroup>> resolutionSliderLayoutGroups;
    // Key bindings and presets.
    engine::Ref<engine::GameObject> waitingForKeyPanel;
    std::vector<engine::Ref<engine::Text>> keyTexts;
    std::vector<engine::Ref<engine::GameObject>> qualityButtonBorders;

    // Per-client statics.
    static SettingsPanel* instance();
    // The render scale of this run; the connection start-up copies the stored one in.
    static float& CurrentRenderScaleWeb();
    // True only when the panel exists and its object is active.
    static bool TryGetInstance(SettingsPanel*& panel);

    // Region table: index 0 is automatic, 1..4 are the regions.
    static std::string RegionIndexToToken(int index);
    static int RegionTokenToIndex(const std::string& token);
    static std::string RegionTokenToReadable(const std::string& token);
    static std::string RegionReadableToToken(const std::string& readable);
    static std::string QualityPresetName(int index);

    // The connection reached the master server in `currentRegionToken`.
    static void OnConnected(const std::string& currentRegionToken);
    // The local player's movement controller reads its settings again.
    static void OnSettingsChanged();
    static void RegisterConsoleCommands(services::console::Console& console);

    // Setters of the console, also bound to the sliders, toggles and link fields.
    static void SetHUDScale(float v);
    static void SetVignette(float v);
    static void SetMasterVolume(float v);
    static void SetRenderDistance(float v);
    static void SetMusicVolume(float v);
    static void SetMouseFlick(float v);
    static void SetSniperScopeScale(float v);
    static void SetCrosshairLink(const std::string& link);
    static void SetSniperScopeLink(const std::string& link);
    static void SetMouseSensitivity(float v);
    static void SetMouseAcceleration(bool on);
    static void SetMuzzleFlash(bool on);
    static void SetBulletHoles(bool on);
    static void SetRagdolls(bool on);
    static void SetInGameLeaderboard(bool on);
    static void SetUIAnimations(bool on);
    static void SetShowProgressRightAfterGame(bool on);
    static void SetMotionBlur(bool on);
    static void SetShadows(bool on);
    static void SetSSCC(bool on);
    // "render-wep": a wrong code keeps the weapon rendered.
    static void SetRenderWeaponCommand(bool on, const std::string& code);

    // Panel handlers.
    void OnFOVChanged(float v);
    void OnCrosshairScaleChanged(float v);
    void OnHUDChanged(float v);
    void SetHUDScale(engine::Slider& slider);
    void OnResolutionSliderChanged(float v);
    void SetRegion(int v);
    void SetQuality(int q);
    void ForceSetQuality(int q);
    void SetDisableTextures(bool on);
    void SetVeryLowGraphicsMode();
    void ResetAll();
    void SetRenderWeapon(bool on);
    void SetDeveloperOptions(bool on);
    void ChangeKeyBinding(int actionIndex);
    void ResetKeybinds();

    // Every control and label from the store.
    void UpdateSettingsUI();

    using Popup::Close;
    using Popup::Show;
    void Show() override;
    void Close(std::function<void()> onfinish) override;

    void Start() override;
    void OnEnable() override;

private:
    engine::Routine IenuSetResolution(float x);
    static void SetSlider(const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::Text>& label,
                   const char* format, float value);
    static void SetLabel(const engine::Ref<engine::Text>& label, const char* format, engine::FormatArg value);
    static void SetToggle(const engine::Ref<engine::Toggle>& toggle, const char* key, int defaultValue);
};

} // namespace zarn
