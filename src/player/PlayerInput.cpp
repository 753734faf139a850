/*
 * Answers the player's input questions (move, look, fire, aim, jump, weapon slots) from keys,
 * gamepad triggers or touch buttons, and keeps the crosshair, health panel and key labels in step
 * with pause, resume and emotes. Awake settles ownership and device, OnEnable ties pause and
 * resume to the cursor lock events, and Update refreshes the trigger edges, the bomb mode's aim
 * toggle and the battle royale Alt state. The queries change nothing: they test their gates, then
 * read one device. Several gates, such as disableMovement() and editingInventory(), are static and
 * so shared by all instances. On copies that are not the owner's, the lifecycle methods do
 * nothing.
 */
#include "player/PlayerInput.h"

#include "catalogue/GameMode.h"
#include "combat/Shooter.h"
#include "combat/Weapon.h"
#include "engine/Application.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/TemplateRegistry.h"
#include "engine/Time.h"
#include "front/SettingsPanel.h"
#include "menus/ChatManager.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/CharacterAnimatorManager.h"
#include "player/CursorController.h"
#include "player/KeybindManager.h"
#include "player/MobileControls.h"
#include "player/MobileGameButton.h"
#include "player/PlayerController.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/console/Console.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Room.h"
#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"

#include <limits>
#include <optional>

namespace zarn {

namespace {

using engine::KeyCode;

constexpr int kRightMouseButton = 1;
constexpr float kTriggerThreshold = 0.25f;
constexpr float kFireGuardAfterResume = 0.5f;
constexpr float kCrouchGuardAfterEnable = 0.2f;
// Counted in seconds from PlayerController::landedBrTime; see Dance().
constexpr float kDanceGuardAfterLanding = 1;
constexpr float kArrowHintSeconds = 2;
constexpr float kHintSpawnWindow = 30;
constexpr float kHintShowSeconds = 5;
constexpr float kFirstCrosshairDelay = 0.1f;
constexpr int kHiddenCrosshairStyle = 3;
constexpr int kHealthLabelChild = 1;
constexpr int kAmmoIconCount = 3;

const engine::Vector2 kPausedHealthPosition{126, 14.34131f};
const engine::Vector2 kPlayingHealthPosition{9.100708f, 14.34131f};

engine::Input& In() { return engine::Input::Current(); }
float Now() { return engine::Time::Current().time; }

// Empty until a game mode is known. An empty optional never equals an id, so comparisons such as
// the one in IsGunGame() are then simply false.
std::optional<int> CurrentModeId() {
    const GameModePtr& mode = NetworkManager::currentGameMode();
    if (!mode) return std::nullopt;
    return mode->id;
}

bool IsGunGame() { return CurrentModeId() == GameMode::GUN_GAME_ID; }

// A missing map or panel counts as closed here, whereas Look() treats the same case as a reason to
// stay still.
bool PausePanelOpen() {
    MapInfo* map = MapInfo::instance();
    return map && map->gamePausedPanel && map->gamePausedPanel->activeSelf();
}

bool BuyMenuOpen() {
    SearchAndDestroyManager* bomb = SearchAndDestroyManager::Instance();
    return bomb && bomb->IsBuyMenuOpen();
}

// The mode is recognised by its manager existing, not by a round being under way; code that needs
// a running battle royale asks GameIsRunning() instead.
bool BombMode() { return SearchAndDestroyManager::Instance() != nullptr; }
bool RoyaleMode() { return BattleRoyaleManager::Instance() != nullptr; }

// Without its movement controller the player has never landed.
float LandedBrTime(const PlayerController* controller) {
    return controller ? controller->landedBrTime : std::numeric_limits<float>::max();
}

// A button that is not wired reads as not pressed, so the queries need to check only the touch
// controls themselves.
bool ButtonDown(const engine::Ref<MobileGameButton>& button) { return button && button->getKeyDown; }
bool ButtonUp(const engine::Ref<MobileGameButton>& button) { return button && button->getKeyUp; }
bool ButtonHeld(const engine::Ref<MobileGameButton>& button) { return button && button->getKey; }

void SetActive(engine::Transform* t, bool active) {
    if (t) t->gameObject().SetActive(active);
}

// Accepts null and returns null for a childless transform, so calls can be chained down a
// hierarchy of unknown depth.
engine::Transform* Child0(engine::Transform* t) { return t && t->childCount() > 0 ? t->GetChild(0) : nullptr; }

engine::RectTransform* RectOfChild(engine::RectTransform& parent, int index) {
    engine::Transform& t = parent.transform();
    return index < t.childCount() ? t.GetChild(index)->GetComponent<engine::RectTransform>() : nullptr;
}

void PlaceHealthPanel(engine::RectTransform* rect, engine::Vector2 position) {
    if (rect) rect->anchoredPosition = position;
}

// Null while there is no local player, or when it carries no PlayerInput; the console commands
// report that case as text.
PlayerInput* LocalPlayerInput() {
    engine::GameObject* player = nullptr;
    if (!NetworkManager::TryGetMyPlayer(player)) return nullptr;
    return player->GetComponentInChildren<PlayerInput>(true);
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

} // namespace

// ---- Queries ----

bool PlayerInput::KeyDown(int action) const { return In().GetKeyDown(KeybindManager::currentKeys()[action]); }
// The binding table is asked for on each call and not cached, so a query always uses the keys in
// force at that moment.
bool PlayerInput::KeyHeld(int action) const { return In().GetKey(KeybindManager::currentKeys()[action]); }
bool PlayerInput::KeyUp(int action) const { return In().GetKeyUp(KeybindManager::currentKeys()[action]); }

// With forceTruth the gates are skipped and the raw stick or axes are returned even while movement
// is disabled. The touch path is gated by disableMovement() alone and does not ask Blocked().
engine::Vector2 PlayerInput::Movement(bool forceTruth) const {
    if (isMobile) {
        if ((disableMovement() && !forceTruth) || !currentMobileControls) return {};
        return {currentMobileControls->Horizontal, currentMobileControls->Vertical};
    }
    if (!forceTruth && (disableMovement() || Blocked())) return {};
    return {In().GetAxisRaw("Horizontal"), In().GetAxisRaw("Vertical")};
}

// Serves touch drags only: without touch controls the result is zero.
engine::Vector2 PlayerInput::Look() const {
    MapInfo* map = MapInfo::instance();
    if (editingInventory() || !map || !map->gamePausedPanel || map->gamePausedPanel->activeSelf()) return {};
    // An emote sets isPaused as well, so isDancing is the exception that lets the player keep
    // looking around while dancing.
    if ((isPaused && !isDancing) || isChatFocused() || BuyMenuOpen()) return {};
    if (!currentMobileControls) return {};
    return currentMobileControls->deltaLook * MOBILE_SENS_MUTLI;
}

// Returns whether fire is held and reports the press and release edges through the two references.
// Both are cleared first, so each early return also means no edge. After a resume at 10.0 s, a
// query at 10.4 s still gives false; from 10.5 s on the buttons count again.
bool PlayerInput::Shooting(bool& shootDown, bool& shootUp) const {
    shootDown = shootUp = false;
    if (editingInventory() || BuyMenuOpen() || PausePanelOpen() || disableShooting() || Blocked()) return false;
    // The click that resumes from the pause menu must not fire.
    if (Now() - lastResumedTime < kFireGuardAfterResume) return false;
    if (isMobile) {
        if (!currentMobileControls) return false;
        const auto& button = currentMobileControls->shootButton;
        shootDown = ButtonDown(button);
        shootUp = ButtonUp(button);
        return ButtonHeld(button);
    }
    // rtDown and rtCurrent come from the last UpdateTriggers(), so the trigger acts as a second
    // fire key.
    shootDown = KeyDown(KeybindManager::kFire) || rtDown;
    shootUp = KeyUp(KeybindManager::kFire);
    return KeyHeld(KeybindManager::kFire) || rtCurrent;
}

// Always false on phones and in a vehicle. In the bomb mode aiming is a toggle flipped by
// UpdateModeKeys(); elsewhere it lasts as long as a key, the right button or the left trigger is
// held. The gates only mask the toggle without resetting it, so an aim switched on before a pause
// is on again afterwards.
bool PlayerInput::Aiming() const {
    if ((shooter && shooter->currentATV) || editingInventory() || Blocked() || isMobile) return false;
    if (BombMode()) return aimToggleOn;
    return KeyHeld(KeybindManager::kAim) || In().GetMouseButton(kRightMouseButton) || ltCurrent;
}

bool PlayerInput::JumpDown() const {
    if (disableMovement() || Blocked()) return false;
    if (isMobile) return currentMobileControls && ButtonDown(currentMobileControls->jumpButton);
    return KeyDown(KeybindManager::kJump) || In().GetButtonDown("Jump");
}

// Unlike the other queries this is true while Blocked(), so a caller waiting for the release is
// not left with jump held. In that state it is a level and not an edge: it repeats on every call
// until the block ends.
bool PlayerInput::JumpUp() const {
    if (Blocked()) return true;
    if (isMobile) return currentMobileControls && ButtonUp(currentMobileControls->jumpButton);
    return KeyUp(KeybindManager::kJump) || In().GetButtonUp("Jump");
}

// The four slot queries do not ask disableShooting(), so a weapon can be chosen while firing is
// disabled.
bool PlayerInput::FirstWeaponDown() const {
    if (Blocked()) return false;
    if (isMobile) return currentMobileControls && ButtonDown(currentMobileControls->weapon1Button);
    return KeyDown(KeybindManager::kSlot1);
}

bool PlayerInput::SecondWeaponDown() const {
    if (Blocked()) return false;
    if (isMobile) return currentMobileControls && ButtonDown(currentMobileControls->weapon2Button);
    return KeyDown(KeybindManager::kSlot2);
}

bool PlayerInput::ThirdWeaponDown() const {
    if (Blocked()) return false;
    if (isMobile) return currentMobileControls && ButtonDown(currentMobileControls->weapon3Button);
    return KeyDown(KeybindManager::kSlot3);
}

bool PlayerInput::ForthWeaponDown() const {
    if (Blocked()) return false;
    if (isMobile) return currentMobileControls && ButtonDown(currentMobileControls->weapon4Button);
    return KeyDown(KeybindManager::kSlot4);
}

bool PlayerInput::Reload() const {
    if (Blocked()) return false;
    if (isMobile) return currentMobileControls && ButtonDown(currentMobileControls->reloadButton);
    return KeyDown(KeybindManager::kReload) || In().GetButtonDown("X");
}

bool PlayerInput::Dance() const {
    // Before the landing landedBrTime is the largest float; adding 1 leaves it unchanged, so the
    // test holds for the whole skydive. After a landing at 40 s, emotes are allowed from 41 s.
    if (BattleRoyaleManager::GameIsRunning() && Now() < LandedBrTime(playerController.get()) + kDanceGuardAfterLanding)
        return false;
    if (Blocked()) return false;
    if (isMobile) return currentMobileControls && ButtonDown(currentMobileControls->danceButton);
    return KeyDown(KeybindManager::kDance) || In().GetButtonDown("B");
}

// Shares the reload key and the touch reload button with Reload(), so one press can make both true
// in the same frame and the caller has to choose between them.
bool PlayerInput::Inspect() const {
    if (BattleRoyaleManager::GameIsRunning() && !(playerController && playerController->landedBr())) return false;
    if (Blocked() || Aiming()) return false;
    if (isMobile) return currentMobileControls && ButtonDown(currentMobileControls->reloadButton);
    return KeyDown(KeybindManager::kInspect) || KeyDown(KeybindManager::kReload) || In().GetButtonDown("X");
}

// Crouch is ignored for the first 0.2 s after OnEnable(), so a key still held from before does not
// count at once: enabled at 5.0 s, it is read from 5.2 s.
bool PlayerInput::Crouch() const {
    if (Now() - enabledTime < kCrouchGuardAfterEnable || Blocked()) return false;
    if (isMobile) return currentMobileControls && ButtonHeld(currentMobileControls->crouchButton);
    return KeyHeld(KeybindManager::kCrouch);
}

// Has no gate, so the pause button is still reported while other input is blocked.
bool PlayerInput::MobilePausedDown() const {
    return isMobile && currentMobileControls && ButtonDown(currentMobileControls->pauseButton);
}

// ---- Pause, emotes and the crosshair ----

void PlayerInput::ShowCrosshair(bool show) {
    // Three levels are switched: the wrapper, its first child and that child's first child. Hiding
    // turns each of them off, so activating only the wrapper later would leave the inner ones
    // dark.
    if (!crosshairParentParent) return;
    crosshairParentParent->SetActive(show);
    engine::Transform* child = Child0(&crosshairParentParent->transform());
    SetActive(child, show);
    SetActive(Child0(child), show);
}

void PlayerInput::OnPause() {
    // The emote ends first: its end resumes a phone's input, which the pause must not see.
    if (auto* animator = GetComponentInChildren<CharacterAnimatorManager>(true)) animator->ForceStopDance();
    if (!BombMode() && !RoyaleMode()) PlaceHealthPanel(healthRectTransform.get(), kPausedHealthPosition);
    isPaused = true;
    if (crosshairParentParent) crosshairParentParent->SetActive(false);
    isDancing = false;
    // The bomb mode's buy phase is played on the touch controls while paused.
    if (currentMobileControls && !BombMode()) currentMobileControls->gameObject().SetActive(false);
    // Read afresh at each pause, so the flag tells a pause caused by typing in the chat from one
    // caused by the menu.
    isChatFocused() = ChatManager::IsChatInputFieldFocused();
}

void PlayerInput::OnResume() {
    // Starts the half-second fire guard in Shooting().
    lastResumedTime = Now();
    if (!BombMode()) PlaceHealthPanel(healthRectTransform.get(), kPlayingHealthPosition);
    isPaused = false;
    ShowCrosshair(true);
    // Key bindings may have changed during the pause, so the slot labels are written again.
    RefreshWeaponKeyTxts();
    if (currentMobileControls) currentMobileControls->gameObject().SetActive(true);
}

// Called with false when an emote begins and true when it ends. While it runs, isPaused holds back
// the input and isDancing marks the pause as an emote's.
void PlayerInput::OnDanceStatus(bool isFinished) {
    if (!isFinished) {
        isDancing = true;
        isPaused = true;
        if (crosshairParentParent) crosshairParentParent->SetActive(false);
        return;
    }
    isDancing = false;
    // With a free cursor on a desktop the player is still in a menu, so the pause stays until the
    // lock event runs OnResume(). A phone has no cursor to lock and is released directly.
    if (CursorController::isCursorLocked() || isMobile) isPaused = false;
    ShowCrosshair(!PausePanelOpen());
}

// Brings back the crosshair that EnableCrosshair() keeps hidden during a running battle royale.
void PlayerInput::Land() { ShowCrosshair(true); }

void PlayerInput::EnableCrosshair() {
    if (BattleRoyaleManager::GameIsRunning()) {
        ShowCrosshair(false);
        return;
    }
    // Outside the bomb mode this call also releases movement and shooting; in the bomb mode both
    // flags are left as they are.
    if (!BombMode()) disableMovement() = disableShooting() = false;
    Weapon* weapon = shooter ? shooter->currentLocalWeapon.get() : nullptr;
    // For this style the crosshair is not turned on, but neither is it turned off: its state stays
    // what it was.
    bool hiddenStyle = weapon && weapon->crosshairStyle == kHiddenCrosshairStyle;
    if (!hiddenStyle && !PausePanelOpen()) ShowCrosshair(true);
}

void PlayerInput::OnGameEnded() {
    if (crosshairParentParent) crosshairParentParent->SetActive(false);
}

// ---- Loadout and labels ----

void PlayerInput::OnInventoryChanged() {
    if (isMobile && currentMobileControls) currentMobileControls->UpdateWeaponUIs(IsGunGame());
    RefreshWeaponKeyTxts();
}

void PlayerInput::OnClassChangedExternally() { OnInventoryChanged(); }

void PlayerInput::RefreshWeaponKeyTxts() {
    const bool gunGame = IsGunGame();
    const auto& keys = KeybindManager::currentKeys();
    const KeyCode slotKeys[] = {keys[KeybindManager::kSlot1], keys[KeybindManager::kSlot2],
                                keys[KeybindManager::kSlot3]};
    // Bounded by both the three slots and the list's size, and empty entries are skipped, so a
    // layout with fewer labels works. The fourth slot has no label.
    for (int i = 0; i < 3 && i < static_cast<int>(weaponKeyTxts.size()); ++i) {
        if (!weaponKeyTxts[i]) continue;
        // Gun game has one weapon at a time: the labels show the ladder's rung instead.
        weaponKeyTxts[i]->text =
            gunGame ? std::to_string(Shooter::currentGunGameWeaponIndex()) : ConvertToShortString(slotKeys[i]);
    }
}

// The reference is cleared so that later checks find no controls and a second call does nothing.
// isMobile stays set, so the queries then answer "not pressed" and do not fall back to the
// keyboard.
void PlayerInput::KillMobileControls() {
    if (currentMobileControls) world().Destroy(currentMobileControls->gameObject());
    currentMobileControls.Reset();
}

// Gives a label of at most three characters, or an empty one for keys not covered here. The ranges
// below rely on consecutive codes within each key group.
std::string PlayerInput::ConvertToShortString(KeyCode keyCode) {
    const int code = static_cast<int>(keyCode);
    switch (keyCode) {
    case KeyCode::Return: return "RT";
    case KeyCode::Escape: return "ES";
    case KeyCode::LeftShift:
    case KeyCode::RightShift: return "SH";
    case KeyCode::RightControl: return "RC";
    case KeyCode::LeftControl: return "LC";
    case KeyCode::RightAlt: return "RA";
    case KeyCode::LeftAlt: return "LA";
    default: break;
    }
    if (keyCode >= KeyCode::Alpha0 && keyCode <= KeyCode::Alpha9)
        return std::to_string(code - static_cast<int>(KeyCode::Alpha0));
    // F1 has offset 0, hence the added 1: F5 has offset 4 and gives "F5". Digits and mouse buttons
    // count from 0, so Mouse0 gives "M0".
    if (keyCode >= KeyCode::F1 && keyCode <= KeyCode::F12)
        return "F" + std::to_string(code - static_cast<int>(KeyCode::F1) + 1);
    if (keyCode >= KeyCode::Mouse0 && keyCode <= KeyCode::Mouse6)
        return "M" + std::to_string(code - static_cast<int>(KeyCode::Mouse0));
    // Letter codes are the lower-case characters: Q is 113, and 113 - 97 + 65 = 81, which is 'Q'.
    if (keyCode >= KeyCode::A && keyCode <= KeyCode::Z) return std::string(1, static_cast<char>(code - 'a' + 'A'));
    return {};
}

// ---- Console ----

std::string PlayerInput::logMove() {
    // The reasons are tested in order and only the first that applies is reported; another may
    // still hold once it is cleared.
    PlayerInput* input = LocalPlayerInput();
    if (!input) return "no PlayerInput found";
    if (disableMovement()) return "can't move, disableMovement is True";
    if (input->isPaused) return "can't move, isPaused is True";
    if (isChatFocused()) return "can't move, isChatFocused is True";
    return "You can move";
}

// Tests the same conditions as the gates in Look(), so a gate added there needs a line here too.
std::string PlayerInput::logLook() {
    PlayerInput* input = LocalPlayerInput();
    if (!input) return "no PlayerInput found";
    if (editingInventory()) return "can't look, editingInventory";
    MapInfo* map = MapInfo::instance();
    if (!map) return "can't look, MapInfo.instance == null";
    if (!map->gamePausedPanel) return "can't look, MapInfo.instance.gamePausedPanel is null";
    if (map->gamePausedPanel->activeSelf()) return "can't look, MapInfo.instance.gamePausedPanel.activeSelf";
    if (input->isPaused && !input->isDancing)
        return std::string("can't look, (isPaused && !isDancing), isPaused=") + BoolText(input->isPaused) +
               ", isDancing=" + BoolText(input->isDancing);
    if (isChatFocused()) return "can't look, isChatFocused";
    if (BuyMenuOpen())
        return "can't look, (SearchAndDestroyManager.Instance != null && SearchAndDestroyManager.Instance.IsBuyMenuOpen)";
    return "You can look.";
}

void PlayerInput::SetTargetFrameRate(int targetFrameRate) {
    engine::Application::Current().targetFrameRate = targetFrameRate;
}

// The lambdas capture nothing and look the player up when they run, so the commands remain valid
// across respawns.
void PlayerInput::RegisterConsoleCommands(services::console::Console& console) {
    console.AddCommand("logMove", "Tells why the player cannot move", [] { return logMove(); });
    console.AddCommand("logLook", "Tells why the player cannot look around", [] { return logLook(); });
    console.AddCommand("SetTargetFrameRate", "Sets the target frame rate",
                       [](int targetFrameRate) { SetTargetFrameRate(targetFrameRate); });
}

// ---- Lifecycle ----

void PlayerInput::Awake() {
    // Without a NetworkView above it, the object keeps isMine at its default value.
    if (auto* view = GetComponentInParent<services::realtime::NetworkView>()) isMine = view->IsMine();
    if (!isMine) return;
    isMobile = PlatformDetector::isMobile();
    if (!isMobile) return;
    // If no controls are created, currentMobileControls stays empty and the touch queries return
    // nothing.
    if (engine::GameObject* controls = engine::TemplateRegistry::Current().Instantiate(mobileControlsTemplate)) {
        currentMobileControls = controls->GetComponentInChildren<MobileControls>(true);
        if (currentMobileControls) currentMobileControls->UpdateWeaponUIs(IsGunGame());
    }
    for (auto& obj : disableForMobile)
        if (obj) obj->SetActive(false);
}

void PlayerInput::OnEnable() {
    if (!isMine) return;
    enabledTime = Now();
    RefreshWeaponKeyTxts();
    // The chat may have taken focus before this object was listening, so that pause is applied by
    // hand.
    if (ChatManager::IsChatInputFieldFocused()) OnPause();
    lostLockSubscription = CursorController::OnLostLock().Add([this] { OnPause(); });
    lockSubscription = CursorController::OnLock().Add([this] { OnResume(); });
    listening = true;
    // Comes after the subscriptions, so a lost-lock event raised by this call would reach
    // OnPause().
    if (!isMobile && !CursorController::isCursorLocked()) CursorController::StaticOnEscape();
}

void PlayerInput::OnDisable() {
    // Set only once OnEnable() has subscribed, so other players' copies, or a second disable,
    // never remove subscriptions they do not hold.
    if (!listening) return;
    CursorController::OnLostLock().Remove(lostLockSubscription);
    CursorController::OnLock().Remove(lockSubscription);
    listening = false;
}

void PlayerInput::Start() {
    if (!isMine) return;
    mouseFlick() = engine::PlayerPrefs::Current().GetFloat("mouseFlick", SettingsPanel::DEFAULT_MOUSE_FLICK_FIX);
    ApplyModeLayout();
    // The weapon and the mode managers settle in the first frames; the crosshair is asked twice.
    Invoke("EnableCrosshair", kFirstCrosshairDelay, [this] {
        EnableCrosshair();
        SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
    });
    // Runs at 0.2 s. Outside the bomb mode and a running battle royale it also clears the movement
    // and shooting flags a second time.
    Invoke("EnableCrosshairAgain", 2 * kFirstCrosshairDelay, [this] { EnableCrosshair(); });
}

// Only the bomb mode and battle royale change the layout, and the bomb mode wins if both managers
// exist. All values are absolute, so running it again gives the same result.
void PlayerInput::ApplyModeLayout() {
    const bool bomb = BombMode();
    const bool royale = RoyaleMode();
    if (!bomb && !royale) return;
    if (engine::RectTransform* health = healthRectTransform.get()) {
        engine::RectTransform* label = RectOfChild(*health, kHealthLabelChild);
        if (bomb) {
            health->transform().SetLocalScale({0.5f, 0.5f, 1});
            health->sizeDelta.x = 800;
            if (label) {
                label->anchoredPosition = {0, 0};
                label->transform().SetLocalScale({1.7f, 1.7f, 0});
            }
        } else {
            // Anchors and pivot sit at the bottom centre, so the position below puts the panel's
            // lower edge 15 units above its parent's.
            health->anchorMin = health->anchorMax = health->pivot = {0.5f, 0};
            health->anchoredPosition = {9.100708f, 15};
            health->transform().SetLocalScale({0.8f, 0.8f, 1});
            health->sizeDelta.x = 700;
            if (label) {
                label->anchoredPosition = {200, -52};
                label->transform().SetLocalScale({1, 1, 0});
            }
        }
    }
    if (!ammoPanel) return;
    engine::Transform& ammo = ammoPanel->transform();
    ammo.SetLocalScale(engine::Vector3::one() * 0.7f);
    // Handles at most three icons, or fewer if the panel has fewer children; each icon and its
    // first child are tinted white.
    for (int i = 0; i < kAmmoIconCount && i < ammo.childCount(); ++i) {
        engine::Transform* icon = ammo.GetChild(i);
        if (auto* image = icon->gameObject().GetComponent<engine::Image>()) image->color = engine::Color::white();
        if (engine::Transform* inner = Child0(icon))
            if (auto* image = inner->gameObject().GetComponent<engine::Image>()) image->color = engine::Color::white();
    }
}

void PlayerInput::Update() {
    if (!isMine) return;
    // spawnTime is taken on the first updated frame and not in Awake(), so the hint's 30-second
    // window starts when play does.
    if (!firstFrameSeen) {
        firstFrameSeen = true;
        spawnTime = Now();
    }
    UpdateTriggers();
    UpdateKeyboardHint();
    UpdateModeKeys();
}

// The "last" values must be written after the edges are computed, or no press would ever be seen.
// With RT at 0.1, 0.4 and 0.6 on three frames, rtCurrent is false, true, true and rtDown is true
// on the second only. An edge lasts until the next Update().
void PlayerInput::UpdateTriggers() {
    ltCurrent = In().GetAxis("LT") > kTriggerThreshold;
    rtCurrent = In().GetAxis("RT") > kTriggerThreshold;
    ltDown = ltCurrent && !ltLast;
    rtDown = rtCurrent && !rtLast;
    ltLast = ltCurrent;
    rtLast = rtCurrent;
}

void PlayerInput::UpdateKeyboardHint() {
    if (!WASDtutorial) return;
    const engine::Input& input = In();
    const float now = Now();
    bool wasd = input.GetKey(KeyCode::W) || input.GetKey(KeyCode::A) || input.GetKey(KeyCode::S) ||
                input.GetKey(KeyCode::D);
    if (input.GetKey(KeyCode::UpArrow) || input.GetKey(KeyCode::DownArrow) || input.GetKey(KeyCode::LeftArrow) ||
        input.GetKey(KeyCode::RightArrow))
        lastArrowTime = now;
    // Zero means not shown yet; the time is shared between player objects, so a respawn does not
    // restart it. First shown at 12 s, the hint can reappear until 17 s and then never again.
    // Within that span it needs an arrow key used in the last 2 s and no WASD key held.
    float& firstShown = firstTimeShowedWASDTutorial();
    // Arrow-key players are told once per run, briefly, that WASD moves.
    bool show = !wasd && now - lastArrowTime < kArrowHintSeconds && now - spawnTime < kHintSpawnWindow &&
                (firstShown == 0 || now - firstShown < kHintShowSeconds);
    if (show && firstShown == 0) firstShown = now;
    WASDtutorial->SetActive(show);
}

void PlayerInput::UpdateModeKeys() {
    const engine::Input& input = In();
    if (BattleRoyaleManager::GameIsRunning()) {
        bool alt = input.GetKey(KeyCode::LeftAlt);
        // Acts only when Alt changes, so the cursor and the panels are switched once per press and
        // once per release and not on every frame.
        if (alt == lastAlt) return;
        lastAlt = alt;
        CursorController::SoftShowCurosr(alt);
        // Holding Alt counts as editing the inventory, which stops looking, shooting and aiming
        // until the key is released.
        editingInventory() = alt;
        for (auto& obj : alts)
            if (obj) obj->SetActive(alt);
        return;
    }
    // Flips once per press, for Aiming() to read. It is not reached while a battle royale runs,
    // because that branch returns first.
    if (BombMode() && (KeyDown(KeybindManager::kAim) || input.GetMouseButtonDown(kRightMouseButton)))
        aimToggleOn = !aimToggleOn;
}

} // namespace zarn
