/*
 * Drives the overlay canvas that shows dialogs, notices, loading fades, flying coins, pickers and
 * item panels, and answers messages from the hosting page. The current overlay, its switches, the
 * served pictures and the feature hooks are kept per world; the hooks lead to other parts of the
 * game and are tested before each call, because they may be unset. Missing picker, case and
 * inspect panels are built from templates when first needed and then kept. Work that finishes
 * later, such as a download, a write or a closing panel, holds a Ref to the overlay and tests it,
 * as the overlay may be gone by then.
 */
#include "shell/AlltimeUIManager.h"

#include "data/PlayerDataStore.h"
#include "data/StreamingAssetsLoader.h"
#include "engine/Application.h"
#include "engine/AudioSource.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/PlayerPrefs.h"
#include "engine/PostProcessLayer.h"
#include "engine/PostProcessVolume.h"
#include "engine/Random.h"
#include "engine/TemplateRegistry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "services/console/Console.h"
#include "services/host/HostPage.h"
#include "services/tween/Tweens.h"
#include "shell/AttractedMovement.h"
#include "shell/ClipboardReader.h"
#include "shell/DebugNew.h"
#include "shell/NotificationContainer.h"
#include "shell/PlatformDetector.h"
#include "shell/PointerLock.h"
#include "shell/SdkManager.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <memory>

namespace zarn {

using services::tween::Tweens;

namespace {

// Reached through World::CurrentStatics, so each world has its own copy and a new world starts
// with both switches on, no hooks and no pictures. The accessors below hand out references into
// it, so a change made through them is seen by the whole world.
struct OverlayStatics {
    engine::Ref<AlltimeUIManager> instance;
    AlltimeUIManager::FeatureHooks featureHooks;
    bool ppvEnabled = true;
    bool dialogsEnabled = true;
    std::map<std::string, std::shared_ptr<engine::Texture2D>> servedPictures;
};

// The position is the build index, from "Lobby" at 0 to "ZarnCraft" at 14, so reordering the names
// changes both lookups further down. The names must fill SCENE_COUNT: a slot left over would hold
// a null pointer, which those lookups would read as text.
constexpr std::array<const char*, AlltimeUIManager::SCENE_COUNT> kSceneNames = {
    "Lobby",      "Havana",    "Snowstorm",   "New Town", "Zarn House", "Ghost Town", "Hollin HQ", "Surf",
    "Zarn2",      "OldStorm",  "Zarn Royale", "Zarn3",    "Skyline",    "Blockyard",  "ZarnCraft",
};

std::string Without(std::string s, char removed) {
    std::erase(s, removed);
    return s;
}

// Version parts as numbers, after lower-casing and dropping every "v" and blank;
// nullopt when a part is not a whole number.
std::optional<std::vector<long long>> VersionParts(std::string version) {
    // Lower-casing comes first so that a capital "V" is dropped as well: "V1.4.10" becomes 1, 4
    // and 10.
    version = TextHelpers::ToLower(version);
    version = TextHelpers::WithoutBlanks(Without(version, 'v'));
    std::vector<long long> parts;
    size_t start = 0;
    while (true) {
        size_t dot = version.find('.', start);
        std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        long long value = 0;
        // The number must use up the whole part, so "3b" fails although from_chars reads the 3. An
        // empty part, as in "1..2" or after a final dot, and one too large for long long fail too.
        // The sign is tested separately because from_chars accepts a minus.
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0)
            return std::nullopt;
        parts.push_back(value);
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

// Part by part, a missing part counting as 0; a version that does not parse
// counts as newer, so the player is still offered the update.
bool PageVersionIsNewer(const std::string& appVersion, const std::string& pageVersion) {
    auto app = VersionParts(appVersion);
    auto page = VersionParts(pageVersion);
    if (!app || !page) return true;
    size_t count = std::max(app->size(), page->size());
    for (size_t i = 0; i < count; ++i) {
        long long a = i < app->size() ? (*app)[i] : 0;
        // Padding with 0 makes "1.4" and "1.4.0" equal, so no update is offered between them.
        long long p = i < page->size() ? (*page)[i] : 0;
        // The first difference decides, and it is numeric: "1.10" is newer than "1.9", where
        // comparing text would say the opposite.
        if (a != p) return p > a;
    }
    return false;
}

// Byte length of the first `count` UTF-8 characters of `s`.
size_t Utf8Prefix(const std::string& s, size_t count) {
    // Each turn steps over one lead byte and then its continuation bytes, those of the form
    // 10xxxxxx, so a cut never falls inside a character. For "éa" and a count of 1 the result is 2
    // bytes. A count past the end gives the full size.
    size_t i = 0;
    for (size_t n = 0; n < count && i < s.size(); ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

// Counts the bytes that start a character, which are all but the continuation bytes, so it agrees
// with Utf8Prefix on valid text.
size_t Utf8Length(const std::string& s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void RequestNewVersion() { services::host::HostPage::Current().Call("requestNewVersion"); }

} // namespace

AlltimeUIManager::FeatureHooks& AlltimeUIManager::featureHooks() { return engine::World::CurrentStatics<OverlayStatics>().featureHooks; }
AlltimeUIManager* AlltimeUIManager::instance() { return engine::World::CurrentStatics<OverlayStatics>().instance.get(); }
bool& AlltimeUIManager::ppvEnabled() { return engine::World::CurrentStatics<OverlayStatics>().ppvEnabled; }
bool& AlltimeUIManager::dialogsEnabled() { return engine::World::CurrentStatics<OverlayStatics>().dialogsEnabled; }
std::map<std::string, std::shared_ptr<engine::Texture2D>>& AlltimeUIManager::servedPictures() {
    return engine::World::CurrentStatics<OverlayStatics>().servedPictures;
}

void AlltimeUIManager::RegisterConsoleCommands(services::console::Console& console) {
    console.AddCommand("postProcessing", "Allows post-processing; false strips it from the scene",
                       [](bool enable) { postProcessing(enable); });
}

// ---- Start-up and timers ----

void AlltimeUIManager::Awake() {
    // The first overlay to wake takes the slot, and a later one leaves it alone while the first
    // still exists.
    if (!engine::World::CurrentStatics<OverlayStatics>().instance) engine::World::CurrentStatics<OverlayStatics>().instance = this;
}

void AlltimeUIManager::Update() { PasteShortcut(); }

void AlltimeUIManager::PasteShortcut() {
    auto& input = engine::Input::Current();
    // The modifier may be held for any time, but V must go down in this frame, so holding both
    // keys pastes once.
    bool modifier = input.GetKey(engine::KeyCode::LeftControl) || input.GetKey(engine::KeyCode::LeftCommand);
    if (!modifier || !input.GetKeyDown(engine::KeyCode::V)) return;
    engine::GameObject* selected = engine::EventSystem::Current().currentSelectedGameObject();
    auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    if (!field) return;
    // The clipboard text may arrive after the field is gone, so the callback holds a Ref and tests
    // it before writing.
    engine::Ref<engine::InputField> target(field);
    ClipboardReader::GetClipboard([target](const std::string& clipboard) {
        if (!target || TextHelpers::IsBlank(clipboard)) return;
        // A limit below 6, zero included, is replaced by 30; from 6 upwards the field's own limit
        // is used.
        int limit = target->characterLimit < 6 ? 30 : target->characterLimit;
        target->SetText(LimitStringCharacters(clipboard, limit));
    });
}

void AlltimeUIManager::Start() {
    // Tried again here because the slot may have emptied since Awake.
    if (!engine::World::CurrentStatics<OverlayStatics>().instance) engine::World::CurrentStatics<OverlayStatics>().instance = this;
    // The first run also waits a full period, so SuperSlowUpdate doesn't add time that has not
    // passed yet.
    InvokeRepeating("SuperSlowUpdate", SUPER_SLOW_UPDATE_RATE, SUPER_SLOW_UPDATE_RATE, [this] { SuperSlowUpdate(); });
    InvokeRepeating("SlowUpdate", 1, 1, [this] { SlowUpdate(); });
    services::host::HostPage::Current().Call("checkVersion", {Without(engine::Application::Current().version, 'v')});
    if (SdkManager::CurrentSdkType() == SdkType::SisterSite) StartCoroutine(IenuForceSisterSiteMode());
}

engine::Routine AlltimeUIManager::IenuForceSisterSiteMode() {
    co_await engine::WaitForSecondsRealtime{0.2f};
    // The hook is looked up after the wait, so one that is set during those 0.2 seconds is still
    // called.
    if (auto& forceSetGameMode = featureHooks().forceSetGameMode) forceSetGameMode("SisterSite");
}

// Adds one whole period to the stored playtime, so a period cut short by leaving is not counted.
// The leaderboard gets the new total, while the missions hook gets just the part added: with a
// 60-second period and 120 stored, they receive 180 and 60.
void AlltimeUIManager::SuperSlowUpdate() {
    const int added = static_cast<int>(SUPER_SLOW_UPDATE_RATE);
    int playtime = PlayerDataStore::GetInt("playtime", 0) + added;
    PlayerDataStore::SetInt("playtime", playtime, {}, true);
    PlayerDataStore::SetPointsToLeaderboards({{"Playtime", playtime}}, [](const std::string&) {});
    if (auto& missions = featureHooks().onPlaytimeUpdate) missions(added);
}

void AlltimeUIManager::SlowUpdate() { RefreshPPV(); }

void AlltimeUIManager::RefreshPPV() {
    // Running once a second also strips effects that a newly loaded scene brings in. The
    // components are destroyed, not disabled, so switching post-processing back on does not
    // restore those already removed.
    if (ppvEnabled()) return;
    for (auto* volume : world().FindObjectsOfType<engine::PostProcessVolume>(true)) world().Destroy(*volume);
    for (auto* layer : world().FindObjectsOfType<engine::PostProcessLayer>(true)) world().Destroy(*layer);
}

// The match start hides the canvas by switching it off, so showing switches it on too.
void AlltimeUIManager::ShowCanvas() {
    if (!alltimeCanvas) return;
    alltimeCanvas->SetEnabled(true);
    alltimeCanvas->gameObject().SetActive(true);
}

// ---- Dialog ----

void AlltimeUIManager::Dialog(const std::string& title, const std::string& message, std::function<void()> onPositive,
                              std::function<void()> onNegative) {
    // With dialogs switched off the request is dropped and neither of its actions runs, so callers
    // must not wait for an answer.
    if (!dialogsEnabled()) {
        if (dialogPopup) dialogPopup->gameObject().SetActive(false);
        return;
    }
    // The cursor is released first, because the player needs it to reach the buttons.
    PointerLock::LockCursor(false);
    ShowCanvas();
    if (dialogTitleTxt) dialogTitleTxt->text = title;
    if (dialogTxt) dialogTxt->text = message;
    // There is room for one pair of actions. A dialog opened over another replaces the first one's
    // pair, whose actions then never run.
    currentDialogCalls = DialogCalls{std::move(onPositive), std::move(onNegative)};
    if (!dialogPopup) return;
    engine::Ref<AlltimeUIManager> self(this);
    // A dialog opened by the closing dialog's own button must still show.
    dialogPopup->ShowInterruptingClose([self] {
        if (self) self->ShowCanvas();
    });
    dialogPopup->gameObject().SetActive(true);
    // Later siblings are drawn on top, so this lifts the dialog over panels opened before it.
    dialogPopup->transform().SetAsLastSibling();
}

// Starts closing the popup, takes the stored actions out of the overlay and then runs the one that
// matches the button. The order matters because the action may itself call Dialog, which stores
// new actions and shows the popup again.
void AlltimeUIManager::DialogButtonClicked(bool isPositive) {
    engine::Ref<AlltimeUIManager> self(this);
    if (dialogPopup) {
        dialogPopup->Close([self] {
            if (!self) return;
            bool inspecting = self->itemInspectPanel && self->itemInspectPanel->gameObject().activeSelf();
            if (!inspecting) self->ShowCanvas();
        });
    }
    // Cleared before the action runs, so an action that opens a dialog keeps its calls.
    std::optional<DialogCalls> calls = std::move(currentDialogCalls);
    // A moved-from optional still counts as filled, so it has to be reset by hand. A second click
    // while the popup is closing then finds nothing to run.
    currentDialogCalls.reset();
    if (!calls) return;
    // The actions now live in a local variable, so they stay valid even if the one that runs opens
    // another dialog or removes the overlay.
    const auto& action = isPositive ? calls->onPositive : calls->onNegative;
    if (action) action();
}

// ---- Notifications ----

void AlltimeUIManager::ShowErrorNotification(const std::string& message, bool isError) {
    // Mobile web shows errors but drops plain notices.
    if (PlatformDetector::isMobileWeb() && !isError) return;
    if (errorNotifications.empty()) return;
    // Starts from the last slot and lets the loop pick the last hidden one. With three slots of
    // which the third is in use, the second is taken; with all in use, the third is reused and its
    // message replaced.
    engine::Ref<NotificationContainer> slot = errorNotifications.back();
    for (const auto& candidate : errorNotifications)
        if (candidate && !candidate->gameObject().activeSelf()) slot = candidate;
    if (!slot) return;
    // A reused slot may still have its old hide timer running, which would take the new message
    // away too early.
    StopCoroutine(slot->hideIenu);
    slot->Show(isError, message);
    slot->hideIenu = StartCoroutine(IenuHideNotification(slot));
}

engine::Routine AlltimeUIManager::IenuHideNotification(engine::Ref<NotificationContainer> slot) {
    co_await engine::WaitForSeconds{NOTIFICATION_SECONDS};
    if (!slot) co_return;
    // The handle is cleared because this routine is about to end, so a later notice has no
    // finished timer to stop.
    slot->hideIenu = {};
    slot->Hide();
}

// ---- Loading transition ----

void AlltimeUIManager::SetLoadingTransition(const std::string& currentTask, bool isLoading, std::function<void()> then,
                                            float duration) {
    if (loadingTransitionTxt) loadingTransitionTxt->text = currentTask;
    // The bar stays hidden until UpdateLoadingTransitionTxt reports at least 1 percent, so loads
    // without progress show text alone.
    if (loadingTransitionBarFill)
        if (engine::Transform* bar = loadingTransitionBarFill->transform().parent()) bar->gameObject().SetActive(false);
    ShowCanvas();
    // A fade still running is finished first: its caller's `then` runs and it
    // cannot switch the panel off under the new fade.
    loadingFade.Kill(true);
    engine::Ref<engine::CanvasGroup> panel = loadingPanel;
    // Stopped for fades in both directions: a hint still waiting from the last load could
    // otherwise appear after that load has ended. It comes after the Kill, whose completion may
    // run a caller's code that starts a new transition.
    StopCoroutine(showBreathingCircleCToCancelCoroutine);
    showBreathingCircleCToCancelCoroutine = {};
    // Without a panel there is nothing to fade, but the caller's next step still has to run.
    if (!panel) {
        if (then) then();
        return;
    }
    auto getAlpha = [panel] { return panel->alpha; };
    auto setAlpha = [panel](float a) { panel->alpha = a; };
    if (isLoading) {
        panel->transform().SetAsLastSibling();
        showBreathingCircleCToCancelCoroutine = StartCoroutine(IenuShowCancelHint());
        // The panel is switched on before the fade in, or the rising alpha would not be seen.
        panel->gameObject().SetActive(true);
        loadingFade = Tweens::To(getAlpha, setAlpha, 1.0f, duration).SetTarget(*panel).OnComplete([then] {
            if (then) then();
        });
        return;
    }
    // The hint goes at once, while the panel stays active until its alpha has reached 0 and is
    // switched off on completion, ahead of the caller's next step.
    if (breathingCircleCToCancel) breathingCircleCToCancel->SetActive(false);
    loadingFade = Tweens::To(getAlpha, setAlpha, 0.0f, duration).SetTarget(*panel).OnComplete([panel, then] {
        if (panel) panel->gameObject().SetActive(false);
        if (then) then();
    });
}

engine::Routine AlltimeUIManager::IenuShowCancelHint() {
    co_await engine::WaitForSecondsRealtime{CANCEL_HINT_DELAY};
    // The hint names a key, so it is left out on mobile. A load that ends within the delay never
    // shows it, because SetLoadingTransition stops this routine.
    if (!PlatformDetector::isMobile() && breathingCircleCToCancel) breathingCircleCToCancel->SetActive(true);
}

void AlltimeUIManager::UpdateLoadingTransitionTxt(const std::string& newText, float progressNormalized100) {
    if (loadingTransitionTxt) loadingTransitionTxt->text = newText;
    if (!loadingTransitionBarFill) return;
    // Takes percent and works with a fraction: 45 scales the bar to 0.45, 0.5 gives 0.005 and
    // hides it, and 130 is held at full width.
    float progress = progressNormalized100 / 100;
    if (engine::Transform* bar = loadingTransitionBarFill->transform().parent())
        bar->gameObject().SetActive(progress >= 0.01f);
    loadingTransitionBarFill->transform().SetLocalScale({std::clamp(progress, 0.0f, 1.0f), 1, 1});
}

bool AlltimeUIManager::CToCancelTextActive() const {
    return breathingCircleCToCancel && breathingCircleCToCancel->activeInHierarchy();
}

// ---- Coins ----

void AlltimeUIManager::GiveCoins(int amountTotal, SetCallback setCallback) {
    // The new balance is worked out from the value read here, and the display later counts up from
    // that same value.
    const int current = PlayerDataStore::GetInt("coins", 0);
    engine::Ref<AlltimeUIManager> self(this);
    PlayerDataStore::SetInt("coins", current + amountTotal, [self, current, amountTotal, setCallback](
                                                                const std::string& result) {
        if (setCallback) setCallback(result);
        // A refused or failed write added nothing, so nothing flies in.
        if (!self || result != PlayerDataStore::SUCCESS) return;
        self->ShowCanvas();
        engine::GameObject* attractor = self->world().Find("coin-attractor");
        if (!attractor) {
            DebugNew::LogError("GiveCoins: no coin-attractor in the scene");
            // With no target to fly to, the count is skipped and -1 is sent at once, the same
            // signal that follows the last coin.
            if (auto& updateCoins = featureHooks().updateCoins) updateCoins(-1);
            return;
        }
        // The stored balance is already final; only the display counts up.
        struct Display {
            int remaining;
            int shown;
        };
        // Each icon gets its own copy of the callback, so the counters are shared through a
        // pointer; separate copies would each count a single coin.
        auto display = std::make_shared<Display>(Display{amountTotal, current});
        self->ShowAttractedCoins(amountTotal, attractor->transform(), [display] {
            display->remaining -= 1;
            display->shown += 1;
            auto& updateCoins = featureHooks().updateCoins;
            if (!updateCoins) return;
            // From 100 coins with 3 added the hook receives 101, 102, 103 and then -1.
            updateCoins(display->shown);
            if (display->remaining == 0) updateCoins(-1);
        });
    });
}

void AlltimeUIManager::ShowAttractedCoins(int howMany, engine::Transform& coinAttractor,
                                          std::function<void()> itemCall) {
    // Nothing is launched for zero or a negative amount, so itemCall never runs then.
    if (howMany <= 0) return;
    StartCoroutine(IenuShowAttractedCoins(howMany, engine::Ref<engine::Transform>(coinAttractor), std::move(itemCall)));
}

// Launches one icon per turn and waits between turns. The parameters are taken by value because
// the routine outlives the call that started it; a reference to the caller's data could be dead
// after the first wait.
engine::Routine AlltimeUIManager::IenuShowAttractedCoins(int howMany, engine::Ref<engine::Transform> attractor,
                                                         std::function<void()> itemCall) {
    const float start = static_cast<float>(howMany);
    auto& random = engine::Random::Current();
    while (howMany > 0) {
        // Looked up again on each turn, since the canvas may have gone during a wait.
        engine::Transform* parent = alltimeCanvas ? &alltimeCanvas->transform() : nullptr;
        engine::GameObject* icon = engine::TemplateRegistry::Current().Instantiate(attractedCoinPrefab, parent);
        auto* movement = icon ? icon->GetComponent<AttractedMovement>() : nullptr;
        // An unknown template, or one without the movement component, ends the whole run, so the
        // icons still to come are not launched.
        if (!movement) co_return;
        icon->transform().SetLocalPosition({random.Range(-90.0f, 90.0f), random.Range(-90.0f, 90.0f), 0});
        movement->attractor = attractor;
        movement->callOnDone = itemCall;

        // The first icon sounds low and the pitch climbs towards the last ones.
        float a = howMany / start;
        // For four coins the share left is 1, 0.75, 0.5 and 0.25, which gives pitches of 0.7,
        // 1.025, 1.35 and 1.675.
        movement->pitch = 0.7f + 1.3f * std::clamp(1 - a, 0.0f, 1.0f);
        // Scales the template's own height. The first icon can bend by up to that full height to
        // either side, one launched exactly halfway flies straight, and the bend grows again
        // towards the end.
        movement->curveHeight = (a - 0.5f) * movement->curveHeight * random.Range(-2.0f, 2.0f);
        movement->speed = movement->speed * random.Range(0.9f, 1.1f);

        howMany -= 1;
        float d = 1 - howMany / start;
        // The factor shrinks as more icons have left, so the waits get shorter. After the first of
        // four it is 1.44e-5, which at 60 frames a second makes a wait of about 0.0009 seconds.
        float k = d >= 0 ? (2 - 1.6f * std::min(d, 1.0f)) * 9e-6f : 1.8e-5f;
        // Unscaled time keeps the icons coming while the game is paused. A frame time of zero
        // would divide by zero below, so that case waits for the next frame instead.
        float frame = engine::Time::Current().unscaledDeltaTime;
        // Below one frame at ordinary rates, so one icon leaves per frame.
        if (frame > 0) co_await engine::WaitForSecondsRealtime{(1 / frame) * k};
        else co_await engine::NextFrame{};
    }
}

// ---- Scene table and pictures ----

std::string AlltimeUIManager::SceneNameFromBuildIndex(int index) {
    // An index outside the table stands for a custom map, so the caller gets a name in every case.
    if (index < 0 || index >= static_cast<int>(kSceneNames.size())) return CUSTOM_MAP_NAME;
    return kSceneNames[static_cast<size_t>(index)];
}

int AlltimeUIManager::BuildIndexFromSceneName(const std::string& selectedMapName) {
    // The match is exact, capitals and blanks included: "Zarn Royale" gives 10, "zarn royale"
    // gives NO_BUILD_INDEX.
    for (size_t i = 0; i < kSceneNames.size(); ++i)
        if (selectedMapName == kSceneNames[i]) return static_cast<int>(i);
    return NO_BUILD_INDEX;
}

std::shared_ptr<engine::Sprite> AlltimeUIManager::SceneSpriteFromBuildIndex(int index) const {
    // The sprites are a list of their own, so the index is checked against their count and not
    // against the scene names.
    if (index < 0 || index >= static_cast<int>(mapSprites.size())) return nullptr;
    return mapSprites[static_cast<size_t>(index)];
}

std::string AlltimeUIManager::GetProfilePictureOnIndex(int index, int backgroundIndex, engine::Color& c) const {
    const auto& colors = profilePictures.backgroundColors;
    // Clamping picks the nearest entry for a stored index that is out of range: with 8 colours, 12
    // becomes 7 and -1 becomes 0. The empty check has to come first, as clamp needs an upper bound
    // that is not below the lower one. With no colours, c keeps the caller's value.
    if (!colors.empty()) c = colors[static_cast<size_t>(std::clamp(backgroundIndex, 0, int(colors.size()) - 1))];
    const auto& paths = profilePictures.picturePaths;
    if (paths.empty()) return "";
    return paths[static_cast<size_t>(std::clamp(index, 0, int(paths.size()) - 1))];
}

// ---- Pickers and panels ----

void AlltimeUIManager::ChangeClass(std::shared_ptr<engine::Texture2D> withRT,
                                   std::function<void(int, const WeaponClass&)> onClassChosen) {
    engine::PlayerPrefs::Current().SetInt("pressedLoadoutButton", 1);
    ShowCanvas();
    if (classSelectPanel) {
        classSelectPanel->Open(std::move(withRT), std::move(onClassChosen));
        return;
    }
    engine::Ref<AlltimeUIManager> self(this);
    StreamingAssetsLoader::DownloadPrefab(
        ClassPicker::kTemplateName, [self, withRT, onClassChosen](const std::string& templateName) {
            if (!self) return;
            // Asked again because a second call may have started its own download before this one
            // finished. The first to arrive builds the panel and the other opens that same one.
            if (!self->classSelectPanel) {
                engine::Transform* parent = self->alltimeCanvas ? &self->alltimeCanvas->transform() : nullptr;
                if (auto* made = engine::TemplateRegistry::Current().Instantiate(templateName, parent))
                    self->classSelectPanel = made->GetComponent<ClassPicker>();
            }
            if (self->classSelectPanel) self->classSelectPanel->Open(withRT, onClassChosen);
        });
}

void AlltimeUIManager::ChangeGameMode(std::function<void(const std::string&)> onChosen) {
    ShowCanvas();
    engine::Ref<AlltimeUIManager> self(this);
    // Uses the overlay and its panel without testing them, so both places that call it check
    // first. It is captured by value below, because the download can finish after this method has
    // returned.
    auto open = [self, onChosen] {
        self->gameModeSelectPanel->Show();
        self->onGameModeChosen = onChosen;
    };
    if (gameModeSelectPanel) {
        open();
        return;
    }
    StreamingAssetsLoader::DownloadPrefab(GameModePicker::kTemplateName, [self, open](const std::string& name) {
        if (!self) return;
        if (!self->gameModeSelectPanel) {
            engine::Transform* parent = self->alltimeCanvas ? &self->alltimeCanvas->transform() : nullptr;
            if (auto* made = engine::TemplateRegistry::Current().Instantiate(name, parent))
                self->gameModeSelectPanel = made->GetComponent<GameModePicker>();
        }
        if (self->gameModeSelectPanel) open();
    });
}

void AlltimeUIManager::SetGameMode(const std::string& gameModeName) {
    // The choice is reported before the panel starts to close, and also when there is no panel.
    if (onGameModeChosen) onGameModeChosen(gameModeName);
    if (!gameModeSelectPanel) return;
    engine::Ref<AlltimeUIManager> self(this);
    gameModeSelectPanel->Close([self] {
        if (self) self->ShowCanvas();
    });
}

// Returns the panel, building it if needed. The result is null when the template can't be made or
// lacks the component, so callers test it. The Ref empties if the panel is destroyed, for instance
// along with its canvas, and the next call builds a new one.
CaseOpener* AlltimeUIManager::EnsureCasePanel() {
    if (casePanel) return casePanel.get();
    // Its place is the menu canvas; outside the menu it goes on the overlay.
    auto& menuCanvas = featureHooks().menuCanvas;
    engine::Transform* parent = menuCanvas ? menuCanvas() : nullptr;
    if (!parent && alltimeCanvas) parent = &alltimeCanvas->transform();
    if (auto* made = engine::TemplateRegistry::Current().Instantiate(CaseOpener::kTemplateName, parent))
        casePanel = made->GetComponent<CaseOpener>();
    return casePanel.get();
}

ItemInspector* AlltimeUIManager::EnsureItemInspectPanel() {
    if (itemInspectPanel) return itemInspectPanel.get();
    engine::Transform* parent = alltimeCanvas ? &alltimeCanvas->transform() : nullptr;
    if (auto* made = engine::TemplateRegistry::Current().Instantiate(ItemInspector::kTemplateName, parent))
        itemInspectPanel = made->GetComponent<ItemInspector>();
    return itemInspectPanel.get();
}

void AlltimeUIManager::OpenCase(const CaseData& data, PlayerValueWrites with, std::function<void(bool written)> done) {
    // The flag tells the two uses of this panel apart: true here, with the writes and the callback
    // handed over, and false when a case is just inspected.
    if (CaseOpener* panel = EnsureCasePanel()) panel->Init(data, true, std::move(with), std::move(done));
}

void AlltimeUIManager::InspectItem(const Item& item, const std::string& customTitle, std::function<void()> onClose,
                                   std::function<void()> onPurchased, const CaseData* fromCaseData) {
    ShowCanvas();
    if (ItemInspector* panel = EnsureItemInspectPanel())
        panel->Init(item, customTitle, std::move(onPurchased), std::move(onClose), fromCaseData);
}

// Shares its parameter list with the item overload, but the title and the callbacks are left
// unnamed because a case does not use them.
void AlltimeUIManager::InspectItem(const CaseData& crate, const std::string&, std::function<void()>,
                                   std::function<void()>, const CaseData*) {
    if (CaseOpener* panel = EnsureCasePanel()) panel->Init(crate, false);
}

// The weapon form also ignores the title and the callbacks, and gives the inspector nothing but
// the weapon.
void AlltimeUIManager::InspectItem(const Weapon& weapon, const std::string&, std::function<void()>,
                                   std::function<void()>, const CaseData*) {
    ShowCanvas();
    if (ItemInspector* panel = EnsureItemInspectPanel()) panel->Init(weapon);
}

void AlltimeUIManager::ShowMyFriendList() {
    // Where accounts are not enabled there is no list to show, so the game's site is opened
    // instead.
    if (!SdkManager::AccountsEnabled()) {
        engine::Application::Current().OpenURL(GAME_SITE_URL);
        return;
    }
    if (myFriendList) myFriendList->Show();
}

// ---- Other services ----

std::string AlltimeUIManager::GetAuthToken() {
    static constexpr std::string_view kKey = "authtoken=";
    const std::string& url = engine::Application::Current().absoluteURL;
    // Works on the raw address of the page: "?authtoken=abc&x=1#top" gives "abc", and an address
    // without the key gives an empty string.
    size_t at = url.find(kKey);
    if (at == std::string::npos) return "";
    // The token ends where the next query parameter or the fragment begins.
    size_t start = at + kKey.size();
    size_t end = url.find_first_of("&#", start);
    return TextHelpers::WithoutBlanks(url.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

std::string AlltimeUIManager::LimitStringCharacters(const std::string& inputString, int characterLimit) {
    // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
    // number and let the full text through.
    size_t limit = static_cast<size_t>(std::max(characterLimit, 0));
    // Limits count characters, not bytes. "héllo" with a limit of 5 comes back unchanged although
    // it has 6 bytes, and with a limit of 2 it becomes "hé...".
    if (limit >= Utf8Length(inputString)) return inputString;
    return inputString.substr(0, Utf8Prefix(inputString, limit)) + "...";
}

void AlltimeUIManager::DownloadAndSetImage(const std::string& url,
                                           const std::vector<engine::Ref<engine::RawImage>>& rawImgs) {
    if (AlltimeUIManager* overlay = instance()) overlay->InstanceDownloadAndSetImage(url, rawImgs);
    else DebugNew::LogError("DownloadAndSetImage: no overlay to download " + url);
}

void AlltimeUIManager::InstanceDownloadAndSetImage(const std::string& url,
                                                   const std::vector<engine::Ref<engine::RawImage>>& rawImgs) {
    // An address of nothing but blanks falls back to the default avatar, so an account without a
    // picture still shows one.
    std::string address = TextHelpers::WithoutBlanks(url).empty() ? DEFAULT_AVATAR_URL : url;
    // Pictures come from the world's served map, so one must be registered there under exactly
    // this address beforehand. When it is absent, the images keep the texture they had.
    auto served = servedPictures().find(address);
    if (served == servedPictures().end()) {
        DebugNew::LogError("Image download failed: " + address);
        return;
    }
    // Images destroyed in the meantime are skipped; the others share the one texture.
    for (const auto& image : rawImgs)
        if (image) image->texture = served->second;
}

void AlltimeUIManager::OnApplicationFocus(bool hasFocus) {
    // The sound is looked up at each change of focus, so it is found in whichever scene is loaded
    // now. Muting leaves the source itself running, so nothing has to be restarted when the focus
    // returns.
    if (engine::GameObject* nature = world().Find("NatureSound", true))
        if (auto* source = nature->GetComponent<engine::AudioSource>()) source->mute = !hasFocus;
    if (auto& menuMusic = featureHooks().menuMusic)
        if (auto* source = menuMusic()) source->mute = !hasFocus;
}

// ---- Messages from the hosting page ----

bool AlltimeUIManager::OnHostMessage(const std::string& method, const std::string& text) {
    // Maps the page's method names to handlers. False tells the caller that the message was not
    // meant for the overlay.
    if (method == "OnNewVersionDetected") OnNewVersionDetected(text);
    else if (method == "OnGotClipboard") OnGotClipboard(text);
    else if (method == "OnClanDataChanged") OnClanDataChanged();
    else return false;
    return true;
}

void AlltimeUIManager::OnNewVersionDetected(const std::string& newVersion) {
    const std::string& url = engine::Application::Current().absoluteURL;
    // On these addresses the new version is announced by a notice instead of the dialog, so work
    // there is not interrupted.
    if (TextHelpers::Contains(url, "localhost") || TextHelpers::Contains(url, DEV_HOST) || TextHelpers::Contains(url, "skip-version-check")) {
        ShowErrorNotification("v" + newVersion + " available (not-forcing [dev])", false);
        return;
    }
    const std::string& appVersion = engine::Application::Current().version;
    // The page may name a version that the app already has or has passed, which needs no dialog.
    // One that can't be parsed still leads to it.
    if (!PageVersionIsNewer(appVersion, newVersion)) return;
    Dialog("New Version",
           "New version is Available!\nCurrent: v" + Without(appVersion, 'v') + ", New: v" + newVersion + ". Update?",
           RequestNewVersion, RequestNewVersion);
}

// Hands the page's text to ClipboardReader, the class that PasteShortcut asks for the clipboard.
void AlltimeUIManager::OnGotClipboard(const std::string& clipboard) { ClipboardReader::OnGotClipboard(clipboard); }

void AlltimeUIManager::OnClanDataChanged() {
    if (auto& onClanDataChanged = featureHooks().onClanDataChanged) onClanDataChanged();
}

} // namespace zarn
