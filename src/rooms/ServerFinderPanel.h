#pragma once

#include "engine/Button.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/LayoutGroup.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "services/realtime/RealtimeCallbacks.h"
#include "services/realtime/Types.h"
#include "shell/Popup.h"

#include <functional>
#include <string>
#include <vector>

namespace zarn {

class ServerFinderPanel;

// One row of the room list: a room to join or a placeholder to open.
class ServerFinderRoomButton : public engine::MonoBehaviour {
public:
    using OnPress = std::function<void(const services::realtime::RoomInfo&)>;

    engine::Ref<engine::Text> joinBtnTxt, roomNameTxt, roomNicknameTxt, playerCountTxt;
    engine::Ref<engine::GameObject> lineSeparator;

    // The room this row shows; empty press: the row does nothing when clicked.
    services::realtime::RoomInfo room;
    OnPress onPress;

    void Init(bool roomExists, bool enableSep, const services::realtime::RoomInfo& shown, OnPress press);
    void Clicked();
};

// One region of the list; its rooms open below it.
class ServerFinderRegionButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> quickJoinButton;
    engine::Ref<engine::Text> activePlayersTxt;
    engine::Ref<engine::Text> regionNameTxt; // the readable region name
    engine::Ref<engine::Transform> triangle;
    bool isToggled = false;

    std::function<void(ServerFinderRegionButton&)> onClickThis;
    std::function<void(const std::string&)> onQuickPlay;
    std::string selectedRegion; // what the quick join plays on

    std::string Label() const { return regionNameTxt ? regionNameTxt->text : std::string(); }
    // The United States row's label says "USA" where the connection says "United States".
    static bool Matches(const std::string& label, const std::string& readable);
    void Init(const std::string& currentSelectedRegion, std::function<void(ServerFinderRegionButton&)> clickThis,
              std::function<void(const std::string&)> quickPlay);
    void Toggle(bool& toggled, std::string& myRegionReadable);
    void Clicked();
    void QuickJoinClicked();
};

// The rooms of the open region, below its row.
class RegionRoomsHolder : public engine::MonoBehaviour, public services::realtime::RealtimeCallbacks {
public:
    static constexpr std::size_t MAX_ROOM_NAME_BYTES = 64;

    engine::Ref<engine::Text> lobbiesFullTxt; // its parent is the footer
    engine::Ref<engine::LayoutGroup> verticalLayoutGroup;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> noRooms;
    std::vector<engine::Ref<ServerFinderRoomButton>> roomButtonsPool;
    std::vector<services::realtime::RoomInfo> roomList;

    void LoadRoomsOnRegion(std::string token);
    void OnConnectedToMasterServer(const std::string& regionToken);
    void OnRoomListUpdate(const std::vector<services::realtime::RoomInfo>& rooms) override;
    void UpdateRoomList();
    int fullLobbyCount() const;
    void UpdateLayoutGroup(engine::RectTransform& rect);
    void OnRoomButtonPressed(const services::realtime::RoomInfo& room);
    // Why another player's room is not listed; empty when it may be.
    static std::string Refusal(const services::realtime::RoomInfo& room);
    // Sends the browser's filter to the lobby; false, logged, when it could not be sent.
    static bool RequestRoomList();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe(bool continueOnArrivedRegion);
    void Unsubscribe();
    engine::Routine IenuRelayout(engine::Ref<engine::RectTransform> rect);
    static bool IsFull(const services::realtime::RoomInfo& room);
    static void CreateFromPlaceholder(const services::realtime::RoomInfo& room);
    static void JoinListed(const services::realtime::RoomInfo& room);

    int connectedId = 0;
    bool onArrivedRegion = true; // a region switch lists where it arrived; a connect lists what was asked
    std::string wantedToken;
};

/*
  The menu's room browser: the four regions as rows; opening a row switches the
  connection to that region when needed and lists its match rooms, filtered by
  map and mode. Closing goes back to the stored region.
  Rule: placeholder rooms fill the list around real ones but never take a real
  room's row; a region that cannot load (no connection) never locks the rows.
*/
class ServerFinderPanel : public Popup {
public:
    static constexpr const char* kTemplateName = "ServerFinderPanel";
    // Every count shown is the real one times this plus that.
    static constexpr double PLAYERCOUNT_MULTI_STATIC = 2.0;
    static constexpr double PLAYERCOUNT_ADD_STATIC = 1000.0;
    static constexpr int POOL_SIZE = 20;
    static constexpr int PLACEHOLDER_MAX_PLAYERS = 6;

    struct Statics {
        int currentMapFilter = -1;
        int currentModeFilter = -1;
    };
    static int& currentMapFilter() { return engine::World::CurrentStatics<Statics>().currentMapFilter; }
    static int& currentModeFilter() { return engine::World::CurrentStatics<Statics>().currentModeFilter; }

    std::vector<engine::Ref<ServerFinderRegionButton>> regionButtons;
    engine::Ref<engine::Text> titleTxt;
    engine::Ref<RegionRoomsHolder> roomsHolder;
    engine::Ref<engine::Dropdown> modeDropdown;
    std::string mainSiteUrl = "https://zarn.io/";

    static int Scaled(int count);
    // The readable name of the connected region.
    static std::string ConnectedRegionReadable();
    static std::string GetSQLFilter();

    using Popup::Show;
    void Show() override;
    using Popup::Close;
    void Close(std::function<void()> onFinished) override;

    void OnMapChanged(int index);
    void OnModeChanged(int index);
    void RefreshFilters();
    void RefreshRegionButtons(const std::string& selectedReadable);
    void OnRegionButtonClicked(ServerFinderRegionButton& row);
    void QuickPlay(const std::string& onReadableRegion);
    bool isLoadingSomething() const;
    // Opens the hosting panel through the menu, or with `joinOption` its join by name.
    void ShowHostPanel(bool joinOption);
    void UpdateTitle();

    void OnEnable() override;
    void Start() override;
};

} // namespace zarn
