/*
 * Runs the in-match menus of the match controller: pausing and resuming, panels fetched on demand,
 * invites, class changes, the name tag, missions, rewards, console commands and the low-texture
 * mode. OnEscape opens the pause menu and stamps the time, ShowGamePausedUI fills it, and
 * ResumeGame checks that stamp before it picks spawn, spectator or bomb-defuse view. Work that
 * ends later, such as downloads, store writes and popups, holds an engine::Ref to the controller
 * and tests it first, because the scene may be gone by then. Spectating, respawning and texture
 * removal are coroutines spread over frames.
 */
#include "rooms/MapInfo.h"

#include "catalogue/Item.h"
#include "catalogue/RoomProperties.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponClass.h"
#include "catalogue/ZP.h"
#include "combat/Shooter.h"
#include "data/PlayerDataStore.h"
#include "data/StreamingAssetsLoader.h"
#include "data/User.h"
#include "economy/LevelManager.h"
#include "economy/MissionManager.h"
#include "economy/MissionSlot.h"
#include "economy/PressYToGetSkinPanel.h"
#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/CavityEffect.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/SkinnedMeshRenderer.h"
#include "engine/TemplateRegistry.h"
#include "engine/Texture2D.h"
#include "engine/Toggle.h"
#include "front/ScreenTransition.h"
#include "front/SettingsPanel.h"
#include "menus/ChatManager.h"
#include "menus/ClanData.h"
#include "menus/LoginPanel.h"
#include "menus/NameTag.h"
#include "menus/ProfilePanel.h"
#include "menus/UIManager.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/MidgameReward.h"
#include "modes/SearchAndDestroyManager.h"
#include "modes/VozadaruziBackInCanvas.h"
#include "player/CursorController.h"
#include "player/DeadCamera.h"
#include "player/PlayerInput.h"
#include "player/SpectateCamera.h"
#include "player/VozadaruziDeadCamera.h"
#include "rooms/CopyPasteButton.h"
#include "rooms/LobbyPlayer.h"
#include "rooms/NetworkManager.h"
#include "services/console/Console.h"
#include "services/host/HostPage.h"
#include "services/realtime/PlayerTeams.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"
#include "shell/Popup.h"
#include "shell/SdkManager.h"
#include "shell/SetMyImage.h"
#include "shell/TextHelpers.h"

#include <algorithm>

namespace zarn {

namespace {

using services::realtime::RealtimeClient;

constexpr const char* SETTINGS_PANEL_TEMPLATE = "SettingsPanel";
constexpr const char* MISSIONS_PANEL_TEMPLATE = "MissionsPanel";
constexpr const char* BOMB_DEATH_CAMERA_TEMPLATE = "VozadaruziDeadCamera";
// ClosePausePanel plays this animator state instead of switching the panel off, so the name has to
// match a state in the panel's animator.
constexpr const char* PAUSE_CLOSE_STATE = "ClickToPlayEnd";
constexpr const char* INVITE_LABEL = "Invite";
constexpr const char* INVITE_COPIED_LABEL = "<size=28px>Copied!";
constexpr float INVITE_LABEL_SECONDS = 1.4f;
constexpr float MIDGAME_REWARD_RETRY_MIN = 60;
constexpr float MIDGAME_REWARD_RETRY_MAX = 120;
// Both ends can be paid out: FreeZP adds 1 to the upper one because the integer Range leaves its
// upper bound out.
constexpr int FREE_ZP_MIN = 20;
constexpr int FREE_ZP_MAX = 34;
// Frames the old player object gets to leave every client before its successor is made.
constexpr int SPAWN_HANDOVER_FRAMES = 4;
// The chat moves between these two anchors as the menu opens and closes. Bomb-defuse matches keep
// their own chat position in both directions, and battle royale skips the move on opening.
constexpr engine::Vector2 CHAT_PAUSE_POSITION{322, 108};
constexpr engine::Vector2 CHAT_PLAY_POSITION{205.941f, 108};
constexpr int SAMPLED_PIXELS = 100;
constexpr float BRIGHT_CHANNEL = 0.7f;

void HideAllBanners() { SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden); }

// Used by FreeZP to keep the ad-blocker message off these two channels.
bool OnPortal() {
    const SdkType channel = SdkManager::CurrentSdkType();
    return channel == SdkType::Poki || channel == SdkType::CrazyGames;
}

void SetAllActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->SetActive(active);
}

// Null before a NetworkManager exists, so callers test the result before reading the mode's name
// or id.
GameModePtr CurrentMode() { return NetworkManager::instance() ? NetworkManager::currentGameMode() : nullptr; }

// Null without a carrier. GetCurrentClass also reports the index through its argument, which
// nobody needs here.
WeaponClass* CurrentClass() {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    int classIndex = 0;
    return carrier ? carrier->GetCurrentClass(classIndex) : nullptr;
}

// Low-texture mode: the average of up to SAMPLED_PIXELS evenly spaced pixels.
engine::Color AverageColor(const std::shared_ptr<engine::Texture2D>& texture) {
    // Green marks a missing texture, which tells it apart from the black given to a texture
    // without pixels.
    if (!texture) {
        engine::Debug::LogError("Texture is null.");
        return engine::Color::green();
    }
    // An unreadable texture is read through a copy; the stand-in's copy always succeeds.
    engine::Texture2D readable = *texture;
    // The flag is set on the local copy, so the texture that other materials share keeps its own
    // setting.
    readable.isReadable = true;
    const std::vector<engine::Color>& pixels = readable.pixels;
    const int n = static_cast<int>(pixels.size());
    // A texture without pixels has no colour to average.
    if (n == 0) return engine::Color::black();
    const int m = std::min(n, SAMPLED_PIXELS);
    // Integer division keeps the last index in range, since (m - 1) * (n / m) is below n. With 250
    // pixels, m is 100 and step 2, so pixels 0, 2, ... 198 are read; with 40 pixels, m is 40 and
    // step 1, so all are read.
    const int step = n / m;
    engine::Color sum{0, 0, 0, 0};
    for (int k = 0; k < m; ++k) {
        const engine::Color& p = pixels[static_cast<std::size_t>(k * step)];
        sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
    }
    const float count = static_cast<float>(m);
    return {sum.r / count, sum.g / count, sum.b / count, sum.a / count};
}

// The first of the three properties that exists decides, and mainTexture counts only when none
// does. A property that exists but holds no texture still decides and gives the green of a missing
// texture; a material with no texture at all gives black.
engine::Color AverageColor(const engine::Material& material) {
    for (const char* property : {"Grid", "_MainTex", "_BaseMap"})
        if (auto it = material.textures.find(property); it != material.textures.end()) return AverageColor(it->second);
    if (!material.mainTexture) return engine::Color::black();
    return AverageColor(material.mainTexture);
}

// Builds a new material and leaves the old one untouched, so renderers still holding the old one
// do not change until their own turn comes.
std::shared_ptr<engine::Material> PlainMaterial(const engine::Material& old) {
    engine::Color c = AverageColor(old);
    // Halves colours with a bright channel and keeps alpha: (0.8, 0.6, 0.2) becomes (0.4, 0.3,
    // 0.1), while a largest channel of exactly 0.7 stays as it is.
    if (std::max({c.r, c.g, c.b}) > BRIGHT_CHANNEL) c = {c.r / 2, c.g / 2, c.b / 2, c.a};
    auto plain = std::make_shared<engine::Material>();
    plain->name = old.name;
    plain->shader = "Standard";
    plain->mainTexture = nullptr;
    plain->textures.erase("_MainTex");
    plain->textures.erase("Grid");
    // Squared distance from opaque black (0, 0, 0, 1), compared with a tiny limit rather than for
    // equality because the average is a float result. Transparent black (0, 0, 0, 0) is at
    // distance 1 and so does not count as opaque black.
    const float dr = c.r, dg = c.g, db = c.b, da = c.a - 1;
    const bool isOpaqueBlack = dr * dr + dg * dg + db * db + da * da < 1e-10f;
    if (auto it = plain->colors.find("MultiColor"); it != plain->colors.end() && !isOpaqueBlack) it->second = c;
    if (auto it = plain->colors.find("AddColor"); it != plain->colors.end()) it->second = engine::Color::black();
    if (auto it = plain->colors.find("emission"); it != plain->colors.end()) {
        it->second = engine::Color::black();
        plain->enabledKeywords.erase("_EMISSION");
    }
    plain->color = c;
    return plain;
}

} // namespace

// ---- The pause menu ----

void MapInfo::SetPauseBanners() {
    if (SearchAndDestroyManager::Instance()) SdkManager::SetBanners(BannerState::Bottom, BannerState::Hidden, BannerState::Right);
    else SdkManager::SetBanners(BannerState::Bottom, BannerState::Left, BannerState::Hidden);
}

void MapInfo::OnEscape() {
    // With the buy menu open nothing below runs, so the pause menu stays shut and the resume lock
    // is not restarted.
    if (SearchAndDestroyManager* bomb = SearchAndDestroyManager::Instance(); bomb && bomb->IsBuyMenuOpen()) return;
    ScreenTransition::Set(false);
    // Once the end-of-match panel exists, the pause menu is forced off instead of on and the
    // banners go away. This path leaves lastEscapeTime alone, so it does not delay a resume.
    const bool ended = currentGameEndedPanel.Alive();
    if (gamePausedPanel) gamePausedPanel->SetActive(!ended);
    if (ended) {
        HideAllBanners();
        return;
    }
    SetPauseBanners();
    if (PlatformDetector::isMobileWeb()) SetAllActive(hideForMobileWeb, false);
    // These lists are only switched off here, and an object in several lists is hidden as soon as
    // one of them applies.
    switch (SdkManager::CurrentSdkType()) {
    case SdkType::Poki: SetAllActive(hideForPoki, false); break;
    case SdkType::CrazyGames: SetAllActive(hideForCrazyGames, false); break;
    case SdkType::Android:
    case SdkType::iOS: SetAllActive(hideForAndroidAndIOS, false); break;
    default: break;
    }
    ShowGamePausedUI();
    // Stamped with game time, the same clock ResumeGame compares against; the two have to stay on
    // one clock for the lock timer to work.
    lastEscapeTime = world().time().time;
}

// Redraws the menu's contents without activating gamePausedPanel or stamping lastEscapeTime;
// OnEscape does both. OnUserChanged calls it too, so it can run when nobody paused, and it then
// still reports the end of gameplay to the SDK and removes death cameras.
void MapInfo::ShowGamePausedUI() {
    engine::World& w = world();
    ChatManager::Instance()->RefreshChatUI(-1);
    if (sscc) sscc->SetEnabled(w.prefs().GetInt("sscc", 0) == 1);
    if (SdkManager* sdk = SdkManager::Instance()) sdk->GameplayEnd();
    SetPauseBanners();
    if (canvas) canvas->gameObject().SetActive(true);

    const std::string nick = RealtimeClient::Of(w).NickName();
    if (usernameTxt) usernameTxt->text = TextHelpers::IsBlank(nick) ? GUEST_NAME : nick;
    const int level = LevelManager::GetLevel();
    if (lvlTxt) lvlTxt->text = std::to_string(level);
    for (auto* camera : w.FindObjectsOfType<DeadCamera>(true)) w.Destroy(camera->gameObject());
    const std::string coins = engine::Format("{0:n0}", {PlayerDataStore::GetInt("coins", 0)});
    for (const auto& text : coinTxts)
        if (text) text->text = coins;
    // The character holds the first weapon of the current class; an empty loadout leaves whatever
    // it held before.
    if (lobbyPlayer)
        if (WeaponClass* current = CurrentClass())
            if (std::vector<int> loadout = current->finalWeaponIndexes(); !loadout.empty())
                lobbyPlayer->SetWeapon(loadout.front(), -1);
    if (!SearchAndDestroyManager::Instance() && !BattleRoyaleManager::Instance()) AnchorChat(CHAT_PAUSE_POSITION);
    ShowSignedInView();
    // The scene's own camera fills in only while the local player has no object, since a player
    // object brings its own view.
    if (defaultCamera) {
        engine::GameObject* me = nullptr;
        defaultCamera->gameObject().SetActive(!NetworkManager::TryGetMyPlayer(me));
    }
    RedrawMissions();

    // Clears the bomb-defuse death view that ResumeGame put up, together with its screens. The
    // found pointers are tested for emptiness after the loop but not followed again, since their
    // objects are already handed to Destroy.
    std::vector<VozadaruziDeadCamera*> bombCameras = w.FindObjectsOfType<VozadaruziDeadCamera>(true);
    for (auto* camera : bombCameras) w.Destroy(camera->gameObject());
    if (bombCameras.empty()) return;
    for (auto* screen : w.FindObjectsOfType<VozadaruziBackInCanvas>(true)) w.Destroy(screen->gameObject());
    // ResumeGame switched the default camera off when it showed the death view, so it has to come
    // back now that the view is gone, whatever the player check above decided.
    if (defaultCamera) defaultCamera->gameObject().SetActive(true);
}

void MapInfo::ShowSignedInView() {
    // The login button shows in one case: accounts are enabled on this channel and nobody is
    // signed in. Where accounts are disabled, a guest gets the signed-in view.
    const bool shown = PlayerDataStore::IsLoggedIn() || !SdkManager::AccountsEnabled();
    SetAllActive(showIfLoggedIn, shown);
    if (loginBtn) loginBtn->SetActive(!shown);
    if (!shown) return;
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) {
        engine::Color background = engine::Color::white();
        // The picture's path is returned, while its background colour comes back through the last
        // argument, which starts as white.
        const std::string picture = overlay->GetProfilePictureOnIndex(PlayerDataStore::GetInt("pfp", 0),
                                                                      PlayerDataStore::GetInt("pfp-bg", 0), background);
        if (profileImage) SetMyImage::SetImageLoad(picture, profileImage.get(), engine::FilterMode::Bilinear, -1, true);
        if (profileBackgroundImage) profileBackgroundImage->color = background;
    }
    if (mainMenuUsernameTxt)
        mainMenuUsernameTxt->text = engine::Format(
            "<color=#CFCFCF>Welcome,</color>\n<size=200%><color=white>{0}</color>\n<size=120%><color=yellow>lvl {1}",
            {RealtimeClient::Of(world()).NickName(), LevelManager::GetLevel()});
}

// The character keeps its size on the menu whatever the screen. Bomb-defuse
// matches draw at the web render scale, so the camera makes up for it there; a
// scale of zero or less from a damaged store counts as none.
void MapInfo::SizeLobbyRenderCamera() {
    if (!lobbyRenderCamera) return;
    float a = 1;
    if (SearchAndDestroyManager::Instance() && SettingsPanel::CurrentRenderScaleWeb() > 0)
        a = 1 / SettingsPanel::CurrentRenderScaleWeb();
    // Width and height count equally against a 1920 by 960 screen. At that size the result is (1 +
    // 1) * 0.5 = 1; in a bomb-defuse match at render scale 0.5, a is 2 and the size becomes 2.
    lobbyRenderCamera->orthographicSize =
        (static_cast<float>(engine::Screen::width()) / 1920 + static_cast<float>(engine::Screen::height()) / 960) * 0.5f * a;
}

// With an animator the object is not switched off here, just moved to its closing state; without
// one it is deactivated at once.
void MapInfo::ClosePausePanel() {
    if (!gamePausedPanel) return;
    if (auto* animator = gamePausedPanel->GetComponent<engine::Animator>()) animator->Play(PAUSE_CLOSE_STATE);
    else gamePausedPanel->SetActive(false);
}

void MapInfo::AnchorChat(engine::Vector2 position) {
    if (!chatPanel) return;
    if (auto* rect = chatPanel->gameObject().GetComponent<engine::RectTransform>()) rect->anchoredPosition = position;
}

// Removes at most one death camera per call, unlike ShowGamePausedUI, which removes all it finds.
void MapInfo::DestroyOneDeadCamera() {
    if (auto* camera = world().FindObjectOfType<DeadCamera>(true)) world().Destroy(camera->gameObject());
}

// ---- Resuming ----

void MapInfo::ResumeGame(bool setDefaultCamera, bool force) {
    // Settles who the player comes back as, then closes the menu. The spectator and delayed-spawn
    // paths return early because their coroutines close the menu themselves after the object swap;
    // a running battle royale skips all spawning and goes straight to the closing steps.
    engine::World& w = world();
    if (!force) {
        const float lockTimer = PlatformDetector::isMobile() ? CursorController::mobileLockTimer : CursorController::lockTimer;
        // Too early a resume is dropped, not queued, so the player has to ask again. Before the
        // first pause lastEscapeTime is minus infinity, the difference is plus infinity, and the
        // test lets the call through.
        if (w.time().time - lastEscapeTime < lockTimer) return;
        if (SdkManager* sdk = SdkManager::Instance()) sdk->GameplayStart();
    }
    engine::GameObject* me = nullptr;
    const bool hasPlayer = NetworkManager::TryGetMyPlayer(me);
    NetworkManager* network = NetworkManager::instance();
    TeamSelectPanel* teamPanel = nullptr;

    if (SearchAndDestroyManager* bomb = SearchAndDestroyManager::Instance()) {
        const bool buying = bomb->currentGameState == SearchAndDestroyManager::GameState::BuyPhase;
        // Written on each resume that gets this far in a bomb-defuse match, with true or false, so
        // the first resume after the buy phase also lifts the block on moving and shooting.
        PlayerInput::disableMovement() = buying;
        PlayerInput::disableShooting() = buying;
        // A local object without a Shooter cannot fight, so it is treated like having no player.
        // Once the match is past waiting for players this shows the death view; while still
        // waiting, a client without any object is spawned.
        if (!hasPlayer || !me->GetComponent<Shooter>()) {
            if (bomb->currentGameState != SearchAndDestroyManager::GameState::WaitingForPlayers) {
                ShowBombDefuseDeathView();
                // Overrides the caller's wish, or the closing steps could switch the default
                // camera on alongside the death view.
                setDefaultCamera = false;
            } else if (!hasPlayer && network) {
                network->Respawn();
            }
        }
    } else if (!BattleRoyaleManager::GameIsRunning()) {
        ChatManager::ClearChatAndUnfocus();
        if (spectateToggle && spectateToggle->isOn()) {
            StartCoroutine(IenuSpectate());
            return;
        }
        // The spectate toggle is off but the local object is still a spectator: it has to be
        // destroyed and replaced by a player, which takes several frames.
        if (hasPlayer && me->GetComponent<SpectateCamera>()) {
            StartCoroutine(IenuDelayedSpawn());
            return;
        }
        // An open team panel means the choice is still pending, and spawning now would get ahead
        // of it.
        if (!hasPlayer && !TeamSelectPanel::TryGet(teamPanel) && network) network->Respawn();
    }

    CursorController::LockCursor(true);
    ClosePausePanel();
    HideAllBanners();
    if (!SearchAndDestroyManager::Instance()) AnchorChat(CHAT_PLAY_POSITION);
    if (defaultCamera) defaultCamera->gameObject().SetActive(setDefaultCamera);
    ChatManager::Instance()->RefreshChatUI(5);
}

void MapInfo::ShowBombDefuseDeathView() {
    engine::World& w = world();
    engine::TemplateRegistry& templates = engine::TemplateRegistry::Current();
    // Without a registered template a bare object of the same name carries the view, so the death
    // view works in scenes that lack the template.
    engine::GameObject* view = templates.Has(BOMB_DEATH_CAMERA_TEMPLATE) ? templates.Instantiate(BOMB_DEATH_CAMERA_TEMPLATE)
                                                                         : &w.CreateGameObject(BOMB_DEATH_CAMERA_TEMPLATE);
    if (!view) return;
    // The death view makes its screen from the template this object is named after.
    if (!bombDeathScreenTemplate) {
        // Made on the first death and reused after that. It stays inactive because it serves as a
        // source for the screens and is not one itself, and it hangs under the controller so that
        // it belongs to this scene.
        engine::GameObject& screen = w.CreateGameObject(VozadaruziBackInCanvas::TEMPLATE_NAME);
        screen.transform().SetParent(&transform(), false);
        screen.SetActive(false);
        bombDeathScreenTemplate = screen;
    }
    view->AddComponent<VozadaruziDeadCamera>().Init("", bombDeathScreenTemplate.get(), nullptr, nullptr);
}

// Swaps the player object for a spectator camera. The old object goes first, then the frames pass,
// then the camera is made; the menu stays open until the swap is done.
engine::Routine MapInfo::IenuSpectate() {
    RealtimeClient& client = RealtimeClient::Of(world());
    engine::GameObject* me = nullptr;
    if (NetworkManager::TryGetMyPlayer(me)) client.Destroy(*me);
    DestroyOneDeadCamera();
    for (int i = 0; i < SPAWN_HANDOVER_FRAMES; ++i) co_await engine::WaitForEndOfFrame{};
    // Looked up after the wait rather than before it, because the manager may have gone during
    // those frames.
    if (NetworkManager* network = NetworkManager::instance()) network->SpawnSpectateCamera();
    CursorController::LockCursor(true);
    ClosePausePanel();
    HideAllBanners();
    if (!SearchAndDestroyManager::Instance()) AnchorChat(CHAT_PLAY_POSITION);
    if (defaultCamera) defaultCamera->gameObject().SetActive(false);
    // A second look, for a death camera that turned up while the frames passed.
    DestroyOneDeadCamera();
}

// The way back from spectating to playing. The cursor is locked before the wait here, so the
// player has control back while the handover runs.
engine::Routine MapInfo::IenuDelayedSpawn() {
    CursorController::LockCursor(true);
    engine::GameObject* me = nullptr;
    if (NetworkManager::TryGetMyPlayer(me)) RealtimeClient::Of(world()).Destroy(*me);
    for (int i = 0; i < SPAWN_HANDOVER_FRAMES; ++i) co_await engine::WaitForEndOfFrame{};
    TeamSelectPanel* teamPanel = nullptr;
    // Checked again after the wait: if something else spawned the player or a team panel opened
    // meanwhile, a respawn here would be one too many.
    if (!NetworkManager::TryGetMyPlayer(me) && !TeamSelectPanel::TryGet(teamPanel))
        if (NetworkManager* network = NetworkManager::instance()) network->Respawn();
    ClosePausePanel();
    HideAllBanners();
    if (!SearchAndDestroyManager::Instance()) AnchorChat(CHAT_PLAY_POSITION);
    if (defaultCamera) defaultCamera->gameObject().SetActive(false);
}

// ---- Navigation and panels ----

void MapInfo::OnLeftNavButtonPressed(const std::string& takeTo) {
    if (leavePanelTopText) leavePanelTopText->text = TextHelpers::ToUpper(takeTo + " page");
    lobbyRequestWindow() = takeTo;
    if (leavePanel) leavePanel->Show();
}

void MapInfo::CloseLeavePanel() {
    lobbyRequestWindow().clear();
    if (leavePanel) leavePanel->Close();
}

void MapInfo::ZarnLogoPressed() {
    if (PlatformDetector::isMobile() || SdkManager::CurrentSdkType() == SdkType::Poki) return;
    engine::Application::Current().OpenURL(mainSiteUrl);
}

void MapInfo::ShowMyFriendList() {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowMyFriendList();
}

// The pointer to member lets one function serve panels of different types and still write the
// result into the right field. afterShow runs after each successful show, whether the panel was
// kept or freshly made.
template <class T>
void MapInfo::ShowDownloadedPanel(engine::Ref<T> MapInfo::*kept, const std::string& templateName,
                                  std::function<void()> afterShow) {
    if (this->*kept) {
        (this->*kept)->Show();
        if (afterShow) afterShow();
        return;
    }
    // Captured instead of a bare this, since the download may finish after the match scene and its
    // controller are gone.
    engine::Ref<MapInfo> self = this;
    StreamingAssetsLoader::DownloadPrefab(templateName, [self, kept, afterShow](const std::string& name) {
        if (!self) return;
        engine::Ref<T>& panel = self.get()->*kept;
        // A second request may have made the panel while this download ran.
        if (!panel) {
            engine::Transform* parent = self->canvas ? &self->canvas->transform() : nullptr;
            engine::GameObject* made = engine::TemplateRegistry::Current().Instantiate(name, parent);
            panel = made ? made->GetComponent<T>() : nullptr;
        }
        // If no panel could be made the field stays empty, so the next request starts a new
        // download instead of showing nothing for the rest of the scene.
        if (!panel) return;
        panel->Show();
        if (afterShow) afterShow();
    });
}

void MapInfo::ShowSettingsPanel() { ShowDownloadedPanel(&MapInfo::settingsPanel, SETTINGS_PANEL_TEMPLATE); }

void MapInfo::TryHideSettingsPanel() {
    if (settingsPanel && settingsPanel->gameObject().activeSelf()) settingsPanel->Close();
}

void MapInfo::ShowMissionPanel() { ShowDownloadedPanel(&MapInfo::missionPanel, MISSIONS_PANEL_TEMPLATE); }

void MapInfo::ShowLoginPanel() {
    // Makes room for the login panel; the row returns with the next RedrawMissions that finds an
    // active mission.
    if (engine::GameObject* row = MissionsRow()) row->SetActive(false);
    ShowDownloadedPanel(&MapInfo::loginPanel, LoginPanel::TEMPLATE_NAME);
}

void MapInfo::ShowProfilePanel() {
    if (!PlayerDataStore::IsLoggedIn() && SdkManager::AccountsEnabled()) {
        ShowLoginPanel();
        return;
    }
    engine::Ref<MapInfo> self = this;
    // SelfInit runs on each opening, not just the first, because the same kept panel also shows
    // other accounts' cards.
    ShowDownloadedPanel(&MapInfo::profilePanel, ProfilePanel::TEMPLATE_NAME, [self] {
        if (self && self->profilePanel) self->profilePanel->SelfInit();
    });
}

void MapInfo::CloseOpenPopups() {
    // The casts bring the two specialised panels to the common Popup type the list needs. Panels
    // never downloaded are null and are skipped, as are those already inactive.
    for (Popup* panel : {static_cast<Popup*>(profilePanel.get()), static_cast<Popup*>(loginPanel.get()),
                         missionPanel.get(), leavePanel.get(), settingsPanel.get()})
        if (panel && panel->gameObject().activeSelf()) panel->Close();
}

// ---- Invite ----

void MapInfo::InviteFriend() {
    const services::realtime::Room* room = RealtimeClient::Of(world()).CurrentRoom();
    if (!room) return;
    const SdkType channel = SdkManager::CurrentSdkType();
    // On CrazyGames the popup is left out and the invitation goes through the host page alone.
    if (channel != SdkType::CrazyGames && invitePopup) invitePopup->Show();
    const std::string region = NetworkManager::CloudRegion();
    services::host::HostPage& page = services::host::HostPage::Of(world());
    switch (channel) {
    case SdkType::Poki:
    case SdkType::CrazyGames: page.Call("callInvite", {room->Name(), region}); break;
    case SdkType::Android:
    case SdkType::iOS:
        CopyPasteButton::CopyString("I'm playing Zarn.io! Join room " + room->Name() + " on region: " +
                                    TextHelpers::ToUpper(region) + " to play with me!");
        break;
    default: page.Call("copyCurrentURL"); break;
    }
    if (inviteTxt) inviteTxt->text = INVITE_COPIED_LABEL;
    // A second press restarts the label's time: pressed at 0 s and again at 1 s, the label resets
    // at 2.4 s. Without the cancel, the first timer would cut it short at 1.4 s.
    CancelInvoke(RESET_INVITE_LINK);
    Invoke(RESET_INVITE_LINK, INVITE_LABEL_SECONDS, [this] { ResetInviteLink(); });
}

void MapInfo::ResetInviteLink() {
    if (inviteTxt) inviteTxt->text = INVITE_LABEL;
}

// ---- Class change ----

void MapInfo::ShowClass(const WeaponClass& chosen) {
    if (currentClassTxt) currentClassTxt->text = chosen.name;
    if (currentClassImg) SetMyImage::SetSpriteLoad(chosen.iconPath(), currentClassImg.get(), engine::FilterMode::Point);
}

void MapInfo::ChangeClass() {
    // Weapons follow the ladder in gun game, so the button shows its lock instead of opening the
    // class screen.
    if (IsGunGame()) {
        if (classSelectButtonLock) classSelectButtonLock->SetActive(true);
        return;
    }
    AlltimeUIManager* overlay = AlltimeUIManager::instance();
    if (!overlay) return;
    engine::Ref<MapInfo> self = this;
    // Runs when a class is picked on the overlay's screen. The label, the menu character and the
    // network manager are updated from the picked class itself, not from a new look at the
    // carrier.
    overlay->ChangeClass(playerRT, [self](int classIndex, const WeaponClass& chosen) {
        if (!self) return;
        self->ShowClass(chosen);
        if (self->lobbyPlayer)
            if (std::vector<int> loadout = chosen.finalWeaponIndexes(); !loadout.empty())
                self->lobbyPlayer->SetWeapon(loadout.front(), -1);
        if (NetworkManager* network = NetworkManager::instance()) network->OnGameplayWeaponClassChanged(classIndex);
    });
}

// The carrier has to be set first, because CurrentClass reads the class to show from it. The menu
// character is not touched here; it catches up at the next ShowGamePausedUI.
void MapInfo::ChangeClassTo(int newClassIndex) {
    if (WeaponCarrier* carrier = WeaponCarrier::instance()) carrier->SetClass(newClassIndex);
    if (WeaponClass* current = CurrentClass()) ShowClass(*current);
    if (NetworkManager* network = NetworkManager::instance()) network->OnGameplayWeaponClassChanged(newClassIndex);
}

// ---- Name tag ----

void MapInfo::OnUserChanged(const User& user, bool /*isRegister*/) {
    ShowGamePausedUI();
    DebugNew::Log("CS: On User changed" + user.ToString());
    const std::string displayName = TextHelpers::IsBlank(user.displayName) ? GUEST_NAME : user.displayName;
    const bool signedIn = PlayerDataStore::IsLoggedIn();
    const bool verified = signedIn && PlayerDataStore::GetInt("verified", 0) == 1;
    const bool creator = signedIn && PlayerDataStore::GetInt("cc", 0) == 1;
    // Comes after ShowGamePausedUI on purpose: that call puts the pause banners up, and in the
    // other order they would reappear for these accounts.
    if (verified || creator) {
        SdkManager::VerifiedDetected();
        HideAllBanners();
    }
    const std::string prefix = NameTag::BadgePrefix();
    SetNickname(prefix + displayName);
    // ShowGamePausedUI wrote this text from the previous nickname, so it is written again with the
    // new one.
    if (usernameTxt) usernameTxt->text = prefix + displayName;

    engine::Ref<MapInfo> self = this;
    // The clan arrives later, so the name first appears without it and is replaced once the answer
    // is in. The captured prefix and name keep both versions consistent.
    NameTag::FetchOwnClan([self, prefix, displayName](const ClanData& clan) {
        if (!self) return;
        const std::string tagged = prefix + NameTag::WithClan(clan, displayName);
        self->SetNickname(tagged);
        if (self->usernameTxt) self->usernameTxt->text = tagged;
    });
}

void MapInfo::SetNickname(const std::string& nick) { PlayerDataStore::SetNickname(nick); }

// ---- Free ZP ----

void MapInfo::FreeZP() {
    // Handles both outcomes of the ad. An unwatched ad pays nothing and, outside the two portals,
    // shows the notice; a watched one draws from 20 to 34 ZP, pays through the overlay, and shows
    // the item when the catalogue is loaded.
    auto paid = [](bool watched) {
        AlltimeUIManager* overlay = AlltimeUIManager::instance();
        if (!watched) {
            if (overlay && !OnPortal()) overlay->ShowErrorNotification("Disable Your AdBlocker!");
            return;
        }
        const int amount = engine::World::Require().random().Range(FREE_ZP_MIN, FREE_ZP_MAX + 1);
        if (!overlay) return;
        overlay->GiveCoins(amount);
        if (UIManager* menu = UIManager::TryGetInstance()) menu->UpdateCoins(-1);
        WeaponCarrier* carrier = WeaponCarrier::instance();
        if (carrier && carrier->data && carrier->data->zp)
            overlay->InspectItem(*carrier->data->zp, engine::Format("{0} ZP", {amount}));
    };
    SdkManager* sdk = SdkManager::Instance();
    // With no SDK there is no ad to watch, so this goes down the unwatched path.
    if (!sdk) return paid(false);
    sdk->ShowAd("FreeZPButtonPressed", AdType::Rewarded, paid);
}

// ---- Missions ----

engine::GameObject* MapInfo::MissionsRow() const {
    if (missionSlots.empty() || !missionSlots.front()) return nullptr;
    engine::Transform* parent = missionSlots.front()->transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

// Indices outside the mission list are dropped before slots are filled, so the rest move up
// without gaps. With three valid active missions, slots 0 and 1 are filled and any further slot is
// switched off.
void MapInfo::RedrawMissions() {
    std::vector<std::shared_ptr<const GameMission>> active;
    if (MissionManager* missions = MissionManager::instance())
        for (int i : missions->GetActiveMissions())
            if (i >= 0 && i < static_cast<int>(missions->allMissions.size())) active.push_back(missions->allMissions[static_cast<std::size_t>(i)]);
    engine::Ref<MapInfo> self = this;
    for (std::size_t k = 0; k < missionSlots.size(); ++k) {
        MissionSlot* slot = missionSlots[k].get();
        if (!slot) continue;
        const bool filled = k < 2 && k < active.size();
        slot->gameObject().SetActive(filled);
        if (filled)
            slot->Init(false, active[k], [self](MissionSlot& pressed) {
                if (self) self->OnMissionPressed(pressed);
            });
    }
    if (engine::GameObject* row = MissionsRow()) row->SetActive(!active.empty());
}

// Claims a mission in a fixed chain of store calls, each started by the previous one's answer:
// claimed mark, claim date, ZP, XP, then skin and redraw. Marking first means a reward is not paid
// before its claim is recorded.
void MapInfo::OnMissionPressed(MissionSlot& missionSlot) {
    MissionManager* missions = MissionManager::instance();
    const std::shared_ptr<const GameMission> mission = missionSlot.myMission;
    if (!missions || !mission) return;
    const auto& all = missions->allMissions;
    const auto found = std::find(all.begin(), all.end(), mission);
    if (found == all.end()) {
        DebugNew::LogError("The pressed mission is not in the mission list");
        return;
    }
    // The position in the full mission list forms the store keys: position 3 uses
    // "mission3claimed" and "mission3claimDate". Reordering that list would attach recorded claims
    // to different missions.
    const std::string i = std::to_string(found - all.begin());
    const int zp = mission->grantZp, xp = mission->grantXp, skin = mission->earnCustomCharacterSkinIndex;
    engine::Ref<MapInfo> self = this;
    auto grant = [self, xp, skin](const std::string&) {
        PlayerDataStore::AddInt("totalScore", xp, [self, skin](const std::string&) {
            if (UIManager* menu = UIManager::TryGetInstance()) menu->RefreshMissionNotification();
            WeaponCarrier* carrier = WeaponCarrier::instance();
            // Zero or less means the mission grants no skin, so the entry at index 0 cannot be
            // given this way. The upper check and the null check cover an index the catalogue does
            // not hold.
            if (skin > 0 && carrier && carrier->data && skin < static_cast<int>(carrier->data->characterCustomSkins.size()))
                if (const auto& item = carrier->data->characterCustomSkins[static_cast<std::size_t>(skin)]) item->HaveOneMore();
            if (self) self->RedrawMissions();
        });
    };
    PlayerDataStore::SetInt("mission" + i + "claimed", 1, [i, zp, grant](const std::string& result) {
        // An unrecorded claim pays nothing, so the mission stays claimable.
        if (result != PlayerDataStore::SUCCESS) return;
        // The answer to the date write is not examined; once the claim itself is recorded, the
        // payment goes on.
        PlayerDataStore::SetString("mission" + i + "claimDate", PlayerDataStore::GetCurrentDateInCustomFormat(),
                                   [zp, grant](const std::string&) {
                                       if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->GiveCoins(zp, grant);
                                       else grant(PlayerDataStore::SUCCESS);
                                   });
    });
}

// ---- Mid-match reward ----

void MapInfo::CheckForMidgameReward() {
    // Exactly 40 seconds still passes. Below that no retry is booked, since the match is about to
    // end.
    if (lastKnownTimerInSeconds < MIDGAME_REWARD_MIN_SECONDS_LEFT) return;
    // In bomb-defuse matches offers wait for the death view, so they do not interrupt a living
    // player. Otherwise the check repeats after a random 60 to 120 seconds, with the pending call
    // cancelled first to keep a single timer.
    if (SearchAndDestroyManager::Instance() && !world().FindObjectOfType<VozadaruziDeadCamera>(true)) {
        CancelInvoke(CHECK_FOR_MIDGAME_REWARD);
        Invoke(CHECK_FOR_MIDGAME_REWARD, world().random().Range(MIDGAME_REWARD_RETRY_MIN, MIDGAME_REWARD_RETRY_MAX),
               [this] { CheckForMidgameReward(); });
        return;
    }
    if (!pressYToGetSkinPanel) return;
    const int coins = PlayerDataStore::GetInt("coins", 0);
    const int playtime = PlayerDataStore::GetInt("playtime", 0);
    const SdkType channel = SdkManager::CurrentSdkType();
    // Shuffling and then taking the first offer that fits gives a random choice among the fitting
    // ones. If none fits, the loop ends without booking another check.
    for (const auto& offer : ShuffleArray(midgameRewards)) {
        if (!offer) continue;
        if (!TextHelpers::IsBlank(offer->prefsValueMustBeZeroOn) && PlayerDataStore::GetInt(offer->prefsValueMustBeZeroOn, 0) != 0)
            continue;
        if (!offer->SDKTypeCheck(channel)) continue;
        // Both limits are inclusive: with limits of 100 and 500, a playtime of 100 or 500 passes
        // and 99 or 501 does not. The coin limits below work the same way.
        if (playtime < offer->showIfPlaytimeIsMoreThan || playtime > offer->showIfPlaytimeIsLessThan) continue;
        if (coins < offer->showIfZPIsMoreThan || coins > offer->showIfZPIsLessThan) continue;
        engine::Ref<MapInfo> self = this;
        pressYToGetSkinPanel->Init(lastKnownTimerInSeconds, offer, [self] {
            if (self) self->OnMidgameRewardClaimedOrClosed();
        });
        return;
    }
}

void MapInfo::OnMidgameRewardClaimedOrClosed() {
    CancelInvoke(CHECK_FOR_MIDGAME_REWARD);
    Invoke(CHECK_FOR_MIDGAME_REWARD, MIDGAME_REWARD_AFTER_OFFER, [this] { CheckForMidgameReward(); });
}

// ---- Developer console ----

std::string MapInfo::whoami() {
    RealtimeClient& client = RealtimeClient::Of(engine::World::Require());
    std::string text = "NickName: " + client.NickName() + "\n";
    // The team is asked for only inside a room; elsewhere the report says "Team: none".
    std::optional<services::realtime::Team> team = client.InRoom() ? client.Teams().LocalTeam() : std::nullopt;
    text += team ? engine::Format("Team: {0}, name:{1}, id:{2}",
                                  {team->name + " (" + std::to_string(team->code) + ")", team->name, static_cast<int>(team->code)})
                 : std::string("Team: none");
    text += "\nAccounts (database sign-in):\n";
    text += engine::Format("  -loggedin: {0}", {PlayerDataStore::IsLoggedIn()}) + "\n";
    text += "  -displayName: " + PlayerDataStore::currentUser().displayName + "\n";
    text += "  -uid: " + PlayerDataStore::MYUID() + "\n";
    const services::realtime::Room* room = client.CurrentRoom();
    if (!room) return text;
    const services::realtime::Hashtable& table = room->CustomProperties();
    const GameModePtr mode = CurrentMode();
    // A room without these keys still yields a line, using map 200 and a length of 600 in place of
    // the missing values.
    text += "matchinfo: " + (mode ? mode->name : std::string("UNKNOWN")) + "_" +
            AlltimeUIManager::SceneNameFromBuildIndex(RoomProperties::GetInt(table, NetworkManager::MAP_KEY).value_or(200)) +
            "\n" + ToTimer(RoomProperties::GetInt(table, NetworkManager::MATCH_TIME_KEY).value_or(600), false) + "\n";
    return text;
}

// Answers in text for every case, including no room and an unknown key, because the result goes
// straight to the console.
std::string MapInfo::checkRoomProp(const std::string& key) {
    const services::realtime::Room* room = RealtimeClient::Of(engine::World::Require()).CurrentRoom();
    if (!room) return "room-is-null!";
    const services::realtime::Value* value = room->CustomProperties().Find(key);
    if (!value) return "value for this key doesn't exist!";
    return value->Is<std::string>() ? value->AsString() : value->ToString();
}

void MapInfo::RegisterConsoleCommands(services::console::Console& console) {
    console.AddCommand("whoami", "Shows who this client plays as, and the match", [] { return whoami(); });
    console.AddCommand("checkRoomProp", "Shows a room property", [](const std::string& key) { return checkRoomProp(key); });
    console.AddCommand("FreeZP", "Watch an ad for free ZP", [] { FreeZP(); });
}

// ---- Low-texture mode ----

void MapInfo::StartRemovingTextures() {
    const GameModePtr mode = CurrentMode();
    // Battle royale keeps its textures. An unknown mode does not block the change.
    if (mode && mode->id == GameMode::BATTLE_ROYALE_ID) return;
    // Once per scene: a second start would only redo plain materials.
    if (removingTextures) return;
    removingTextures = true;
    StartCoroutine(IenuRemoveTextures());
}

engine::Routine MapInfo::IenuRemoveTextures() {
    // The material pointer points into the renderer component and is valid only while that
    // component lives, so the reference beside it has to be tested before the pointer is followed.
    struct Slot {
        engine::Ref<engine::Component> renderer;
        std::shared_ptr<engine::Material>* material;
    };
    // The list is gathered once, before the first wait, so renderers created while the coroutine
    // runs keep their materials.
    std::vector<Slot> slots;
    for (auto* renderer : world().FindObjectsOfType<engine::MeshRenderer>(true))
        slots.push_back({engine::Ref<engine::Component>(renderer), &renderer->material});
    for (auto* renderer : world().FindObjectsOfType<engine::SkinnedMeshRenderer>(true))
        slots.push_back({engine::Ref<engine::Component>(renderer), &renderer->material});
    for (std::size_t next = 0; next < slots.size();) {
        // Averaging textures is costly, so the work is split: 25 renderers are done as 10, 10 and
        // 5 over three frames.
        const std::size_t end = std::min(slots.size(), next + TEXTURE_REMOVAL_RENDERERS_PER_FRAME);
        for (; next < end; ++next)
            if (slots[next].renderer && *slots[next].material) *slots[next].material = PlainMaterial(**slots[next].material);
        // Waits only if work remains, so the last batch ends the coroutine without an idle frame.
        if (next < slots.size()) co_await engine::NextFrame{};
    }
}

} // namespace zarn
