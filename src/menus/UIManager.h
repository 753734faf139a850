#pragma once

#include "data/PlayerDataStore.h"
#include "data/User.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/PostProcessVolume.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Vector3.h"
#include "engine/World.h"
#include "services/host/MessageReceiver.h"

#include <string>
#include <vector>

namespace services::console {
class Console;
}

namespace zarn {

class CaseData;
class FreeCrateMission;
class HostPanel;
class LobbyPlayerUI;
class ServerFinderPanel;
class ShopPanel;
class WeaponClass;

/*
  The main menu screen of the menu scene: the account (name, balance, level,
  picture), the class and the mode, the badges, the info line, Play with its
  region check, the party cards and the invite-link joins.
  Rule: the newest enabled screen is the instance (its statics are per client);
  every scene reference may be missing and is then skipped. Matchmaking itself
  belongs to NetworkManager: the screen decides when to call it and shows
  findingMatchPanel meanwhile.
*/
class UIManager : public engine::MonoBehaviour, public services::host::MessageReceiver {
public:
    static constexpr const char* FORCE_MAP_ROOM_NAME = "devmap";
    static constexpr int FORCE_MAP_MATCH_SECONDS = 7200;
    // Raw ping thresholds of the three ping bars.
    static constexpr int PING_BAR_1 = 750;
    static constexpr int PING_BAR_2 = 450;
    static constexpr int PING_BAR_3 = 285;
    static constexpr float BACKGROUND_SWITCH_SECONDS = 20;

    static UIManager* TryGetInstance() { return Statics().instance.get(); }
    static bool TryGetInstance(UIManager*& screen) {
        screen = TryGetInstance();
        return screen != nullptr;
    }

    // Set when the menu is to play as soon as the connection is ready.
    static bool& playOnConnect() { return Statics().playOnConnect; }
    // The friend count the menu showed last; match scenes show it too.
    static int& lastFriendCount() { return Statics().lastFriendCount; }

    // Scene references.
    engine::Ref<engine::Canvas> canvas;         // parent of every panel the screen creates
    engine::Ref<engine::Transform> lobbyPlayer; // the menu's character
    std::vector<engine::Ref<engine::Text>> coinTexts;
    engine::Ref<engine::GameObject> connectingLoadingPanel;
    engine::Ref<engine::GameObject> findingMatchPanel;

    engine::Ref<engine::Text> versionTxt, regionTxt, infoTxt, levelTxt, gameModeTxt, currentClassTxt;
    engine::Ref<engine::Text> friendsCountTxt, currentPartyIdTxt;
    // Each badge text sits in a parent that is the badge.
    engine::Ref<engine::Text> inboxNotificationTxt, missionNotificationTxt, shopNotificationTxt;
    std::vector<engine::Ref<engine::Text>> usernameTxts, mainMenuUsernameTxts;
    engine::Ref<engine::Image> profileImage, profileBackgroundImage, currentClassImg, gameModeImg;
    std::vector<engine::Ref<engine::Image>> backgroundImages; // all under one parent
    std::vector<engine::Ref<engine::Image>> regionPositives;  // the ping bars
    engine::Ref<engine::GameObject> loadoutTip, downloadGooglePlayButton, leaderCrownImg, addToLobbyButton;
    engine::Ref<engine::GameObject> freeCrateUIParent;
    engine::Ref<engine::Image> freeCrateImage;
    engine::Ref<FreeCrateMission> freeCrateMissionUIParent;
    std::vector<int> freeCasesIndexes; // into the crate catalogue
    std::vector<engine::Ref<engine::GameObject>> forLoggedInUsers, forLoggedOutUsers;
    std::vector<engine::Ref<engine::GameObject>> hideForPoki, hideForCrazyGames, hideForAndroidAndIOS, hideForMobileWeb;
    engine::Ref<engine::RectTransform> fxRepeating, playButtonRectTransform;
    engine::Ref<engine::LayoutGroup> levelTxtLayoutGroup;
    engine::Ref<engine::PostProcessVolume> postProcessVolume;
    std::shared_ptr<engine::Sprite> randomGameModeSprite;
    std::vector<engine::Ref<LobbyPlayerUI>> lobbyPlayerUIs;
    float partyPlayerCameraSize = 1.7f;
    engine::Vector3 partyPlayerCameraLocalPosition;

    // Run-time state.
    int currentIndex = 0;
    std::shared_ptr<const CaseData> currentFreeCrate; // offered by the free-crate button
    bool isLandscape = true;
    bool isFirstSlowUpdate = true;
    // The lobby request window as it was when the screen started.
    std::string startLobbyRequestWindow;

    // The room browser, fetched on first use and kept.
    void ShowServerFinderPanel();
    engine::Ref<ServerFinderPanel> serverFinderPanel;
    // The shop, fetched on first use and kept; every open is reported.
    void ShowShopPanel();
    engine::Ref<ShopPanel> shopPanel;
    // The hosting panel, or with `joinOption` only its join by name; fetched on first use and kept.
    void ShowHostPanel(bool joinOption);
    engine::Ref<HostPanel> hostPanel;

    // Whether the menu's character may dance on the emote key: not while the shop
    // or the room browser is open (the menu has none of the other panels that forbid it).
    bool LobbyPlayerCanDance() const;
    // Another player's profile: there is no profile screen, so the uid is only kept.
    void ShowOtherUserProfile(const std::string& uid) { shownOtherUserProfileUid = uid; }
    std::string shownOtherUserProfileUid;

    // A fresh guest display name; nothing is stored.
    static std::string GetNiceGuestName() { return PlayerDataStore::GetNiceGuestName(); }
    // The kept guest name "guestName", drawn and stored the first time.
    static std::string GetYourGuestName();
    // The name others see; the device setting "nickname" keeps it.
    static void SetNickname(const std::string& nick);

    // Account and main texts.
    void OnUserChanged(const User& user, bool isRegister);
    void UpdateMainUI(const std::string& name);
    // -1 reads the stored balance.
    void UpdateCoins(int knownCoins);
    void UpdateUsernameExtension(const std::string& clan, const std::string& clanColor, const std::string& name);
    void OnClassChanged(int classIndex, const WeaponClass& weaponClass);
    void OnFriendsUpdate(const std::vector<std::string>& friendUids);
    void RefreshMissionNotification();
    void RefreshShopNotification();
    void RefreshInboxNotification();
    // The page's answer to "checkpsgpb".
    void OnPsgpb();
    // The page says the player's clan changed; the menu has no social panel to re-read it.
    void OnClanDataChanged() {}
    void OpenCase(const CaseData& crate);
    void ShowMyFriendList();
    static void AnalyticsReport(const std::string& name);
    static void AnalyticsReportEvent(const std::string& name);
    // Relayout at the end of the frame, after a text change moved its neighbours.
    void UpdateLayoutGroup(engine::LayoutGroup& group);
    static bool TryUpdateLayoutGroup(engine::LayoutGroup& group);
    static bool IsMobileTutorialActive() { return false; }
    // No code makes a mobile tutorial panel, so there is nothing to close.
    void HideMobileTutorial() {}

    // Buttons.
    void ChangeClassButtonPressed();
    void ChangeGameModeButtonPressed();
    // A rewarded ad, then the offered crate opens paid.
    void FreeCrateButtonPressed();

    // Play and matchmaking.
    void PlayPressed(bool lockCursor);
    void PlayForce(bool lockCursor);
    bool CanPlay() const;
    void PlayOnReconnected(const std::string& regionToken);
    void PlayPressedWithCurrentRegion();
    void OnCustomRoomRequested(const std::string& roomName);
    void OnConnectedToMasterServer(const std::string& regionToken);
    void CancelMatchmaking();
    void Reconnect();
    void LeaveParty();
    void OnPartyUpdate();
    void OnDisconnected();
    void ForceSetGameMode(const std::string& gameModeName);
    void LoadForceMap(int mapNumber);
    // Why `mapNumber` names no map; empty when it does.
    static std::string ForceMapError(int mapNumber);
    // Console command "map".
    static void RegisterConsoleCommands(services::console::Console& console);

    // The info line, the ping bars and the background scale; every second.
    void SlowUpdate();
    void SwitchImage();
    void CheckAds();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    bool OnHostMessage(const std::string& method, const std::string& text) override;

private:
    static void FillBaseHooks();
    struct MenuStatics {
        engine::Ref<UIManager> instance;
        bool playOnConnect = false;
        int lastFriendCount = 0;
    };
    static MenuStatics& Statics() { return engine::World::CurrentStatics<MenuStatics>(); }

    void ShowFindingMatchPanel(bool shown);
    void SetNameTexts(const std::string& name);
    void ServeLobbyRequestWindow();
    void PickFreeCrate();
    void ShuffleBackgrounds();
    void SetBackgroundAlpha(int index, float alpha);
    void RefreshClassWidgets();
    // The class's name and icon.
    void ShowClass(const WeaponClass& weaponClass);
    // The stored clan's record, for the tag in front of the name.
    void FetchClanTag(const std::string& displayName);
    engine::Routine IenuRelayout(engine::Ref<engine::LayoutGroup> group);

    int userChangedId = 0;
    int playOnReconnectedId = 0;
    int connectedToMasterId = 0;
};

} // namespace zarn
