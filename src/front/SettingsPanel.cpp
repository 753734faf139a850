/*
 * Stores the player's settings in the device preferences and applies them to the running game,
 * from both the settings panel and console commands. The static setters write the store first,
 * then update the panel's label if a panel exists and reach the affected components by searching
 * the current world. OnSettingsChanged passes the news on to the local player's controller.
 * Changes that are costly or need a reload go through a dialog whose callbacks do the work later,
 * so they hold Refs or plain values. Start must register the panel before filling the widgets from
 * the store, because part of that filling looks the panel up again.
 */
#include "front/SettingsPanel.h"

#include "combat/Shooter.h"
#include "combat/WeaponSway.h"
#include "data/PlayerDataStore.h"
#include "engine/Application.h"
#include "engine/AudioListener.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/PlayerPrefs.h"
#include "engine/PostProcessLayer.h"
#include "engine/PostProcessVolume.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "menus/UIManager.h"
#include "player/CrosshairReticle.h"
#include "player/KeybindManager.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/QualityManager.h"
#include "player/Setup.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/console/Console.h"
#include "services/host/HostPage.h"
#include "services/tween/Tweens.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zarn {

namespace {

// Kept per client world, so each client in the process has its own panel and render scale.
struct PanelStatics {
    engine::Ref<SettingsPanel> instance;
    float currentRenderScaleWeb = SettingsPanel::DEFAULT_RENDER_SCALE_WEB;
};

// The index is the number stored under "region" and the drop-down's position. 0 has no row here:
// it means the automatic choice, which OnConnected describes.
struct Region {
    int index;
    const char* token;
    const char* readable;
};
constexpr std::array<Region, 4> kRegions{{
    {1, "eu", "Europe"},
    {2, "asia", "Asia"},
    {3, "us", "United States"},
    {4, "sa", "South America"},
}};

// The device settings this panel reads and writes. Reset deletes these only: the
// same store also keeps the guest's progress, the editor's map cache, the inbox
// and the keys of other features.
constexpr std::array<const char*, 27> kOwnSettingKeys{
    "volume", "musicvolume", "sense", "mouseFlick", "mouseAcceleration", "fov", "crosshairScale",
    "crosshairLink", "sniperScope", "sniperScopeScale", "hudScale", "vignette", "renderDistance",
    "renderScaleWeb", "region", "developerOptions", "muzzleFlash", "bulletHoles", "motionBlur",
    "renderWeapon", "ragdolls", "uiAnimations", "showProgressRightAfterGame", "shadows", "sscc",
    "inGameLeaderboard", "disableTextures",
};

// Position of "High" in the list of QualityPresetName, counted from 0; presets below it make
// SetShadows ask first.
constexpr int kHighPreset = 2;
const char* const kRefreshNotice = "Please refresh for the changes to take effect!";

engine::PlayerPrefs& Prefs() { return engine::PlayerPrefs::Current(); }
void StoreBool(const char* key, bool on) { Prefs().SetInt(key, on ? 1 : 0); }
// Only a stored 1 reads as on; any other stored number reads as off. The default counts only while
// the key is missing.
bool StoredBool(const char* key, int defaultValue) { return Prefs().GetInt(key, defaultValue) == 1; }

// A dialog needs the overlay; without one nothing can be confirmed, so nothing happens.
void Ask(const std::string& title, const std::string& message, std::function<void()> onPositive,
         std::function<void()> onNegative = {}) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->Dialog(title, message, std::move(onPositive), std::move(onNegative));
}

// Without an overlay the message is dropped, but the caller's change of the setting goes ahead.
void Notify(const std::string& message, bool isError) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(message, isError);
}

// The loading transition, or straight on when the scene has no overlay.
void WithLoadingTransition(const std::string& task, std::function<void()> then) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->SetLoadingTransition(task, true, std::move(then), 0.2f);
    else
        then();
}

void SendRenderScaleToPage(float x) {
    // The page gets the number as text with two decimals, so 0.4 is sent as "0.40".
    services::host::HostPage::Current().Call("prefsSetFloat",
                                             {std::string("renderScaleWeb"), engine::Format("{0:F2}", {x})});
}

// Other players' objects carry the same component types, so isMine limits the change to the local
// player's. T must have that member, and components on inactive objects are not visited.
template <class T, class F>
void ForEachLocal(F&& apply) {
    for (T* c : engine::World::Require().FindObjectsOfType<T>())
        if (c->isMine) apply(*c);
}

// Reaches only the lights that are active at the time of the call.
void ApplyShadowsToLights(bool on) {
    for (engine::Light* light : engine::World::Require().FindObjectsOfType<engine::Light>())
        light->shadows = on ? engine::LightShadows::Hard : engine::LightShadows::None;
}

// Stores a bool setting and lets the local player pick it up.
void StoreAndRefresh(const char* key, bool on) {
    // Stored before the player is told, so a handler that reads the store finds the new value.
    StoreBool(key, on);
    if (SettingsPanel::instance()) SettingsPanel::OnSettingsChanged();
}

} // namespace

// Null until a panel's Start has run in this world, and callers must test for it.
SettingsPanel* SettingsPanel::instance() { return engine::World::CurrentStatics<PanelStatics>().instance.get(); }
float& SettingsPanel::CurrentRenderScaleWeb() {
    return engine::World::CurrentStatics<PanelStatics>().currentRenderScaleWeb;
}

// The pointer is written even when the result is false: it may then be null or a panel that exists
// but is hidden. Only a true result means that the panel is on screen in an active hierarchy.
bool SettingsPanel::TryGetInstance(SettingsPanel*& panel) {
    panel = instance();
    return panel && panel->gameObject().activeInHierarchy();
}

std::string SettingsPanel::RegionIndexToToken(int index) {
    for (const Region& r : kRegions)
        if (r.index == index) return r.token;
    // Any index outside 1 to 4 ends here.
    return "us";
}

int SettingsPanel::RegionTokenToIndex(const std::string& token) {
    for (const Region& r : kRegions)
        if (token == r.token) return r.index;
    // 3 is the index of "us", so an unknown token falls back to the same region as an unknown
    // index.
    return 3;
}

// The comparison is exact and case-sensitive: "eu" gives "Europe", while "EU" or an empty token
// gives the connecting text.
std::string SettingsPanel::RegionTokenToReadable(const std::string& token) {
    for (const Region& r : kRegions)
        if (token == r.token) return r.readable;
    return "Connecting...";
}

std::string SettingsPanel::RegionReadableToToken(const std::string& readable) {
    for (const Region& r : kRegions)
        if (readable == r.readable) return r.token;
    // Unlike the other lookups this one has no default region, so the caller can tell that the
    // name was unknown.
    return "";
}

std::string SettingsPanel::QualityPresetName(int index) {
    static constexpr std::array<const char*, 4> names{"Performance", "Medium", "High", "Ultra"};
    // Valid indexes are 0 to 3; both -1 and 4 give "Error" instead of reading outside the array.
    if (index < 0 || index >= static_cast<int>(names.size())) return "Error";
    return names[index];
}

// Shows which region the automatic choice led to. With "region" missing or 0, the token "eu" gives
// the caption "Automatic (Europe)"; with a region picked by the player the caption is left alone.
void SettingsPanel::OnConnected(const std::string& currentRegionToken) {
    if (Prefs().GetInt("region", 0) != 0) return;
    SettingsPanel* panel = instance();
    if (!panel || !panel->regionDropdown || !panel->regionDropdown->captionText) return;
    std::string readable = RegionTokenToReadable(currentRegionToken);
    std::string caption = "Automatic " + (TextHelpers::IsBlank(readable) ? std::string() : "(" + readable + ")");
    engine::Ref<engine::Text> label = panel->regionDropdown->captionText;
    label->text = caption;
    // The drop-down may show its own choice once more in the meantime.
    services::tween::Tweens::DelayedCall(0.2f, [label, caption] {
        // The label may have been destroyed with its scene during the 0.2 s wait.
        if (label) label->text = caption;
    }).SetTarget(*label);
}

// Without a local player, or when it has no controller, nothing is told and the stored values are
// all that remains of the change.
void SettingsPanel::OnSettingsChanged() {
    engine::GameObject* player = nullptr;
    if (!NetworkManager::TryGetMyPlayer(player)) return;
    if (auto* controller = player->GetComponent<PlayerController>()) controller->OnSettingsChanged();
}

// Labels are optional, so callers pass them without testing whether the scene has one assigned.
void SettingsPanel::SetLabel(const engine::Ref<engine::Text>& label, const char* format, engine::FormatArg value) {
    if (label) label->text = engine::Format(format, {std::move(value)});
}

// The value is set without raising the slider's listeners; otherwise merely showing a stored
// setting would run its change handler, which for the resolution slider writes the store and calls
// the page.
void SettingsPanel::SetSlider(const engine::Ref<engine::Slider>& slider, const engine::Ref<engine::Text>& label,
                              const char* format, float value) {
    if (slider) slider->SetValueWithoutNotify(value);
    SetLabel(label, format, value);
}

// A missing key shows the default: with defaultValue 1 the toggle reads on until a 0 is stored.
// Listeners are not raised, as in SetSlider.
void SettingsPanel::SetToggle(const engine::Ref<engine::Toggle>& toggle, const char* key, int defaultValue) {
    if (toggle) toggle->SetIsOnWithoutNotify(StoredBool(key, defaultValue));
}

// ---- Console setters ----

void SettingsPanel::SetHUDScale(float v) {
    // The Setup call below is given no value, so the store has to hold the new one first.
    Prefs().SetFloat("hudScale", v);
    if (SettingsPanel* panel = instance()) SetLabel(panel->hudScaleSliderTxt, "{0:F2}", v);
    ForEachLocal<Setup>([](Setup& s) { s.SetHUDScale(); });
}

// Only the store and the label change here; no component is told.
void SettingsPanel::SetVignette(float v) {
    Prefs().SetFloat("vignette", v);
    if (SettingsPanel* panel = instance()) SetLabel(panel->vignetteTxt, "{0:F2}", v);
}

void SettingsPanel::SetMasterVolume(float v) {
    Prefs().SetFloat("volume", v);
    // The audible volume changes at once, with or without a panel. The player controller is told
    // only when a panel has been registered.
    engine::AudioListener::SetVolume(v);
    if (SettingsPanel* panel = instance()) {
        SetLabel(panel->volSliderTxt, "{0:F2}", v);
        OnSettingsChanged();
    }
}

void SettingsPanel::SetRenderDistance(float v) {
    Prefs().SetFloat("renderDistance", v);
    if (SettingsPanel* panel = instance()) SetLabel(panel->renderDistanceTxt, "{0:F1}", v);
    ForEachLocal<Shooter>([v](Shooter& s) { s.SetRenderDistance(v); });
}

void SettingsPanel::SetMusicVolume(float v) {
    Prefs().SetFloat("musicvolume", v);
    // The music source sits on the menu's own object. Where there is no menu the value is just
    // stored.
    if (UIManager* menu = UIManager::TryGetInstance())
        if (auto* music = menu->GetComponent<engine::AudioSource>()) music->volume = v;
    if (SettingsPanel* panel = instance()) {
        SetLabel(panel->musicVolSliderTxt, "{0:F2}", v);
        OnSettingsChanged();
    }
}

void SettingsPanel::SetMouseFlick(float v) {
    Prefs().SetFloat("mouseFlick", v);
    // Written to the live input value as well as the store, so it counts without the preference
    // being read again.
    PlayerInput::mouseFlick() = v;
    if (SettingsPanel* panel = instance()) SetLabel(panel->mouseFlickTxt, "{0:F2}", v);
}

void SettingsPanel::SetSniperScopeScale(float v) {
    Prefs().SetFloat("sniperScopeScale", v);
    if (SettingsPanel* panel = instance()) SetLabel(panel->sniperScopeSizeTxt, "{0:F2}", v);
    // Hands the value over directly, so the local Setups need not read the store for it.
    ForEachLocal<Setup>([v](Setup& s) { s.OnSniperScale(v); });
}

void SettingsPanel::SetCrosshairLink(const std::string& link) {
    Prefs().SetString("crosshairLink", link);
    // Takes the first active crosshair only; without one the link is just stored.
    if (auto* crosshair = engine::World::Require().FindObjectOfType<CrosshairReticle>())
        crosshair->OnCrosshairLink(link);
}

void SettingsPanel::SetSniperScopeLink(const std::string& link) {
    Prefs().SetString("sniperScope", link);
    // Capturing the link by reference is fine here because ForEachLocal calls the lambda before it
    // returns.
    ForEachLocal<Setup>([&link](Setup& s) { s.SniperScope(link); });
}

void SettingsPanel::SetMouseSensitivity(float v) {
    Prefs().SetFloat("sense", v);
    if (SettingsPanel* panel = instance()) {
        SetLabel(panel->mouseSenseTxt, "{0:F2}", v);
        OnSettingsChanged();
    }
}

// Only stored, unlike the setters after it, which also tell the local player.
void SettingsPanel::SetMouseAcceleration(bool on) { StoreBool("mouseAcceleration", on); }
void SettingsPanel::SetMuzzleFlash(bool on) { StoreAndRefresh("muzzleFlash", on); }
void SettingsPanel::SetBulletHoles(bool on) { StoreAndRefresh("bulletHoles", on); }
void SettingsPanel::SetRagdolls(bool on) { StoreAndRefresh("ragdolls", on); }
void SettingsPanel::SetInGameLeaderboard(bool on) { StoreAndRefresh("inGameLeaderboard", on); }
void SettingsPanel::SetUIAnimations(bool on) { StoreAndRefresh("uiAnimations", on); }
void SettingsPanel::SetShowProgressRightAfterGame(bool on) { StoreAndRefresh("showProgressRightAfterGame", on); }

void SettingsPanel::SetMotionBlur(bool on) {
    StoreBool("motionBlur", on);
    // Changes the volumes that are active now; one that becomes active later is not reached by
    // this call.
    for (auto* volume : engine::World::Require().FindObjectsOfType<engine::PostProcessVolume>())
        volume->motionBlur = on;
}

// Turning shadows off goes straight to storing and applying. Turning them on is checked against
// the platform first and then against the quality preset: Medium (1) brings up the question, High
// (2) and Ultra (3) don't.
void SettingsPanel::SetShadows(bool on) {
    SettingsPanel* panel = instance();
    engine::Ref<engine::Toggle> toggle = panel ? panel->shadowsToggle : nullptr;
    // Refused before any preset question, or a yes would switch them on after all.
    if (on && PlatformDetector::isMobileWeb()) {
        // The call carries on as a request for off, so an "on" stored earlier is overwritten too.
        on = false;
        Notify("Can't enable Shadows on mobile web!", true);
        if (toggle) toggle->interactable = false;
    }
    if (on && QualityManager::CurrentQualityIndex() < kHighPreset) {
        Ask(
            "Change Quality Preset",
            "Shadows require a quality preset of `High` or higher.\nSwitch to `High` and enable shadows?",
            [toggle] {
                // The preset is raised first, since shadows need it. The toggle is then set
                // without raising its listeners, so it does not lead back into SetShadows.
                QualityManager::QualityButtonPressed(kHighPreset);
                if (toggle) toggle->SetIsOnWithoutNotify(true);
                StoreBool("shadows", true);
                ApplyShadowsToLights(true);
                OnSettingsChanged();
            },
            [toggle] {
                // Applied here, not left to the toggle's listener: the toggle may
                // already read off, and then turning it off raises nothing.
                if (toggle) toggle->SetIsOnWithoutNotify(false);
                // With off, this call skips the platform check and the question, so it can't bring
                // the dialog up again.
                SetShadows(false);
            });
    }
    StoreBool("shadows", on);
    ApplyShadowsToLights(on);
    if (instance()) OnSettingsChanged();
}

void SettingsPanel::SetSSCC(bool on) {
    StoreBool("sscc", on);
    // The manager's own list can hold effects on inactive objects, which the search below passes
    // over. An effect found both ways is simply set twice to the same value.
    if (QualityManager* quality = QualityManager::instance())
        for (auto& effect : quality->cavityEffects)
            if (effect) effect->SetEnabled(on);
    for (auto* effect : engine::World::Require().FindObjectsOfType<engine::CavityEffect>()) effect->SetEnabled(on);
    if (instance()) OnSettingsChanged();
}

void SettingsPanel::SetRenderWeaponCommand(bool on, const std::string& code) {
    // Hiding the weapon is a debugging aid: a release client takes the code only
    // once the player has switched developer options on.
    bool codeAccepted = engine::Application::Current().isDebugBuild || StoredBool("developerOptions", 0);
    if (!codeAccepted || code != kRenderWeaponDebugCode) {
        engine::Debug::LogError("invalid p value");
        // A refused code does not leave things as they were: the request becomes "on", so the
        // weapon is shown again.
        on = true;
    }
    SettingsPanel* panel = nullptr;
    // SetRenderWeapon belongs to a panel, so a hidden or absent one means that nothing is stored
    // or switched, only logged.
    if (TryGetInstance(panel))
        panel->SetRenderWeapon(on);
    else
        engine::Debug::LogError("settingspanel is not active");
}

// The handlers capture nothing and call static methods, which look up the panel at the time of the
// command. They therefore keep working when a scene change replaces or removes the panel.
void SettingsPanel::RegisterConsoleCommands(services::console::Console& console) {
    // The lambda also picks the overload that takes a number; another SetHUDScale takes a slider.
    console.AddCommand("hud-scale", "Sets the HUD scale", [](float v) { SetHUDScale(v); });
    console.AddCommand("vignette", "Sets the damage vignette strength", [](float v) { SetVignette(v); });
    console.AddCommand("master-volume", "Sets the master volume", [](float v) { SetMasterVolume(v); });
    console.AddCommand("render-distance", "Sets the render distance", [](float v) { SetRenderDistance(v); });
    console.AddCommand("music-volume", "Sets the menu music volume", [](float v) { SetMusicVolume(v); });
    console.AddCommand("mouse-flick", "Sets the mouse flick fix", [](float v) { SetMouseFlick(v); });
    console.AddCommand("scope-scale", "Sets the sniper scope size", [](float v) { SetSniperScopeScale(v); });
    console.AddCommand("crosshair-link", "Sets the custom crosshair picture address",
                       [](const std::string& link) { SetCrosshairLink(link); });
    console.AddCommand("scope-link", "Sets the custom sniper scope picture address",
                       [](const std::string& link) { SetSniperScopeLink(link); });
    console.AddCommand("mouse-sens", "Sets the mouse sensitivity", [](float v) { SetMouseSensitivity(v); });
    console.AddCommand("mouseaccel", "Turns mouse acceleration on or off", [](bool on) { SetMouseAcceleration(on); });
    console.AddCommand("muzzleflash", "Turns muzzle flashes on or off", [](bool on) { SetMuzzleFlash(on); });
    console.AddCommand("bullet-holes", "Turns bullet holes on or off", [](bool on) { SetBulletHoles(on); });
    console.AddCommand("ragdolls", "Turns ragdolls on or off", [](bool on) { SetRagdolls(on); });
    console.AddCommand("ingame-leaderboard", "Turns the in-match scoreboard on or off",
                       [](bool on) { SetInGameLeaderboard(on); });
    console.AddCommand("ui-anims", "Turns panel animations on or off", [](bool on) { SetUIAnimations(on); });
    console.AddCommand("fast-rank", "Shows rank progress right after a match",
                       [](bool on) { SetShowProgressRightAfterGame(on); });
    console.AddCommand("shadows", "Turns shadows on or off", [](bool on) { SetShadows(on); });
    console.AddCommand("sscc", "Turns the screen-space cavity effect on or off", [](bool on) { SetSSCC(on); });
    console.AddCommand("motion-blur", "Turns motion blur on or off", [](bool on) { SetMotionBlur(on); });
    console.AddCommand("render-wep", "Turns weapon rendering on or off (needs the debug code)",
                       [](bool on, const std::string& code) { SetRenderWeaponCommand(on, code); });
    console.AddCommand("zarn-editor", "Enters zarn editor (testing only)", [] { EnterZarnEditor(); });
}

// ---- Panel handlers ----

void SettingsPanel::OnFOVChanged(float v) {
    // The fraction is dropped, not rounded: 95.7 is shown, stored and applied as 95.
    int fov = static_cast<int>(v);
    SetLabel(fovValueTxt, "{0}", fov);
    Prefs().SetInt("fov", fov);
    for (auto* sway : world().FindObjectsOfType<WeaponSway>()) sway->OnFOVChanged(fov);
}

void SettingsPanel::OnCrosshairScaleChanged(float v) {
    SetLabel(crosshairValueTxt, "{0:F2}", v);
    Prefs().SetFloat("crosshairScale", v);
    // One factor serves all three axes, so the crosshair keeps its proportions.
    if (auto* crosshair = world().FindObjectOfType<CrosshairReticle>()) crosshair->transform().SetLocalScale({v, v, v});
}

// Only the label follows here; storing and applying the scale is left to the overload that takes
// the slider.
void SettingsPanel::OnHUDChanged(float v) { SetLabel(hudScaleSliderTxt, "{0:F2}", v); }

void SettingsPanel::SetHUDScale(engine::Slider& slider) { SetHUDScale(slider.value()); }

// Runs as a coroutine because the work is spread over several frames.
void SettingsPanel::OnResolutionSliderChanged(float v) { StartCoroutine(IenuSetResolution(v)); }

// Stores the scale, sends it to the page twice and rebuilds the rows if a refresh alert has just
// appeared. The scale is taken by value because it is used again after the caller has gone on.
engine::Routine SettingsPanel::IenuSetResolution(float x) {
    // Stays true when each assigned alert was already showing, and also when there are none. In
    // both cases the row sizes haven't changed and the rebuild is skipped.
    bool allAlertsWereShown = true;
    for (auto& alert : resolutionMustRefreshAlerts) {
        if (!alert) continue;
        if (!alert->activeSelf()) allAlertsWereShown = false;
        alert->SetActive(true);
    }
    SetLabel(resolutionValueTxt, "{0:F2}", x);
    engine::Debug::Log("renderScaleWeb is " + engine::ToInvariantString(x));
    Prefs().SetFloat("renderScaleWeb", x);
    SendRenderScaleToPage(x);

    // The page may still be busy with the first write.
    for (int i = 0; i < 5; ++i) co_await engine::NextFrame{};
    SendRenderScaleToPage(x);

    // Together with the loop above this makes seven frames before the layout is looked at.
    for (int i = 0; i < 2; ++i) co_await engine::NextFrame{};
    if (allAlertsWereShown) co_return;
    // An alert that just appeared changes the rows' sizes.
    co_await engine::WaitForEndOfFrame{};
    for (auto& group : resolutionSliderLayoutGroups) {
        if (!group) continue;
        // The group is off while it is rebuilt and ends up enabled, whatever its state was before.
        group->SetEnabled(false);
        group->Rebuild();
        if (auto* rect = group->GetComponent<engine::RectTransform>())
            engine::LayoutGroup::ForceRebuildLayoutImmediate(*rect);
        group->SetEnabled(true);
    }
}

void SettingsPanel::SetRegion(int v) {
    Prefs().SetInt("region", v);
    // Raised before the transition starts, so it already holds when Disconnect runs and the drop
    // can be told from an unexpected one.
    NetworkManager::isReconnecting() = true;
    // The connection comes back by itself, to the stored region.
    WithLoadingTransition("Changing region to " + RegionTokenToReadable(RegionIndexToToken(v)) + "...", [] {
        DebugNew::Log("disconnecting");
        NetworkManager::Disconnect();
    });
}

// Nothing changes until the player says yes. The preset number is copied into the callback, since
// the answer comes after this method has returned.
void SettingsPanel::SetQuality(int q) {
    if (PlatformDetector::isMobileWeb()) {
        Notify("Cannot change quality prests on the Mobile Web platform!", true);
        return;
    }
    Ask("Confirmation Message", "Change to " + QualityPresetName(q) + "?", [q] {
        QualityManager::QualityButtonPressed(q);
        OnSettingsChanged();
    });
}

// Skips the question and the mobile web check of SetQuality; SetVeryLowGraphicsMode uses it after
// asking its own question.
void SettingsPanel::ForceSetQuality(int q) {
    QualityManager::QualityButtonPressed(q);
    OnSettingsChanged();
}

void SettingsPanel::SetDisableTextures(bool on) {
    // The answer may come after the panel is gone, so the callback holds the toggle itself and
    // tests it.
    engine::Ref<engine::Toggle> toggle = disableTexturesToggle;
    if (on) {
        Ask(
            "Message", "Will Disable Textures. Are you sure?",
            [] {
                // Stored and saved before the removal starts, so the choice is kept even if the
                // map is left meanwhile. Without a MapInfo in the scene only the store changes.
                Prefs().SetInt("disableTextures", 1);
                Prefs().Save();
                if (auto* map = engine::World::Require().FindObjectOfType<MapInfo>()) map->StartRemovingTextures();
            },
            [toggle] {
                Prefs().SetInt("disableTextures", 0);
                Prefs().Save();
                Notify(kRefreshNotice, false);
                if (toggle) toggle->SetIsOnWithoutNotify(false);
            });
        return;
    }
    // Turning the option off is stored whatever the answer; the question only decides whether the
    // page reloads now.
    Prefs().SetInt("disableTextures", 0);
    Prefs().Save();
    Ask(
        "Message", "Zarn.io needs a restart to apply. Restart now?",
        [] { services::host::HostPage::Current().Call("reload"); }, [] { Notify(kRefreshNotice, false); });
}

void SettingsPanel::SetVeryLowGraphicsMode() {
    // The panel can be closed and destroyed while the question is open, so the callback checks it
    // before calling its methods.
    engine::Ref<SettingsPanel> self(this);
    Ask("Message",
        "This will disable textures, change your Render Resolution and Quality Preset, and refresh the page "
        "automatically. Continue?",
        [self] {
            if (!self) return;
            // 0 is the "Performance" preset.
            self->ForceSetQuality(0);
            // Goes through the slider's handler, so the lower scale is stored and also sent to the
            // page. The slider itself is not moved.
            self->OnResolutionSliderChanged(0.4f);
            Prefs().SetInt("disableTextures", 1);
            WithLoadingTransition("Configuring Settings...", [] {
                Prefs().SetInt("disableTextures", 1);
                // Saved before the reload is requested, so the restarted page finds these values.
                Prefs().Save();
                // The wait leaves room for the second send of the render scale, which comes five
                // frames after the first: about 0.08 s at 60 frames per second.
                services::tween::Tweens::DelayedCall(0.4f, [] { services::host::HostPage::Current().Call("reload"); });
            });
        });
}

void SettingsPanel::ResetAll() {
    Ask("Reset Player Settings", "Are you sure?", [] {
        for (const char* key : kOwnSettingKeys) Prefs().DeleteKey(key);
        // Kept deleted on the device too, not only for this run.
        Prefs().Save();
        // Running components may still use the old values. After the reload a new panel fills
        // itself from the defaults, 95 for the field of view for example.
        engine::SceneManager::Current().LoadScene(0);
    });
}

// The weapon camera and the main camera's post-process layer are switched in opposition: one is on
// while the other is off. Only components are switched, so the objects stay active and Find, which
// skips inactive ones, meets them again when the weapon is turned back on.
void SettingsPanel::SetRenderWeapon(bool on) {
    StoreBool("renderWeapon", on);
    if (auto* weaponCamera = world().Find("WeaponCamera"))
        if (auto* camera = weaponCamera->GetComponent<engine::Camera>()) camera->SetEnabled(on);
    if (auto* mainCamera = world().Find("MainCamera"))
        if (auto* layer = mainCamera->GetComponent<engine::PostProcessLayer>()) layer->SetEnabled(!on);
}

// This setting also decides whether a release build accepts the code of the weapon rendering
// command.
void SettingsPanel::SetDeveloperOptions(bool on) {
    StoreBool("developerOptions", on);
    OnSettingsChanged();
}

// The player is told even when there is no keybind manager; the manager's own change, if there is
// one, comes first.
void SettingsPanel::ChangeKeyBinding(int actionIndex) {
    if (KeybindManager* keys = KeybindManager::instance()) keys->ChangeKeyBinding(actionIndex);
    OnSettingsChanged();
}

void SettingsPanel::ResetKeybinds() {
    if (KeybindManager* keys = KeybindManager::instance()) keys->ResetToDefaults();
    OnSettingsChanged();
}

// ---- Panel life ----

void SettingsPanel::UpdateSettingsUI() {
    // Fills the widgets from the store. Each one is optional, and the defaults given here are what
    // a player sees before changing anything.
    const engine::Application& app = engine::Application::Current();
    std::string engineVersion = app.engineVersion;
    engineVersion = TextHelpers::ToUpper(engineVersion);
    if (versionTxt) versionTxt->text = "v" + app.version;
    if (devTxt) devTxt->text = app.isDebugBuild ? "Debug" : "Release";
    if (appTxt) appTxt->text = "v" + engineVersion;
    if (sdkTxt) sdkTxt->text = SdkManager::SdkTypeName(SdkManager::CurrentSdkType());
    if (networkVersionTxt)
        networkVersionTxt->text =
            NetworkManager::IsConnected() ? NetworkManager::AppVersion() : "<color=red>Not Connected";

    auto& prefs = Prefs();
    if (resolutionSlider) {
        // This method can run more than once, and a second listener would start a second coroutine
        // for each change. Clearing also drops listeners added elsewhere.
        resolutionSlider->onValueChanged.Clear();
        resolutionSlider->onValueChanged.Add([self = engine::Ref<SettingsPanel>(this)](float v) {
            if (self) self->OnResolutionSliderChanged(v);
        });
    }
    SetSlider(resolutionSlider, resolutionValueTxt, "{0:F2}",
              prefs.GetFloat("renderScaleWeb", DEFAULT_RENDER_SCALE_WEB));
    // The field of view is stored as a whole number, so it can't go through SetSlider, whose label
    // format is meant for a float.
    int fov = prefs.GetInt("fov", 95);
    if (fovSlider) fovSlider->SetValueWithoutNotify(static_cast<float>(fov));
    SetLabel(fovValueTxt, "{0}", fov);
    SetSlider(crosshairSlider, crosshairValueTxt, "{0:F2}", prefs.GetFloat("crosshairScale", 1));

    if (regionDropdown) regionDropdown->SetValueWithoutNotify(prefs.GetInt("region", 0));
    // Must follow the line that sets the drop-down's value, because that may redraw the caption
    // this call replaces.
    if (NetworkManager::IsConnected()) OnConnected(NetworkManager::CloudRegion());

    SetSlider(volSlider, volSliderTxt, "{0:F2}", prefs.GetFloat("volume", DefaultVolume()));
    SetSlider(sniperScaleSlider, sniperScopeSizeTxt, "{0:F2}", prefs.GetFloat("sniperScopeScale", 1));
    SetSlider(musicVolSlider, musicVolSliderTxt, "{0:F2}", prefs.GetFloat("musicvolume", 0.1f));
    SetSlider(mouseFlickSlider, mouseFlickTxt, "{0:F2}", prefs.GetFloat("mouseFlick", DEFAULT_MOUSE_FLICK_FIX));
    SetSlider(renderDistanceSlider, renderDistanceTxt, "{0:F1}",
              prefs.GetFloat("renderDistance", DEFAULT_RENDER_DISTANCE));
    SetSlider(hudScaleSlider, hudScaleSliderTxt, "{0:F2}", prefs.GetFloat("hudScale", 1));
    SetSlider(vignetteSlider, vignetteTxt, "{0:F2}", prefs.GetFloat("vignette", DEFAULT_VIGNETTE));
    SetSlider(senseSlider, mouseSenseTxt, "{0:F2}", prefs.GetFloat("sense", 1));

    // The last argument is the state shown while the key is missing: ragdolls start on, motion
    // blur starts off.
    SetToggle(disableTexturesToggle, "disableTextures", 0);
    SetToggle(devOptionsToggle, "developerOptions", 0);
    SetToggle(mouseAccelerationToggle, "mouseAcceleration", DEFAULT_MOUSE_ACCELERATION);
    SetToggle(muzzleFlashToggle, "muzzleFlash", 1);
    SetToggle(bulletHolesToggle, "bulletHoles", 1);
    SetToggle(motionBlurToggle, "motionBlur", 0);
    SetToggle(renderWeaponToggle, "renderWeapon", 1);
    SetToggle(ragdollsToggle, "ragdolls", 1);
    SetToggle(uiAnimationsToggle, "uiAnimations", 1);
    SetToggle(showRankPanelSoonToggle, "showProgressRightAfterGame", 0);
    SetToggle(shadowsToggle, "shadows", 1);
    SetToggle(ssccToggle, "sscc", 0);
    SetToggle(inGameLeaderboardToggle, "inGameLeaderboard", 1);

    if (KeybindManager* keys = KeybindManager::instance()) {
        // The manager gets this panel's texts before the bindings are loaded, so that it doesn't
        // work with those of an earlier panel.
        keys->keyTexts = keyTexts;
        keys->waitingForKeyPanel = waitingForKeyPanel;
        keys->LoadBindings();
    }
}

void SettingsPanel::Start() {
    // Registered before the widgets are filled: when already connected, UpdateSettingsUI calls
    // OnConnected, which finds the panel through instance() and would otherwise return without
    // setting the region caption.
    engine::World::CurrentStatics<PanelStatics>().instance = this;
    QualityManager::RefreshUI(-1);
    UpdateSettingsUI();
    if (PlatformDetector::isMobile())
        for (auto& obj : hideForMobile)
            if (obj) obj->SetActive(false);
}

void SettingsPanel::OnEnable() {
    const std::string& uid = PlayerDataStore::MYUID();
    // The user id may not be known yet. The text then stays as it is, and the next time the panel
    // is enabled it is tried again.
    if (uidTxt && !TextHelpers::IsBlank(uid)) uidTxt->text = uid;
}

void SettingsPanel::Show() {
    if (disableTexturesToggle) {
        // Showing the stored state must not ask the texture questions again.
        disableTexturesToggle->onValueChanged.Clear();
        disableTexturesToggle->SetIsOn(Prefs().GetInt("disableTextures", 0) == 1);
        // Added back only after the stored state is set. The Ref keeps a toggle that outlives the
        // panel from calling into it.
        disableTexturesToggle->onValueChanged.Add([self = engine::Ref<SettingsPanel>(this)](bool on) {
            if (self) self->SetDisableTextures(on);
        });
    }
    // The link fields are refreshed at each showing, as the console commands can change the stored
    // links without touching the fields.
    if (crosshairLinkIF) crosshairLinkIF->SetTextWithoutNotify(Prefs().GetString("crosshairLink"));
    if (sniperScopeLinkIF) sniperScopeLinkIF->SetTextWithoutNotify(Prefs().GetString("sniperScope"));
    // Banners stay hidden while the panel is open; Close brings back their earlier state, so the
    // two calls belong together.
    SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
    Popup::Show();
}

// The continuation is handed to the popup, which decides when it runs; the banners are restored
// before that.
void SettingsPanel::Close(std::function<void()> onfinish) {
    SdkManager::SetBannersToPreviousState();
    Popup::Close(std::move(onfinish));
}

} // namespace zarn
