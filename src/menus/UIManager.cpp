/*
 * Runs the main menu: it fills texts, cards and badges from the stored player data and turns
 * button presses into calls on the network, shop and overlay code. OnEnable subscribes to account
 * changes, Start sets up the widgets and repeats SlowUpdate each second, and an account change
 * runs from OnUserChanged through SetNameTexts to UpdateMainUI. Playing may first need another
 * region: a handler is added to the master-server event, the client disconnects, and the handler
 * then resumes the play or the custom room join. Callbacks handed to other systems hold a Ref to
 * the screen or look up the instance again, and test it before use.
 */
#include "menus/UIManager.h"

#include "catalogue/CaseData.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponClass.h"
#include "combat/Shooter.h"
#include "data/AnalyticsManager.h"
#include "data/PlayerDataStore.h"
#include "data/StreamingAssetsLoader.h"
#include "economy/DailyRewardsPanel.h"
#include "economy/FreeCrateMission.h"
#include "economy/LevelManager.h"
#include "economy/MissionManager.h"
#include "economy/RankUIManager.h"
#include "economy/ShopPanel.h"
#include "engine/Application.h"
#include "engine/AudioListener.h"
#include "engine/AudioSource.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/TemplateRegistry.h"
#include "engine/Time.h"
#include "front/SettingsPanel.h"
#include "menus/ClanData.h"
#include "menus/HostPageCalls.h"
#include "menus/InboxManager.h"
#include "menus/LobbyPlayerUI.h"
#include "menus/NameTag.h"
#include "player/CursorController.h"
#include "rooms/HostPanel.h"
#include "rooms/LobbyPlayer.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "rooms/ServerFinderPanel.h"
#include "services/console/Console.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "services/tween/Tweens.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"
#include "shell/SdkManager.h"
#include "shell/SetMyImage.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace zarn {

namespace {

using services::realtime::ClientState;
using services::realtime::RealtimeClient;
using services::tween::Ease;
using services::tween::Tweens;
using Server = NetworkManager::ServerConnection;

constexpr engine::Vector2 kFxEnd{-95.62f, 545.6f};
constexpr float kFxSeconds = 6;
constexpr float kLandscapeRatio = 1.1f;
constexpr float kOverlayFade = 0.2f;
constexpr float kInviteDelay = 0.2f;
const engine::Color kGoodPing{61 / 255.0f, 149 / 255.0f, 56 / 255.0f, 1};

engine::PlayerPrefs& Prefs() { return engine::PlayerPrefs::Current(); }

// Without an overlay the follow-up runs at once. Region switches put their disconnect in it, so
// dropping it would leave the switch hanging.
void SetLoading(const std::string& text, bool isLoading, std::function<void()> then = {}) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->SetLoadingTransition(text, isLoading, std::move(then), kOverlayFade);
    else if (then)
        then();
}

void ErrorNotification(const std::string& message) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(message);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    for (const auto& object : objects) Show(object, shown);
}

void SetTexts(const std::vector<engine::Ref<engine::Text>>& texts, const std::string& text) {
    for (const auto& t : texts)
        if (t) t->text = text;
}

// The badge is the parent of its text.
void SetBadge(const engine::Ref<engine::Text>& text, bool shown, const std::string& value) {
    if (!text) return;
    text->text = value;
    if (engine::Transform* parent = text->transform().parent()) parent->gameObject().SetActive(shown);
}

// The party test comes first, so leader and user ids are compared only while the current room is a
// party.
bool InPartyLedByMe() {
    return NetworkManager::CurrentRoomIsParty() &&
           NetworkManager::CurrentPartyLeaderId() == RealtimeClient::Current().UserId();
}

} // namespace

// ---- Guest names ----

std::string UIManager::GetYourGuestName() {
    // The first call draws a name and stores it, and later calls return the stored one, so a guest
    // keeps one name. Clearing the stored value makes the next call draw again.
    std::string kept = Prefs().GetString("guestName", "");
    if (!TextHelpers::IsBlank(kept)) return kept;
    kept = GetNiceGuestName();
    Prefs().SetString("guestName", kept);
    return kept;
}

void UIManager::SetNickname(const std::string& nick) { PlayerDataStore::SetNickname(nick); }

// ---- Lifecycle ----

void UIManager::Awake() {
    Statics().instance = this;
    FillBaseHooks();
}

// What the base hands the menu goes to the instance, so a destroyed screen is never reached.
void UIManager::FillBaseHooks() {
    PlayerDataStore::panelHooks().mainMenuFriends = [](const std::vector<std::string>& friendUids) {
        if (UIManager* screen = TryGetInstance()) screen->OnFriendsUpdate(friendUids);
    };
    StreamingAssetsLoader::Hooks& loader = StreamingAssetsLoader::hooks();
    // The loader gets an empty Ref when there is no menu, so it has to test the result before use.
    loader.findingMatchPanel = [] {
        UIManager* screen = TryGetInstance();
        return screen ? screen->findingMatchPanel : engine::Ref<engine::GameObject>();
    };
    loader.showServerFinder = [] {
        if (UIManager* screen = TryGetInstance()) screen->ShowServerFinderPanel();
    };
    WeaponCarrier::skinHooks().menuCharacter = [](int skin, int hat) {
        UIManager* screen = TryGetInstance();
        if (screen && screen->lobbyPlayer)
            if (auto* character = screen->lobbyPlayer->gameObject().GetComponent<LobbyPlayer>())
                character->RefreshSkin(skin, hat);
    };
    auto& hooks = AlltimeUIManager::featureHooks();
    hooks.forceSetGameMode = [](const std::string& gameModeName) {
        if (UIManager* menu = UIManager::TryGetInstance()) menu->ForceSetGameMode(gameModeName);
    };
    hooks.updateCoins = [](int shownCoins) {
        if (UIManager* menu = UIManager::TryGetInstance()) menu->UpdateCoins(shownCoins);
    };
    hooks.menuCanvas = []() -> engine::Transform* {
        UIManager* menu = UIManager::TryGetInstance();
        return menu && menu->canvas ? &menu->canvas->transform() : nullptr;
    };
    hooks.menuMusic = []() -> engine::AudioSource* {
        UIManager* menu = UIManager::TryGetInstance();
        return menu ? menu->GetComponent<engine::AudioSource>() : nullptr;
    };
    hooks.onClanDataChanged = [] {
        if (UIManager* menu = UIManager::TryGetInstance()) menu->OnClanDataChanged();
    };
}

void UIManager::OnEnable() {
    // Awake sets this too; setting it on each enable makes the screen that was enabled last the
    // current instance.
    Statics().instance = this;
    engine::Ref<UIManager> self(this);
    userChangedId = PlayerDataStore::OnUserChanged().Add([self](const User& user, bool isRegister) {
        if (self) self->OnUserChanged(user, isRegister);
    });
    // A sign-in that happened before this screen was enabled raises no new event, so the current
    // user is pushed through by hand. The same is done where accounts are switched off, which
    // gives guests their name and the signed-out widgets. With accounts on and nobody signed in,
    // the screen waits for the event.
    if (PlayerDataStore::IsLoggedIn() || !SdkManager::AccountsEnabled())
        OnUserChanged(PlayerDataStore::currentUser(), false);
}

void UIManager::OnDisable() {
    PlayerDataStore::OnUserChanged().Remove(userChangedId);
    NetworkManager::OnConnectedToMasterServer().Remove(playOnReconnectedId);
    NetworkManager::OnConnectedToMasterServer().Remove(connectedToMasterId);
    // Zero means that no handler is waiting. PlayPressed and OnCustomRoomRequested test these ids
    // before adding a handler, so an old id left here would stop region switches after the screen
    // is enabled again.
    playOnReconnectedId = connectedToMasterId = 0;
}

void UIManager::Start() {
    engine::World& w = world();
    engine::PlayerPrefs& prefs = Prefs();
    const bool signedOut = !PlayerDataStore::IsLoggedIn();
    const SdkType channel = SdkManager::CurrentSdkType();

    // The tip is for players who have at least one game behind them and have never pressed the
    // loadout button; ChangeClassButtonPressed sets the flag that ends it.
    if (loadoutTip)
        loadoutTip->SetActive(prefs.GetInt("pressedLoadoutButton", 0) != 1 && PlayerDataStore::GetInt("gamesPlayed", 0) > 0);
    if (channel == SdkType::Poki) {
        bool psgpb = prefs.GetInt("psgpb", 0) == 1;
        Show(downloadGooglePlayButton, psgpb);
        // The host page is asked only while the flag is not stored. Once OnPsgpb has run, it is
        // kept in the prefs and later starts show the button straight away.
        if (!psgpb) {
            engine::Debug::LogError("No psgpb! please wait...");
            HostPageCalls::CheckPsgpb();
        }
    }
    if (auto* music = GetComponent<engine::AudioSource>()) music->volume = prefs.GetFloat("musicvolume", 0.1f);
    if (signedOut) SetTexts(usernameTxts, GetYourGuestName());
    if (prefs.GetInt("isFirstTime", 0) == 0) prefs.SetInt("isFirstTime", 1);
    if (fxRepeating) {
        // The tween callbacks hold their own Ref and test it, so a step that runs after the object
        // is destroyed reads a zero vector and writes nothing.
        engine::Ref<engine::RectTransform> fx = fxRepeating;
        Tweens::To([fx] { return fx ? fx->anchoredPosition : engine::Vector2{}; },
                   [fx](engine::Vector2 v) { if (fx) fx->anchoredPosition = v; }, kFxEnd, kFxSeconds)
            .SetEase(Ease::Linear)
            .SetLoops(-1)
            .SetTarget(*fxRepeating);
    }
    w.time().timeScale = 1;
    if (versionTxt) versionTxt->text = "v" + w.application().version;

    if (!backgroundImages.empty()) {
        ShuffleBackgrounds();
        const int count = static_cast<int>(backgroundImages.size());
        // The drawn image is made clear and the one after it opaque, and currentIndex stays on the
        // opaque one, where SwitchImage carries on. With four images and a draw of 3, image 3 gets
        // alpha 0 and (3 + 1) % 4 = 0 gets alpha 1. With a single image both writes hit index 0,
        // so the opaque one has to come last.
        currentIndex = engine::Random::Current().Range(0, count);
        SetBackgroundAlpha(currentIndex, 0);
        currentIndex = (currentIndex + 1) % count;
        SetBackgroundAlpha(currentIndex, 1);
        InvokeRepeating("SwitchImage", BACKGROUND_SWITCH_SECONDS, BACKGROUND_SWITCH_SECONDS, [this] { SwitchImage(); });
    }

    if (PlatformDetector::isMobileWeb()) {
        ShowAll(hideForMobileWeb, false);
        if (playButtonRectTransform && SdkManager::CurrentGameType() != GameType::ZarnZone)
            playButtonRectTransform->sizeDelta = {265, 205};
    }
    switch (channel) {
    case SdkType::Poki: ShowAll(hideForPoki, false); break;
    case SdkType::CrazyGames: ShowAll(hideForCrazyGames, false); break;
    case SdkType::Android:
    case SdkType::iOS: ShowAll(hideForAndroidAndIOS, false); break;
    default: break;
    }

    // Hidden only on an exact zero draw.
    Show(freeCrateUIParent, engine::Random::Current().value() > 0);
    PickFreeCrate();
    if (gameModeImg) {
        gameModeImg->preserveAspect = true;
        gameModeImg->sprite = randomGameModeSprite;
    }
    // Copied before ServeLobbyRequestWindow clears the shared value further down; the banner check
    // at the end of Start relies on this copy.
    startLobbyRequestWindow = MapInfo::lobbyRequestWindow();
    if (postProcessVolume) postProcessVolume->motionBlur = prefs.GetInt("motionBlur", 0) == 1;

    if (signedOut) {
        std::string stored = prefs.GetString("nickname", NetworkManager::GUEST_NAME);
        bool ownNickname = !TextHelpers::IsBlank(stored) && TextHelpers::ToLower(stored).find("guest") == std::string::npos;
        SetNickname(SdkManager::AccountsEnabled() || ownNickname ? GetYourGuestName() : GetNiceGuestName());
    }
    ServeLobbyRequestWindow();
    engine::AudioListener::SetVolume(prefs.GetFloat("volume", SettingsPanel::DefaultVolume()));
    RefreshClassWidgets();
    // The current mode is shared state that outlives this screen, so a choice from an earlier
    // visit is dropped here. The mode image above already shows the random sprite to match.
    NetworkManager::currentGameMode() = nullptr;

    // Run once by hand, because the repeating call first fires after a second; until then the info
    // line would be unfilled and the background scale not yet set.
    SlowUpdate();
    InvokeRepeating("SlowUpdate", 1, 1, [this] { SlowUpdate(); });
    // Banners are set up from here only when the menu was opened without a requested window.
    if (TextHelpers::IsBlank(startLobbyRequestWindow)) Invoke("CheckAds", 0.05f, [this] { CheckAds(); });
}

void UIManager::PickFreeCrate() {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    if (!carrier || !carrier->data || freeCasesIndexes.empty()) return;
    // There are two lookups: the draw picks a slot in freeCasesIndexes, and the value in that slot
    // is an index into caseDatas. With the list 4, 9, a draw of slot 1 means crate 9, which needs
    // at least ten crates. An index out of range or an unset crate leaves currentFreeCrate as it
    // was, and no image is scheduled.
    const int drawn = freeCasesIndexes[engine::Random::Current().Range(0, static_cast<int>(freeCasesIndexes.size()))];
    const auto& crates = carrier->data->caseDatas;
    if (drawn < 0 || drawn >= static_cast<int>(crates.size()) || !crates[drawn]) return;
    currentFreeCrate = crates[drawn];
    Invoke("ShowFreeCrate", 0.6f, [this] {
        if (currentFreeCrate) currentFreeCrate->SetImageToMySprite(freeCrateImage.get(), 256);
    });
}

void UIManager::FreeCrateButtonPressed() {
    SdkManager* sdk = SdkManager::Instance();
    if (!sdk) return;
    engine::Ref<UIManager> self(this);
    // The ad answers later, possibly after the menu is gone, hence the Ref. Only a watched ad
    // opens the crate; otherwise the player gets the notice, except on Poki, where the press ends
    // silently.
    sdk->ShowAd("FreeCrateButtonPressed", AdType::Rewarded, [self](bool watched) {
        if (!self) return;
        if (watched) {
            if (self->currentFreeCrate) self->OpenCase(*self->currentFreeCrate);
            return;
        }
        AlltimeUIManager* overlay = AlltimeUIManager::instance();
        if (overlay && SdkManager::CurrentSdkType() != SdkType::Poki) overlay->ShowErrorNotification("Disable Your AdBlocker!");
    });
}

void UIManager::ServeLobbyRequestWindow() {
    // The other windows open their panels once those exist; "play" searches as soon as connected.
    if (MapInfo::lobbyRequestWindow() == "play") playOnConnect() = true;
    // Cleared so that a request is served once and does not repeat the next time the menu starts.
    MapInfo::lobbyRequestWindow().clear();
}

void UIManager::RefreshClassWidgets() {
    UpdateMainUI(PlayerDataStore::CurrentUsername());
    WeaponCarrier* carrier = WeaponCarrier::instance();
    int classIndex = 0;
    WeaponClass* current = carrier ? carrier->GetCurrentClass(classIndex) : nullptr;
    if (current) ShowClass(*current);
}

// The return value tells the caller whether this screen took the message; any other method name is
// left for someone else.
bool UIManager::OnHostMessage(const std::string& method, const std::string& /*text*/) {
    if (method != "OnPsgpb") return false;
    OnPsgpb();
    return true;
}

void UIManager::OnPsgpb() {
    Show(downloadGooglePlayButton, true);
    Prefs().SetInt("psgpb", 1);
}

// ---- Account and main texts ----

void UIManager::OnUserChanged(const User& user, bool isRegister) {
    // User::Clean() is the value for nobody signed in, so being equal to it means signed out. This
    // decides which of the two widget groups shows and whether the friend and invite listeners
    // start.
    const bool present = !(user == User::Clean());
    // "totalScore" is the experience the level is worked out from: a sign-in
    // never deletes it.
    if (present && world().application().absoluteURL.find(AlltimeUIManager::DEV_HOST) != std::string::npos)
        HostPageCalls::CheckIfAdmin();
    DebugNew::Log("CS: On User changed" + user.ToString());
    std::string displayName = TextHelpers::IsBlank(user.displayName) ? GetYourGuestName() : user.displayName;

    // The stored flags count only while signed in; either one set to 1 hides all three banners.
    if (PlayerDataStore::IsLoggedIn() &&
        (PlayerDataStore::GetInt("verified", 0) == 1 || PlayerDataStore::GetInt("cc", 0) == 1)) {
        SdkManager::VerifiedDetected();
        SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
    }
    // The name goes up at once with just its badge. FetchClanTag then reads the clan record, and
    // if one arrives, UpdateUsernameExtension writes the texts again with the tag. A player
    // without a clan keeps this first form.
    SetNameTexts(NameTag::BadgePrefix() + displayName);
    FetchClanTag(displayName);

    ShowAll(forLoggedInUsers, present);
    ShowAll(forLoggedOutUsers, !present);
    // These listeners are keyed by the account's UID, so they start only for a present user and
    // where accounts are enabled.
    if (present && SdkManager::AccountsEnabled()) {
        HostPageCalls::GetAndListenForFriends(user.UID);
        HostPageCalls::ListenForInvites(user.UID);
        InboxManager::OnLoggedIn(isRegister);
    }
}

// Nickname, welcome text and username texts change together, so they cannot drift apart. The name
// passed in is already decorated, which means the nickname carries the badge and clan markup as
// well.
void UIManager::SetNameTexts(const std::string& name) {
    SetNickname(name);
    UpdateMainUI(name);
    SetTexts(usernameTxts, name);
}

void UIManager::FetchClanTag(const std::string& displayName) {
    engine::Ref<UIManager> self(this);
    // The plain display name is captured, not the text on screen, because UpdateUsernameExtension
    // puts the badge on again and would otherwise add it twice.
    NameTag::FetchOwnClan([self, displayName](const ClanData& clan) {
        if (self) self->UpdateUsernameExtension(clan.Name, clan.ClanColor, displayName);
    });
}

void UIManager::UpdateUsernameExtension(const std::string& clan, const std::string& clanColor, const std::string& name) {
    // A blank clan skips WithClan and leaves the bare name. The finished order is badge, clan tag,
    // name.
    const std::string tagged = TextHelpers::IsBlank(clan) ? name : NameTag::WithClan(ClanData{clan, "", clanColor}, name);
    SetNameTexts(NameTag::BadgePrefix() + tagged);
}

// Redraws the menu from the stored data, so code that changes that data can call this instead of
// updating single widgets. Apart from the name, it takes nothing from the caller. Each part copes
// with its own missing piece: without a carrier or a current class, the character and weapons are
// skipped and the texts and badges are still refreshed.
void UIManager::UpdateMainUI(const std::string& name) {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    int classIndex = 0;
    WeaponClass* current = carrier ? carrier->GetCurrentClass(classIndex) : nullptr;
    // Done before finalWeaponIndexes is called below, so the loadout is read after the overrides
    // are loaded.
    if (carrier && carrier->data) WeaponClass::LoadAllOverrideWeaponIndexes(carrier->data->classes);
    if (current) {
        int stored = PlayerDataStore::GetInt("skin", 0);
        // The skin comes from the first source that fits: a stored custom skin, then the class's
        // override, then the class index itself. With a stored value that is not a custom skin and
        // no override, class 2 wears skin 2.
        int skin = carrier->IsCustomSkin(stored) ? stored
                   : current->overrideCharacterSkinIndex != WeaponClass::NONE ? current->overrideCharacterSkinIndex
                                                                               : classIndex;
        WeaponCarrier::RefreshSkinWith(skin);
        WeaponCarrier::_currentSkinIndex() = skin;
        std::vector<int> loadout = current->finalWeaponIndexes();
        auto& selected = Shooter::selectedWeaponIndexes();
        // The slots are wiped first, since a loadout shorter than the array would leave weapons of
        // the previous class in the remaining ones. The copy takes the smaller of the two sizes:
        // two weapons fill slots 0 and 1 and the rest stay NONE, while a loadout that is too long
        // is cut off.
        selected.fill(WeaponClass::NONE);
        std::copy_n(loadout.begin(), std::min(loadout.size(), selected.size()), selected.begin());
        if (lobbyPlayer)
            if (auto* character = lobbyPlayer->gameObject().GetComponent<LobbyPlayer>()) {
                // The character holds the first weapon of the loadout; with an empty loadout it
                // keeps what it has.
                if (!loadout.empty()) character->SetWeapon(loadout.front(), -1);
                character->RefreshSkin(skin, PlayerDataStore::GetInt("hat", WeaponCarrier::NO_HAT));
            }
    }
    UpdateCoins(-1);
    const std::string level = std::to_string(LevelManager::GetLevel());
    if (levelTxt) levelTxt->text = level;
    // The new level text may be wider or narrower than the old one, so its group is laid out again
    // at the end of the frame.
    if (levelTxtLayoutGroup) UpdateLayoutGroup(*levelTxtLayoutGroup);
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) {
        engine::Color background;
        // The call returns the picture address and fills `background` with the colour that belongs
        // to the second index.
        std::string picture = overlay->GetProfilePictureOnIndex(PlayerDataStore::GetInt("pfp", 0),
                                                                PlayerDataStore::GetInt("pfp-bg", 0), background);
        SetMyImage::SetImageLoad(picture, profileImage.get(), engine::FilterMode::Bilinear);
        if (profileBackgroundImage) profileBackgroundImage->color = background;
    }
    SetTexts(mainMenuUsernameTxts,
             engine::Format("<color=#CFCFCF>Welcome,</color>\n<size=200%><color=white>{0}</color>\n<size=120%><color=yellow>lvl {1}",
                            {name, level}));
    RankUIManager::RefreshRankImages();
    RefreshMissionNotification();
    RefreshShopNotification();
    RefreshInboxNotification();
    if (freeCrateMissionUIParent) freeCrateMissionUIParent->Init(PlayerDataStore::GetInt("freeMagicalCrateClaimed", 0) == 1);
}

void UIManager::UpdateCoins(int knownCoins) {
    // A value of -1 means that no amount was handed over, so the stored balance is read. Any other
    // value is shown as given, without being written to the store.
    int coins = knownCoins == -1 ? PlayerDataStore::GetInt("coins", 0) : knownCoins;
    const std::string shown = engine::Format("{0:n0}", {coins});
    SetTexts(coinTexts, shown);
    ShopPanel* shop = nullptr;
    // The shop has its own coin texts, which are kept in step here when a shop panel exists.
    if (ShopPanel::TryGetInstance(shop)) SetTexts(shop->coinTxts, shown);
}

void UIManager::ShowClass(const WeaponClass& weaponClass) {
    if (currentClassTxt) currentClassTxt->text = weaponClass.name;
    SetMyImage::SetSpriteLoad(weaponClass.iconPath(), currentClassImg.get(), engine::FilterMode::Point);
}

// Changes only the class card and the weapon in the character's hand. The skin and the weapon
// slots in Shooter are filled by UpdateMainUI.
void UIManager::OnClassChanged(int /*classIndex*/, const WeaponClass& weaponClass) {
    ShowClass(weaponClass);
    std::vector<int> loadout = weaponClass.finalWeaponIndexes();
    if (lobbyPlayer && !loadout.empty())
        if (auto* character = lobbyPlayer->gameObject().GetComponent<LobbyPlayer>()) character->SetWeapon(loadout.front(), -1);
}

void UIManager::OnFriendsUpdate(const std::vector<std::string>& friendUids) {
    // The count is kept even when there is no text to show it.
    lastFriendCount() = static_cast<int>(friendUids.size());
    if (friendsCountTxt) friendsCountTxt->text = std::to_string(lastFriendCount());
}

void UIManager::RefreshMissionNotification() {
    std::vector<bool> finishedNotClaimed;
    // Called for its output list, where true marks a finished mission whose reward is still
    // unclaimed. A list of true, false, true puts a 2 on the badge, and a list without any true
    // hides it.
    MissionManager::GetActiveMissions(finishedNotClaimed);
    int count = static_cast<int>(std::count(finishedNotClaimed.begin(), finishedNotClaimed.end(), true));
    SetBadge(missionNotificationTxt, count > 0, std::to_string(count));
}

void UIManager::RefreshShopNotification() {
    // Each source adds at most one, so the badge reads 1 or 2 when shown; several waiting daily
    // rewards still count as one.
    int count = (ShopPanel::IsEligibleForDailyCase() ? 1 : 0) + (DailyRewardsPanel::IsEligibleForAnyReward() ? 1 : 0);
    SetBadge(shopNotificationTxt, count != 0, std::to_string(count));
}

void UIManager::RefreshInboxNotification() { SetBadge(inboxNotificationTxt, InboxManager::HasNewMessages(), "!"); }

void UIManager::OpenCase(const CaseData& crate) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->OpenCase(crate);
}

void UIManager::ShowMyFriendList() {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowMyFriendList();
}

void UIManager::AnalyticsReport(const std::string& name) { AnalyticsManager::ReportEvent(name, false); }
void UIManager::AnalyticsReportEvent(const std::string& name) { AnalyticsManager::ReportEvent(name, false); }

void UIManager::UpdateLayoutGroup(engine::LayoutGroup& group) { StartCoroutine(IenuRelayout(&group)); }

// For callers that may run without a menu: false means there was no screen to run the coroutine,
// so the group was left as it is.
bool UIManager::TryUpdateLayoutGroup(engine::LayoutGroup& group) {
    UIManager* screen = TryGetInstance();
    if (!screen) return false;
    screen->UpdateLayoutGroup(group);
    return true;
}

engine::Routine UIManager::IenuRelayout(engine::Ref<engine::LayoutGroup> group) {
    // Waiting for the end of the frame lets the texts changed during it take their new content
    // before anything is measured. The group can be destroyed in the meantime, so the Ref is
    // tested only after the wait.
    co_await engine::WaitForEndOfFrame{};
    if (!group) co_return;
    // The group is switched off while it and its rectangle are rebuilt, and comes back on with the
    // new layout in place.
    group->SetEnabled(false);
    group->Rebuild();
    if (auto* rect = group->GetComponent<engine::RectTransform>()) engine::LayoutGroup::ForceRebuildLayoutImmediate(*rect);
    group->SetEnabled(true);
}

void UIManager::ChangeClassButtonPressed() {
    Show(loadoutTip, false);
    // Stored in the prefs, so the tip stays hidden on later starts too.
    Prefs().SetInt("pressedLoadoutButton", 1);
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ChangeClass(nullptr, {});
}

void UIManager::ShowServerFinderPanel() {
    if (serverFinderPanel) {
        serverFinderPanel->Show();
        return;
    }
    engine::Ref<UIManager> self(this);
    StreamingAssetsLoader::DownloadPrefab(ServerFinderPanel::kTemplateName, [self](const std::string& name) {
        if (!self) return;
        // Two presses can both start a download before the first one ends. The second callback
        // then finds the panel made by the first and only shows it, so the menu never holds two.
        // The panel is kept afterwards, and later presses skip the download.
        if (!self->serverFinderPanel) {
            engine::Transform* parent = self->canvas ? &self->canvas->transform() : nullptr;
            if (auto* made = engine::TemplateRegistry::Current().Instantiate(name, parent))
                self->serverFinderPanel = made->GetComponent<ServerFinderPanel>();
        }
        if (self->serverFinderPanel) self->serverFinderPanel->Show();
    });
}

bool UIManager::LobbyPlayerCanDance() const {
    // A panel that has not been loaded yet counts as closed, and so does one that is hidden
    // through a parent.
    auto open = [](const auto& panel) { return panel && panel->gameObject().activeInHierarchy(); };
    return !open(shopPanel) && !open(serverFinderPanel);
}

void UIManager::ShowShopPanel() {
    // Reported on each press, before it is known whether the panel can be loaded.
    AnalyticsReport("ShopPanelOpened");
    if (shopPanel) {
        shopPanel->Show();
        return;
    }
    engine::Ref<UIManager> self(this);
    StreamingAssetsLoader::DownloadPrefab(ShopPanel::kTemplateName, [self](const std::string& name) {
        if (!self) return;
        if (!self->shopPanel) {
            engine::Transform* parent = self->canvas ? &self->canvas->transform() : nullptr;
            if (auto* made = engine::TemplateRegistry::Current().Instantiate(name, parent))
                self->shopPanel = made->GetComponent<ShopPanel>();
        }
        if (self->shopPanel) self->shopPanel->Show();
    });
}

void UIManager::ShowHostPanel(bool joinOption) {
    // Both the kept panel and a freshly loaded one go through this step, since joinOption can
    // differ from press to press. It is captured by value because the download may end after this
    // method has returned. Moving the panel to the last sibling draws it over the others on the
    // canvas.
    auto open = [joinOption](HostPanel& panel) {
        panel.Init(joinOption);
        panel.transform().SetAsLastSibling();
    };
    if (hostPanel) {
        open(*hostPanel);
        return;
    }
    engine::Ref<UIManager> self(this);
    StreamingAssetsLoader::DownloadPrefab(HostPanel::kTemplateName, [self, open](const std::string& name) {
        if (!self) return;
        if (!self->hostPanel) {
            engine::Transform* parent = self->canvas ? &self->canvas->transform() : nullptr;
            if (auto* made = engine::TemplateRegistry::Current().Instantiate(name, parent))
                self->hostPanel = made->GetComponent<HostPanel>();
        }
        if (self->hostPanel) open(*self->hostPanel);
    });
}

void UIManager::ChangeGameModeButtonPressed() {
    engine::Ref<UIManager> self(this);
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->ChangeGameMode([self](const std::string& name) {
            if (self) self->ForceSetGameMode(name);
        });
}

// ---- Info line and backgrounds ----

void UIManager::SlowUpdate() {
    engine::World& w = world();
    const int ping = RealtimeClient::Of(w).RoundTripTime();
    // Unscaled time keeps the figure right when timeScale is not 1. A frame of 0.02 seconds shows
    // as 50 fps, and a frame time of zero shows 0 instead of dividing by it.
    const float frame = w.time().unscaledDeltaTime;
    const float fps = frame > 0 ? 1.0f / frame : 0.0f;
    const std::string region = SettingsPanel::RegionTokenToReadable(NetworkManager::CloudRegion());
    if (infoTxt) infoTxt->text = engine::Format("{0:F1}fps, {1}ms, {2}", {fps, ping, region});
    if (regionTxt) regionTxt->text = region;

    const int thresholds[] = {PING_BAR_1, PING_BAR_2, PING_BAR_3};
    // The first bar stays on and tells good from bad by its colour, while the second and third
    // appear only below their own thresholds. A ping equal to a threshold already counts as too
    // slow. Entries past the third are left alone, as there are only three thresholds.
    for (std::size_t i = 0; i < regionPositives.size() && i < 3; ++i) {
        if (!regionPositives[i]) continue;
        if (i == 0) regionPositives[i]->color = ping < PING_BAR_1 ? kGoodPing : engine::Color::red();
        regionPositives[i]->gameObject().SetActive(i == 0 || ping < thresholds[i]);
    }

    // Both sizes are raised to at least 1, so a window with no height does not cause a division by
    // zero.
    const int width = std::max(engine::Screen::width(), 1);
    const int height = std::max(engine::Screen::height(), 1);
    const bool landscape = static_cast<float>(width) / static_cast<float>(height) > kLandscapeRatio;
    // The scale is written on the first run and after that only when the orientation flips. 800 by
    // 600 gives 1.33 and keeps the normal scale; 600 by 800 gives 0.75, and the parent is
    // stretched 2.6 by 1.6, which reaches the images below it.
    if ((isFirstSlowUpdate || landscape != isLandscape) && !backgroundImages.empty() && backgroundImages[0])
        if (engine::Transform* parent = backgroundImages[0]->transform().parent())
            parent->SetLocalScale(landscape ? engine::Vector3{1, 1, 1} : engine::Vector3{2.6f, 1.6f, 1});
    isFirstSlowUpdate = false;
    isLandscape = landscape;
}

void UIManager::ShuffleBackgrounds() {
    engine::Random& random = engine::Random::Current();
    // Each round picks k from the first n images and swaps it into the last of those places, which
    // is then final. With three images, k is 0 to 2 and goes to slot 2, then k is 0 or 1 and goes
    // to slot 1, and the loop ends. Drawing before n is lowered lets an image stay where it is.
    for (int n = static_cast<int>(backgroundImages.size()); n > 1;) {
        int k = random.Range(0, n);
        --n;
        std::swap(backgroundImages[static_cast<std::size_t>(k)], backgroundImages[static_cast<std::size_t>(n)]);
    }
}

// The index is not checked here; callers must pass one inside backgroundImages and make sure that
// the list is not empty.
void UIManager::SetBackgroundAlpha(int index, float alpha) {
    const auto& image = backgroundImages[static_cast<std::size_t>(index)];
    if (image) image->color.a = alpha;
}

void UIManager::SwitchImage() {
    if (backgroundImages.empty()) return;
    auto fade = [](engine::Ref<engine::Image> image, float to, float delay) {
        if (!image) return;
        Tweens::To([image] { return image ? image->color.a : 0.0f; },
                   [image](float a) { if (image) image->color.a = a; }, to, 0.7f)
            .SetDelay(delay)
            .SetTarget(*image);
    };
    // The next image starts to fade in at once, while the current one holds for 0.6 seconds first.
    // Since a fade takes 0.7 seconds, the new image is almost opaque when the old one begins to
    // go, and the whole change is over after 1.3 seconds.
    fade(backgroundImages[static_cast<std::size_t>(currentIndex)], 0, 0.6f);
    currentIndex = (currentIndex + 1) % static_cast<int>(backgroundImages.size());
    fade(backgroundImages[static_cast<std::size_t>(currentIndex)], 1, 0);
}

void UIManager::CheckAds() {
    // No banner is shown while the connecting panel covers the menu.
    if (connectingLoadingPanel && connectingLoadingPanel->activeSelf())
        SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
    else
        SdkManager::SetBanners(BannerState::Bottom, BannerState::Right, BannerState::Hidden);
}

// ---- Play ----

void UIManager::ShowFindingMatchPanel(bool shown) { Show(findingMatchPanel, shown); }

void UIManager::PlayPressed(bool /*lockCursor*/) {
    NetworkManager* net = NetworkManager::instance();
    if (!net) return;
    // A press while disconnected starts a reconnect and returns; it does not go on to search for a
    // match from here.
    if (!NetworkManager::IsConnected()) {
        net->Reconnect();
        return;
    }
    const std::string expected = SettingsPanel::RegionIndexToToken(Prefs().GetInt("region", 0));
    const std::string connected = NetworkManager::CloudRegion();
    // A region setting with a blank token accepts whichever region is connected, so no switch is
    // made for it.
    if (expected == connected || TextHelpers::IsBlank(expected)) {
        float chance = SdkManager::PrerollShowChance();
        // With a chance of 0.25, about one press in four passes the draw. CanPlay comes second, so
        // its error is logged only for presses that would have shown an ad. The ad's result is
        // ignored and the search goes ahead either way.
        if (engine::Random::Current().value() < chance && CanPlay())
            if (SdkManager* sdk = SdkManager::Instance()) sdk->ShowAd("PlayPressedPreroll", AdType::Midroll, [](bool) {});
        PlayForce(false);
        return;
    }
    // One switch at a time: a second press while it runs would play twice.
    if (playOnReconnectedId != 0) return;
    DebugNew::Log("We are on region: " + connected + " while expecting region: " + expected +
                  "! switching, and will call PlayPressed when done");
    NetworkManager::isReconnecting() = true;
    engine::Ref<UIManager> self(this);
    // The handler is added before the loading screen is started, because the disconnect runs from
    // that screen's callback and the reconnect that follows has to find someone listening.
    playOnReconnectedId = NetworkManager::OnConnectedToMasterServer().Add([self](std::string token) {
        if (self) self->PlayOnReconnected(token);
    });
    // Drops a region that an earlier custom room request may have left here.
    NetworkManager::tempRegion().clear();
    SetLoading("Region mismatch! (was " + connected + ", expected" + expected + ").\n Reconnecting...", true,
               [] { NetworkManager::Disconnect(); });
}

void UIManager::PlayOnReconnected(const std::string& regionToken) {
    DebugNew::Log("reconnected, playing now on: " + regionToken);
    // The handler removes itself and clears its id before playing. If the region still differs,
    // PlayPressed can then start another switch; with the old id in place it would return without
    // doing anything.
    NetworkManager::OnConnectedToMasterServer().Remove(playOnReconnectedId);
    playOnReconnectedId = 0;
    PlayPressed(false);
}

void UIManager::PlayForce(bool /*lockCursor*/) {
    NetworkManager* net = NetworkManager::instance();
    if (!net) return;
    bool canPlay = false;
    // PlayPressed reports through canPlay whether the search has begun. The finding panel is shown
    // only then, and a party leader whose search did not start reconnects instead.
    net->PlayPressed(canPlay);
    if (canPlay) ShowFindingMatchPanel(true);
    CursorController::LockCursor(false);
    if (!canPlay && InPartyLedByMe()) Reconnect();
}

// Starts nothing itself, but logs the client's state each time the answer is false, so it suits
// places where a refusal is worth reporting and not a check made every frame.
bool UIManager::CanPlay() const {
    RealtimeClient& client = RealtimeClient::Current();
    if (client.State() == ClientState::ConnectedToMasterServer && client.IsConnectedAndReady()) return true;
    DebugNew::LogError(std::string("Client is on ") + services::realtime::ToString(client.State()) +
                       ", but matchmaking needs the master server. The client is " +
                       (client.IsConnectedAndReady() ? "ready" : std::string("not ready (") +
                                                                    services::realtime::ToString(client.State()) + ")") +
                       ". Wait for the connection callbacks before playing.");
    return false;
}

// Searches in whatever region is connected, without the region check and the ad of PlayPressed. In
// a room that is not a party, the press leaves that room and ends there. In a party, only the
// leader gets past the checks, and a search that does not start is followed by a simulated
// disconnect. The cursor is locked only once the search has begun.
void UIManager::PlayPressedWithCurrentRegion() {
    NetworkManager* net = NetworkManager::instance();
    if (!net) return;
    RealtimeClient& client = RealtimeClient::Current();
    const bool party = NetworkManager::CurrentRoomIsParty();
    if (client.InRoom() && !party) {
        client.LeaveRoom();
        return;
    }
    if (party && !InPartyLedByMe()) {
        ErrorNotification("Only the leader can start!");
        return;
    }
    bool canPlay = false;
    net->PlayPressed(canPlay);
    if (canPlay) ShowFindingMatchPanel(true);
    CursorController::LockCursor(canPlay);
    if (!canPlay && party) net->OnDisconnectedSimulate(true, Server::MasterServer);
}

void UIManager::OnCustomRoomRequested(const std::string& roomName) {
    engine::Ref<UIManager> self(this);
    Tweens::DelayedCall(kInviteDelay, [self, roomName] {
        if (!self) return;
        NetworkManager* net = NetworkManager::instance();
        if (!net) return;
        const std::string region = NetworkManager::CloudRegion();
        const std::string requested = NetworkManager::urlRegionRequest();
        // A switch is made only when both regions are known and differ. If either is blank, the
        // join is tried over the present connection.
        if (!TextHelpers::IsBlank(region) && !TextHelpers::IsBlank(requested) && region != requested) {
            SetLoading("Connecting to " + TextHelpers::ToUpper(requested) + "...", true, [self, requested] {
                if (!self) return;
                // A second request during a switch must not add another handler, or the room would
                // be joined twice after the reconnect.
                if (self->connectedToMasterId == 0)
                    self->connectedToMasterId = NetworkManager::OnConnectedToMasterServer().Add([self](std::string token) {
                        if (self) self->OnConnectedToMasterServer(token);
                    });
                DebugNew::Log("Switching to region token: " + requested);
                // The wanted region and the reconnecting flag are in place before the disconnect,
                // so the code that reacts to it already sees them.
                NetworkManager::tempRegion() = requested;
                NetworkManager::isReconnecting() = true;
                DebugNew::Log("disconnecting");
                NetworkManager::Disconnect();
            });
            return;
        }
        bool canPlay = false;
        net->PlayCustomJoin(roomName, canPlay);
        if (canPlay) self->ShowFindingMatchPanel(true);
        else net->OnDisconnectedSimulate(false, Server::MasterServer);
    });
}

void UIManager::OnConnectedToMasterServer(const std::string& regionToken) {
    // Serves one switch only: with the handler gone and its id back at 0, later connections do not
    // join the room again, and a new request can add a handler of its own.
    NetworkManager::OnConnectedToMasterServer().Remove(connectedToMasterId);
    connectedToMasterId = 0;
    DebugNew::Log("OnConnectedToMasterServer:" + regionToken + ", loading custom rn.");
    NetworkManager* net = NetworkManager::instance();
    if (!net) return;
    bool canPlay = false;
    // The room name is read from the shared request, not from the argument that
    // OnCustomRoomRequested was given, so it has to stay set until the switch is done. Both
    // request values are cleared only after the join has used them, which keeps it from being
    // repeated.
    net->PlayCustomJoin(NetworkManager::urlRoomNameRequest(), canPlay);
    NetworkManager::urlRoomNameRequest().clear();
    NetworkManager::urlRegionRequest().clear();
    if (canPlay) ShowFindingMatchPanel(true);
    else net->OnDisconnectedSimulate(false, Server::MasterServer);
}

void UIManager::Update() {
    if (!engine::Input::Current().GetKeyDown(engine::KeyCode::C)) return;
    AlltimeUIManager* overlay = AlltimeUIManager::instance();
    // The key cancels only while the finding panel is up or the loading panel shows its cancel
    // hint; at other times the press is ignored.
    const bool finding = findingMatchPanel && findingMatchPanel->activeSelf();
    const bool loadingWithHint = overlay && overlay->loadingPanel && overlay->loadingPanel->gameObject().activeSelf() &&
                                 overlay->CToCancelTextActive();
    if (!finding && !loadingWithHint) return;
    // The pending random join and the downloads are dropped first, ahead of the disconnect in
    // CancelMatchmaking.
    if (NetworkManager* net = NetworkManager::instance()) net->ResetIsJoinRandomRoom();
    StreamingAssetsLoader::UnloadAll();
    SetLoading("Canceling...", false);
    CursorController::LockCursor(false);
    CancelMatchmaking();
}

void UIManager::CancelMatchmaking() {
    NetworkManager::SetURL("");
    SetLoading("Canceling Matchmaking Process...", true);
    NetworkManager::isReconnecting() = true;
    // Without a connection there is nothing to disconnect, so OnDisconnected is called by hand,
    // with the cause for a disconnect by the client itself, to get the same follow-up.
    if (RealtimeClient::Current().IsConnected()) NetworkManager::Disconnect();
    else if (NetworkManager* net = NetworkManager::instance())
        net->OnDisconnected(services::realtime::DisconnectCause::DisconnectByClientLogic);
}

void UIManager::Reconnect() {
    if (NetworkManager* net = NetworkManager::instance()) net->Reconnect();
}

void UIManager::LeaveParty() {
    if (NetworkManager* net = NetworkManager::instance()) net->LeaveParty();
}

// ---- Party cards and modes ----

void UIManager::OnPartyUpdate() {
    RealtimeClient& client = RealtimeClient::Current();
    const bool party = NetworkManager::CurrentRoomIsParty();
    // Outside a party the cards get the literal word null as the leader id, so card code has to
    // compare against that and not against an empty string.
    const std::string knownLeaderId = party ? NetworkManager::CurrentPartyLeaderId() : "null";
    Show(leaderCrownImg, InPartyLedByMe());
    if (currentPartyIdTxt) {
        // The box around the text shows only in a party, but the text itself is set to the name of
        // whatever room the client is in.
        if (engine::Transform* box = currentPartyIdTxt->transform().parent()) box->gameObject().SetActive(party);
        currentPartyIdTxt->text = client.InRoom() ? client.CurrentRoom()->Name() : "No Party";
    }
    // These pointers refer to players held by the room; nothing is copied here, so they must not
    // be used after the room's list changes.
    std::vector<const services::realtime::Player*> others;
    if (const services::realtime::Room* room = client.CurrentRoom()) {
        const services::realtime::Player* me = client.LocalPlayer();
        // The room keeps its players by actor number.
        for (const auto& [actor, player] : room->Players())
            if (!me || actor != me->ActorNumber()) others.push_back(&player);
    }
    // The button is offered only while no one else is in the room.
    Show(addToLobbyButton, others.empty());
    // Cards beyond the number of other players get a null player. With two others and three cards,
    // cards 0 and 1 get a player and card 2 gets null; players beyond the last card are not shown.
    for (std::size_t i = 0; i < lobbyPlayerUIs.size(); ++i)
        if (lobbyPlayerUIs[i]) lobbyPlayerUIs[i]->Init(i < others.size() ? others[i] : nullptr, false, knownLeaderId);
    ShowFindingMatchPanel(false);
}

void UIManager::OnDisconnected() {
    ShowFindingMatchPanel(false);
    OnPartyUpdate();
}

void UIManager::ForceSetGameMode(const std::string& gameModeName) {
    if (gameModeTxt) gameModeTxt->text = gameModeName;
    NetworkManager* net = NetworkManager::instance();
    GameModePtr mode = net ? net->SetCurrentGameMode(gameModeName) : nullptr;
    // The random sprite stands in when there is no network manager, when the name matches no mode,
    // or when the mode has no sprite. The label above shows the given name in all of these cases.
    if (gameModeImg) gameModeImg->sprite = mode && mode->sprite ? mode->sprite : randomGameModeSprite;
}

std::string UIManager::ForceMapError(int mapNumber) {
    // Map n is build index n + 1; index 0 is the lobby.
    if (mapNumber >= 0 && mapNumber < AlltimeUIManager::SCENE_COUNT - 1) return {};
    // The last map is two below the scene count, one for the lobby and one because maps count from
    // 0. If there were 5 scenes, the build indices 1 to 4 would be maps 0 to 3, and the message
    // would name 3 as the highest.
    return "no map " + std::to_string(mapNumber) + ", the maps are 0 to " +
           std::to_string(AlltimeUIManager::SCENE_COUNT - 2);
}

void UIManager::LoadForceMap(int mapNumber) {
    // A bad number is logged here and not thrown, so callers that are not the console can pass one
    // without catching anything.
    if (std::string error = ForceMapError(mapNumber); !error.empty()) return DebugNew::LogError(error);
    NetworkManager* net = NetworkManager::instance();
    if (!net) return;
    GameModePtr first = net->GetGameModeFromIndex(0);
    // The room stores the build index, so map 0 goes in as 1. The mode is the first one known, or
    // id 0 when there is none.
    services::realtime::Hashtable properties{{NetworkManager::MAP_KEY, mapNumber + 1},
                                             {NetworkManager::GAME_MODE_KEY, first ? first->id : 0},
                                             {NetworkManager::MATCH_TIME_KEY, FORCE_MAP_MATCH_SECONDS}};
    net->CreateCustom(FORCE_MAP_ROOM_NAME, 0, true, &properties);
}

void UIManager::RegisterConsoleCommands(services::console::Console& console) {
    console.AddCommand("map", "Opens a private room on a map", [](int mapNumber) {
        // The menu is looked up when the command runs, not when it is registered, so the command
        // can stay registered after the screen is gone. The range is tested here as well because
        // LoadForceMap would only log the error, while the console command has to fail with it.
        UIManager* menu = TryGetInstance();
        if (!menu) throw std::runtime_error("no main menu in this scene");
        if (std::string error = ForceMapError(mapNumber); !error.empty()) throw std::out_of_range(error);
        menu->LoadForceMap(mapNumber);
    });
}

} // namespace zarn
