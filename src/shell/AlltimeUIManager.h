#pragma once

#include "data/PlayerValueWrites.h"
#include "engine/AudioSource.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Texture2D.h"
#include "services/host/MessageReceiver.h"
#include "services/tween/Tween.h"
#include "shell/CaseOpener.h"
#include "shell/ClassPicker.h"
#include "shell/GameModePicker.h"
#include "shell/ItemInspector.h"
#include "shell/Popup.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services::console {
class Console;
}

namespace zarn {

class CaseData;
class Item;
class NotificationContainer;
class Weapon;
class WeaponClass;

// The overlay service every scene carries: the shared dialog, notifications, the
// loading transition, the coin fly-in and the scene table. Reached through the
// static instance, which keeps the first overlay of the run while it lives: a
// later overlay takes it only once the holder is gone, never while it lives.
class AlltimeUIManager : public engine::MonoBehaviour, public services::host::MessageReceiver {
public:
    static constexpr float SUPER_SLOW_UPDATE_RATE = 180;
    static constexpr float NOTIFICATION_SECONDS = 6;
    static constexpr float CANCEL_HINT_DELAY = 6;
    static constexpr int NO_BUILD_INDEX = -1;
    static constexpr const char* CUSTOM_MAP_NAME = "Custom Map";
    static constexpr const char* DEFAULT_AVATAR_URL = "https://zarn.io/img/default-avatar.png";
    static constexpr const char* GAME_SITE_URL = "https://zarn.io/";
    static constexpr const char* DEV_HOST = "dev.zarn.io";

    using SetCallback = std::function<void(const std::string&)>;

    struct ProfilePictures {
        std::vector<std::string> picturePaths;
        std::vector<engine::Color> backgroundColors;
    };
    struct DialogCalls {
        std::function<void()> onPositive;
        std::function<void()> onNegative;
    };

    // Where the overlay reaches the features above it. The main menu fills its
    // hooks when it wakes, and each finds the menu's current screen and does
    // nothing without one; an empty hook means no such feature in this client.
    struct FeatureHooks {
        std::function<void(const std::string& gameModeName)> forceSetGameMode;
        // -1 shows the stored balance.
        std::function<void(int shownCoins)> updateCoins;
        // The menu's canvas, which takes the crate panel; null without one.
        std::function<engine::Transform*()> menuCanvas;
        std::function<engine::AudioSource*()> menuMusic;
        std::function<void()> onClanDataChanged;
        // The mission service's; no scene carries one, so nothing fills it.
        std::function<void(int playtimeAdded)> onPlaytimeUpdate;
    };
    static FeatureHooks& featureHooks();

    static AlltimeUIManager* instance();
    static bool& ppvEnabled();
    static bool& dialogsEnabled();

    // Authored parts.
    engine::Ref<Popup> myFriendList;
    engine::Ref<engine::GameObject> friendInvitePopup;
    engine::Ref<engine::GameObject> breathingCircleCToCancel;
    std::string attractedCoinPrefab = "AttractedCoin"; // template name
    engine::Ref<engine::Text> loadingTransitionTxt;
    engine::Ref<engine::RectTransform> loadingTransitionBarFill; // its parent object is the whole bar
    std::vector<engine::Ref<NotificationContainer>> errorNotifications;
    engine::Ref<engine::Canvas> alltimeCanvas;
    engine::Ref<engine::Text> dialogTxt;
    engine::Ref<engine::Text> dialogTitleTxt; // optional
    engine::Ref<Popup> dialogPopup;
    engine::Ref<engine::CanvasGroup> loadingPanel;
    std::vector<std::shared_ptr<engine::Sprite>> mapSprites;
    ProfilePictures profilePictures;

    // Run-time state.
    std::optional<DialogCalls> currentDialogCalls;
    engine::Ref<ClassPicker> classSelectPanel;
    engine::Ref<GameModePicker> gameModeSelectPanel;
    std::function<void(const std::string&)> onGameModeChosen;
    engine::Ref<ItemInspector> itemInspectPanel;
    engine::Ref<CaseOpener> casePanel;
    engine::RoutineHandle showBreathingCircleCToCancelCoroutine;

    // Dialog.
    void Dialog(const std::string& title, const std::string& message, std::function<void()> onPositive = {},
                std::function<void()> onNegative = {});
    void DialogButtonClicked(bool isPositive);

    // Notifications.
    void ShowErrorNotification(const std::string& message, bool isError = true);
    void ShowMessageCustom(const std::string& what) { ShowErrorNotification(what, false); }

    // Loading transition.
    void SetLoadingTransition(const std::string& currentTask, bool isLoading, std::function<void()> then = {},
                              float duration = 0.2f);
    void UpdateLoadingTransitionTxt(const std::string& newText, float progressNormalized100);
    bool CToCancelTextActive() const;

    // Coins.
    void GiveCoins(int amountTotal, SetCallback setCallback = {});
    void ShowAttractedCoins(int howMany, engine::Transform& coinAttractor, std::function<void()> itemCall);

    // Scene table and pictures.
    // Scenes of the scene table, build indices 0 to SCENE_COUNT - 1.
    static constexpr int SCENE_COUNT = 15;
    static std::string SceneNameFromBuildIndex(int index);
    static int BuildIndexFromSceneName(const std::string& selectedMapName);
    // nullptr outside mapSprites.
    std::shared_ptr<engine::Sprite> SceneSpriteFromBuildIndex(int index) const;
    std::string GetProfilePictureOnIndex(int index, int backgroundIndex, engine::Color& c) const;

    // Pickers and panels.
    void ChangeClass(std::shared_ptr<engine::Texture2D> withRT,
                     std::function<void(int classIndex, const WeaponClass& chosen)> onClassChosen);
    void ChangeGameMode(std::function<void(const std::string&)> onGameModeChosen);
    void SetGameMode(const std::string& gameModeName);
    // Opens the crate already paid for; its prize is stored together with `with`
    // (see CaseOpener::Init).
    void OpenCase(const CaseData& data, PlayerValueWrites with = {}, std::function<void(bool written)> done = {});
    void InspectItem(const Item& item, const std::string& customTitle = "", std::function<void()> onClose = {},
                     std::function<void()> onPurchased = {}, const CaseData* fromCaseData = nullptr);
    // A crate is offered for its price in the crate panel.
    void InspectItem(const CaseData& crate, const std::string& customTitle = "", std::function<void()> onClose = {},
                     std::function<void()> onPurchased = {}, const CaseData* fromCaseData = nullptr);
    void InspectItem(const Weapon& weapon, const std::string& customTitle = "", std::function<void()> onClose = {},
                     std::function<void()> onPurchased = {}, const CaseData* fromCaseData = nullptr);
    void ShowMyFriendList();

    // Other services.
    static std::string GetAuthToken();
    static std::string LimitStringCharacters(const std::string& inputString, int characterLimit);
    static void DownloadAndSetImage(const std::string& url, const std::vector<engine::Ref<engine::RawImage>>& rawImgs);
    void InstanceDownloadAndSetImage(const std::string& url, const std::vector<engine::Ref<engine::RawImage>>& rawImgs);
    // The pictures this client can fetch, by address. Remote pictures do not
    // load: any other address fails as a broken download would.
    static std::map<std::string, std::shared_ptr<engine::Texture2D>>& servedPictures();
    // Console command "postProcessing".
    static void postProcessing(bool enable) { ppvEnabled() = enable; }
    static void RegisterConsoleCommands(services::console::Console& console);

    // Messages from the hosting page.
    void OnNewVersionDetected(const std::string& newVersion);
    void OnGotClipboard(const std::string& clipboard);
    void OnClanDataChanged();
    bool OnHostMessage(const std::string& method, const std::string& text) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

    // Switches the overlay canvas on.
    void ShowCanvas();

private:
    void SuperSlowUpdate();
    void PasteShortcut();
    void SlowUpdate();
    void RefreshPPV();
    CaseOpener* EnsureCasePanel();
    ItemInspector* EnsureItemInspectPanel();

    engine::Routine IenuHideNotification(engine::Ref<NotificationContainer> slot);
    engine::Routine IenuShowCancelHint();
    engine::Routine IenuShowAttractedCoins(int howMany, engine::Ref<engine::Transform> attractor,
                                           std::function<void()> itemCall);
    engine::Routine IenuForceSisterSiteMode();

    services::tween::Tween loadingFade;
};

} // namespace zarn
