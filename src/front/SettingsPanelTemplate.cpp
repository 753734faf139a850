/*
 * Builds the object tree of the settings panel in code, section by section, and wires every
 * control to its handler. Each builder creates a control, writes a reference to it into the
 * matching panel field, and then attaches the listener. Settings with a static setter are bound to
 * it directly, while handlers that need the panel itself go through OnPanel. No stored value is
 * read here; the controls get only ranges, captions and initial visibility.
 */
#include "front/SettingsPanelTemplate.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/LayoutGroup.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/World.h"
#include "front/SettingsPanel.h"
#include "player/KeybindManager.h"
#include "shell/UiTemplate.h"

#include <functional>
#include <string>

namespace zarn {

namespace {

using engine::GameObject;
using engine::Ref;

// Wraps a panel handler so that a control outliving its panel does nothing.
template <class F>
auto OnPanel(SettingsPanel& panel, F handler) {
    // The lambda keeps its own Ref and a copy of the handler, since the builder's reference
    // parameter is gone by the time an event fires. The argument pack lets one wrapper serve
    // button clicks, which pass nothing, and sliders, toggles and dropdowns, which pass their new
    // value.
    return [panel = Ref<SettingsPanel>(panel), handler](auto... args) {
        if (panel) handler(*panel, args...);
    };
}

// A row with the slider and its value label.
engine::Slider& SliderRow(GameObject& parent, const std::string& name, float min, float max,
                          Ref<engine::Slider>& slider, Ref<engine::Text>& valueLabel, bool wholeNumbers = false) {
    // The slider sits on the row object itself, so a caller can reach the whole row, value label
    // included, through the returned slider's gameObject().
    GameObject& row = ui::Child(parent, name);
    auto& s = row.AddComponent<engine::Slider>();
    // Callers add their listener only after this function returns, so nothing set here can reach a
    // setter and overwrite a stored value.
    s.minValue = min;
    s.maxValue = max;
    s.wholeNumbers = wholeNumbers;
    slider = s;
    valueLabel = ui::Label(row, "Value");
    return s;
}

// Fills the panel field and returns the same toggle, so the caller can attach its listener in one
// expression.
engine::Toggle& ToggleRow(GameObject& parent, const std::string& name, Ref<engine::Toggle>& toggle) {
    auto& t = ui::Child(parent, name).AddComponent<engine::Toggle>();
    toggle = t;
    return t;
}

void BuildAudio(GameObject& section, SettingsPanel& p) {
    // The static setter needs no OnPanel wrapper: it stores its key with or without a panel.
    SliderRow(section, "Volume", 0, 1, p.volSlider, p.volSliderTxt).onValueChanged.Add(SettingsPanel::SetMasterVolume);
    SliderRow(section, "MusicVolume", 0, 1, p.musicVolSlider, p.musicVolSliderTxt)
        .onValueChanged.Add(SettingsPanel::SetMusicVolume);
}

void BuildControls(GameObject& section, SettingsPanel& p) {
    // The minimum of 0.1 keeps the slider from bringing the sensitivity down to zero.
    SliderRow(section, "Sensitivity", 0.1f, 10, p.senseSlider, p.mouseSenseTxt)
        .onValueChanged.Add(SettingsPanel::SetMouseSensitivity);
    auto& flick = SliderRow(section, "MouseFlick", 0, 10, p.mouseFlickSlider, p.mouseFlickTxt);
    flick.onValueChanged.Add(SettingsPanel::SetMouseFlick);
    auto& accel = ToggleRow(section, "MouseAcceleration", p.mouseAccelerationToggle);
    accel.onValueChanged.Add(SettingsPanel::SetMouseAcceleration);
    // These are the row objects, so hiding them takes the value label away together with the
    // control.
    p.hideForMobile.push_back(&flick.gameObject());
    p.hideForMobile.push_back(&accel.gameObject());

    // Keys mean nothing on a touch screen.
    GameObject& keys = ui::Child(section, "KeyBindings");
    // One entry covers every key row and the reset button, because they are all children of this
    // object.
    p.hideForMobile.push_back(&keys);
    // The loop index is the action index. Row i calls ChangeKeyBinding(i) and its label lands at
    // keyTexts[i], so rows must be added in the order of defaultKeys, with none skipped.
    for (int i = 0; i < static_cast<int>(KeybindManager::defaultKeys.size()); ++i) {
        GameObject& row = ui::Child(keys, "Key" + std::to_string(i));
        row.AddComponent<engine::Button>().onClick.Add(
            OnPanel(p, [i](SettingsPanel& panel) { panel.ChangeKeyBinding(i); }));
        p.keyTexts.push_back(&ui::Label(row, "Text"));
    }
    ui::TextButton(keys, "ResetKeybinds", "Reset", OnPanel(p, [](SettingsPanel& panel) { panel.ResetKeybinds(); }));
    // Attached to the panel's own object rather than to the key list, so its visibility does not
    // depend on that list being shown.
    GameObject& waiting = ui::Child(p.gameObject(), "WaitingForKeyPanel");
    ui::Label(waiting, "Text", "Press a key");
    waiting.SetActive(false);
    p.waitingForKeyPanel = waiting;
}

void BuildGraphics(GameObject& section, SettingsPanel& p) {
    // The section's group goes in first and the resolution row's group second, so the list runs
    // from the outer layout to the inner one.
    p.resolutionSliderLayoutGroups.push_back(&section.AddComponent<engine::LayoutGroup>());
    auto& resolution = SliderRow(section, "Resolution", 0.3f, 1, p.resolutionSlider, p.resolutionValueTxt);
    resolution.onValueChanged.Add(
        OnPanel(p, [](SettingsPanel& panel, float v) { panel.OnResolutionSliderChanged(v); }));
    p.resolutionSliderLayoutGroups.push_back(&resolution.gameObject().AddComponent<engine::LayoutGroup>());
    // The alert is a child of the resolution row and starts hidden; the panel keeps a reference so
    // that it can be shown later.
    GameObject& alert = ui::Child(resolution.gameObject(), "MustRefreshAlert");
    ui::Label(alert, "Text", "Refresh the page to apply");
    alert.SetActive(false);
    p.resolutionMustRefreshAlerts.push_back(&alert);

    // The only slider limited to whole numbers: it moves in steps of one from 60 to 120.
    SliderRow(section, "FieldOfView", 60, 120, p.fovSlider, p.fovValueTxt, true)
        .onValueChanged.Add(OnPanel(p, [](SettingsPanel& panel, float v) { panel.OnFOVChanged(v); }));
    SliderRow(section, "RenderDistance", 50, 1000, p.renderDistanceSlider, p.renderDistanceTxt)
        .onValueChanged.Add(SettingsPanel::SetRenderDistance);

    GameObject& presets = ui::Child(section, "QualityPresets");
    // The preset index ties four things together. For i = 2 the button is named "Quality2", shows
    // QualityPresetName(2), calls SetQuality(2) and has its border at qualityButtonBorders[2].
    for (int i = 0; i < 4; ++i) {
        auto& button = ui::TextButton(presets, "Quality" + std::to_string(i), SettingsPanel::QualityPresetName(i),
                                      OnPanel(p, [i](SettingsPanel& panel) { panel.SetQuality(i); }));
        GameObject& border = ui::Child(button.gameObject(), "Border");
        border.SetActive(false);
        p.qualityButtonBorders.push_back(&border);
    }

    ToggleRow(section, "Shadows", p.shadowsToggle).onValueChanged.Add(SettingsPanel::SetShadows);
    ToggleRow(section, "SSCC", p.ssccToggle).onValueChanged.Add(SettingsPanel::SetSSCC);
    ToggleRow(section, "MotionBlur", p.motionBlurToggle).onValueChanged.Add(SettingsPanel::SetMotionBlur);
    ToggleRow(section, "MuzzleFlash", p.muzzleFlashToggle).onValueChanged.Add(SettingsPanel::SetMuzzleFlash);
    ToggleRow(section, "BulletHoles", p.bulletHolesToggle).onValueChanged.Add(SettingsPanel::SetBulletHoles);
    ToggleRow(section, "Ragdolls", p.ragdollsToggle).onValueChanged.Add(SettingsPanel::SetRagdolls);
    // Goes to the member handler, not to SetRenderWeaponCommand, which also expects a code.
    ToggleRow(section, "RenderWeapon", p.renderWeaponToggle)
        .onValueChanged.Add(OnPanel(p, [](SettingsPanel& panel, bool on) { panel.SetRenderWeapon(on); }));
    ToggleRow(section, "DisableTextures", p.disableTexturesToggle)
        .onValueChanged.Add(OnPanel(p, [](SettingsPanel& panel, bool on) { panel.SetDisableTextures(on); }));
    ui::TextButton(section, "VeryLowGraphics", "Very Low Graphics",
                   OnPanel(p, [](SettingsPanel& panel) { panel.SetVeryLowGraphicsMode(); }));
}

void BuildInterface(GameObject& section, SettingsPanel& p) {
    auto& hud = SliderRow(section, "HUDScale", 0.5f, 1.5f, p.hudScaleSlider, p.hudScaleSliderTxt);
    // The float is ignored and the slider itself is passed, which selects the member overload of
    // SetHUDScale instead of the static one taking a value. The field is already set, because
    // SliderRow fills it before this listener is added.
    hud.onValueChanged.Add(OnPanel(p, [](SettingsPanel& panel, float) { panel.SetHUDScale(*panel.hudScaleSlider); }));
    SliderRow(section, "Crosshair", 0.1f, 3, p.crosshairSlider, p.crosshairValueTxt)
        .onValueChanged.Add(OnPanel(p, [](SettingsPanel& panel, float v) { panel.OnCrosshairScaleChanged(v); }));
    SliderRow(section, "Vignette", 0, 1, p.vignetteSlider, p.vignetteTxt)
        .onValueChanged.Add(SettingsPanel::SetVignette);
    SliderRow(section, "ScopeScale", 0.5f, 2, p.sniperScaleSlider, p.sniperScopeSizeTxt)
        .onValueChanged.Add(SettingsPanel::SetSniperScopeScale);

    GameObject& crosshairLink = ui::Child(section, "CrosshairLink");
    auto& crosshairField = crosshairLink.AddComponent<engine::InputField>();
    crosshairField.textComponent = ui::Label(crosshairLink, "Text");
    // Bound to the end of editing, so a half-typed link is not sent to the setter.
    crosshairField.onEndEdit.Add(SettingsPanel::SetCrosshairLink);
    p.crosshairLinkIF = crosshairField;
    GameObject& scopeLink = ui::Child(section, "ScopeLink");
    auto& scopeField = scopeLink.AddComponent<engine::InputField>();
    scopeField.textComponent = ui::Label(scopeLink, "Text");
    scopeField.onEndEdit.Add(SettingsPanel::SetSniperScopeLink);
    p.sniperScopeLinkIF = scopeField;

    ToggleRow(section, "UIAnimations", p.uiAnimationsToggle).onValueChanged.Add(SettingsPanel::SetUIAnimations);
    ToggleRow(section, "InGameLeaderboard", p.inGameLeaderboardToggle)
        .onValueChanged.Add(SettingsPanel::SetInGameLeaderboard);
    ToggleRow(section, "ShowRankPanelSoon", p.showRankPanelSoonToggle)
        .onValueChanged.Add(SettingsPanel::SetShowProgressRightAfterGame);
    ToggleRow(section, "DeveloperOptions", p.devOptionsToggle)
        .onValueChanged.Add(OnPanel(p, [](SettingsPanel& panel, bool on) { panel.SetDeveloperOptions(on); }));
}

void BuildRegion(GameObject& section, SettingsPanel& p) {
    GameObject& row = ui::Child(section, "Region");
    auto& dropdown = row.AddComponent<engine::Dropdown>();
    dropdown.captionText = ui::Label(row, "Caption");
    // The position in this list is the region index that SetRegion receives: 0 is automatic and 1
    // to 4 follow the region table. Reordering the options, or inserting one, would make a choice
    // select a different region.
    std::vector<std::string> options{"Automatic"};
    for (int i = 1; i <= 4; ++i)
        options.push_back(SettingsPanel::RegionTokenToReadable(SettingsPanel::RegionIndexToToken(i)));
    dropdown.AddOptions(options);
    // Added after the options, so filling the list cannot trigger SetRegion.
    dropdown.onValueChanged.Add(OnPanel(p, [](SettingsPanel& panel, int v) { panel.SetRegion(v); }));
    p.regionDropdown = dropdown;
}

void BuildInfo(GameObject& section, SettingsPanel& p) {
    // The labels get no text here. Some object names differ from their fields: devTxt is "Build",
    // appTxt is "Engine" and sdkTxt is "Portal".
    p.uidTxt = ui::Label(section, "Uid");
    p.versionTxt = ui::Label(section, "Version");
    p.devTxt = ui::Label(section, "Build");
    p.appTxt = ui::Label(section, "Engine");
    p.sdkTxt = ui::Label(section, "Portal");
    p.networkVersionTxt = ui::Label(section, "Network");
}

void Build(GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    auto& group = root.AddComponent<engine::CanvasGroup>();
    // The panel component must exist before the sections are built, because every builder writes
    // into its fields.
    auto& panel = root.AddComponent<SettingsPanel>();
    panel.rectTransform = rect;
    panel.canvasGroup = group;

    BuildAudio(ui::Child(root, "Audio"), panel);
    BuildControls(ui::Child(root, "Controls"), panel);
    BuildGraphics(ui::Child(root, "Graphics"), panel);
    BuildInterface(ui::Child(root, "Interface"), panel);
    BuildRegion(ui::Child(root, "Connection"), panel);
    BuildInfo(ui::Child(root, "Info"), panel);

    GameObject& buttons = ui::Child(root, "Buttons");
    ui::TextButton(buttons, "ResetAll", "Reset All", OnPanel(panel, [](SettingsPanel& p) { p.ResetAll(); }));
    // The Close without arguments comes from Popup. It is reachable here because SettingsPanel has
    // a using declaration for it; otherwise the override taking a callback would hide it.
    ui::TextButton(buttons, "Close", "Close", OnPanel(panel, [](SettingsPanel& p) { p.Close(); }));
}

} // namespace

// Build has internal linkage, so other source files can reach it only through this registration,
// under the name "SettingsPanel".
void RegisterSettingsPanelTemplate(engine::TemplateRegistry& registry) { registry.Register("SettingsPanel", Build); }

} // namespace zarn
