/*
 * Builds the room browser's object tree in code and registers that builder as a template. The root
 * builder creates the panel, then the dropdowns, the region rows and one rooms holder with its
 * pool of room rows. The row helpers store each new component in the panel's or the holder's
 * lists, and the rest of the browser reaches the objects through those. Click and change handlers
 * only forward to methods of the panel or row.
 */
#include "rooms/ServerFinderPanelTemplate.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/LayoutGroup.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "rooms/NetworkManager.h"
#include "rooms/ServerFinderPanel.h"
#include "shell/AlltimeUIManager.h"
#include "shell/UiTemplate.h"

#include <string>
#include <vector>

namespace zarn {

namespace {

using engine::GameObject;
using engine::Ref;

// The rows' labels; the United States row reads "USA".
const std::vector<std::string> kRegionLabels{"Europe", "Asia", "USA", "South America"};

// Puts the "no filter" entry at option 0, so real choices start at option 1. Callers append theirs
// and then refresh the shown value themselves.
engine::Dropdown& DropdownRow(GameObject& parent, const std::string& name, const std::string& any) {
    GameObject& go = ui::Child(parent, name);
    auto& dropdown = go.AddComponent<engine::Dropdown>();
    dropdown.captionText = ui::Label(go, "Caption");
    dropdown.options.push_back({any, nullptr});
    return dropdown;
}

// Rows enter regionButtons in the order of the labels. The label text doubles as the row's region
// name, since Label() reads it back from this text.
void BuildRegionRow(GameObject& list, const std::string& label, ServerFinderPanel& panel) {
    GameObject& go = ui::Child(list, "Region" + label);
    auto& row = go.AddComponent<ServerFinderRegionButton>();
    go.AddComponent<engine::Button>().onClick.Add([row = Ref<ServerFinderRegionButton>(row)] {
        if (row) row->Clicked();
    });
    row.regionNameTxt = ui::Label(go, "RegionName", label);
    row.activePlayersTxt = ui::Label(go, "ActivePlayers");
    row.activePlayersTxt->gameObject().SetActive(false);
    row.triangle = &ui::Child(go, "Triangle").transform();
    row.triangle->SetLocalEulerAngles({0, 0, 90});
    // This button sits inside a row that is itself a button, so the two clicks lead to different
    // methods: QuickJoinClicked here, Clicked for the row.
    auto& quick = ui::TextButton(go, "QuickJoin", "Quick Join", [row = Ref<ServerFinderRegionButton>(row)] {
        if (row) row->QuickJoinClicked();
    });
    quick.gameObject().SetActive(false);
    row.quickJoinButton = quick;
    panel.regionButtons.emplace_back(&row);
}

// The row starts hidden and without a press action until Init fills it. Its position in
// roomButtonsPool equals the number in its object name.
void BuildRoomRow(GameObject& rooms, int i, RegionRoomsHolder& holder) {
    GameObject& go = ui::Child(rooms, "Room" + std::to_string(i));
    auto& row = go.AddComponent<ServerFinderRoomButton>();
    go.AddComponent<engine::Button>().onClick.Add([row = Ref<ServerFinderRoomButton>(row)] {
        if (row) row->Clicked();
    });
    row.joinBtnTxt = ui::Label(go, "JoinButton", "Join");
    row.roomNameTxt = ui::Label(go, "RoomName");
    row.roomNicknameTxt = ui::Label(go, "RoomNickname");
    row.playerCountTxt = ui::Label(go, "PlayerCount");
    GameObject& separator = ui::Child(go, "Separator");
    separator.SetActive(false);
    row.lineSeparator = &separator;
    go.SetActive(false);
    holder.roomButtonsPool.emplace_back(&row);
}

void BuildServerFinderPanel(GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    auto& group = root.AddComponent<engine::CanvasGroup>();
    auto& panel = root.AddComponent<ServerFinderPanel>();
    panel.rectTransform = rect;
    panel.canvasGroup = group;
    // Handlers capture this reference by value and test it on each call, because they are stored
    // in the child objects and run long after this function returns.
    Ref<ServerFinderPanel> self(panel);
    panel.titleTxt = ui::Label(root, "Title", "Server Finder");

    auto& maps = DropdownRow(root, "MapDropdown", "All Maps");
    // Starting at 1 keeps option numbers equal to build indexes: "All Maps" holds option 0, so the
    // scene with build index 3 is option 3. Build index 0 is not offered.
    for (int k = 1; k < AlltimeUIManager::SCENE_COUNT; ++k)
        maps.options.push_back({AlltimeUIManager::SceneNameFromBuildIndex(k), nullptr});
    maps.RefreshShownValue();
    maps.onValueChanged.Add([self](int v) {
        if (self) self->OnMapChanged(v);
    });
    auto& modes = DropdownRow(root, "ModeDropdown", "All Modes");
    // Modes are shifted by one: gameModes[0] becomes option 1. They are read once, while the panel
    // is built, and with no NetworkManager only "All Modes" is listed.
    if (NetworkManager* net = NetworkManager::instance())
        for (const GameModePtr& mode : net->gameModes) modes.options.push_back({mode->name, mode->sprite});
    modes.RefreshShownValue();
    modes.onValueChanged.Add([self](int v) {
        if (self) self->OnModeChanged(v);
    });
    panel.modeDropdown = modes;

    GameObject& list = ui::Child(root, "List");
    auto& layout = list.AddComponent<engine::LayoutGroup>();
    for (const std::string& label : kRegionLabels) BuildRegionRow(list, label, panel);

    // The holder is a child of the same list as the region rows and uses that list's layout group,
    // not one of its own.
    GameObject& holderObject = ui::Child(list, "RoomsHolder");
    auto& holder = holderObject.AddComponent<RegionRoomsHolder>();
    holder.verticalLayoutGroup = layout;
    GameObject& loading = ui::Child(holderObject, "Loading");
    loading.SetActive(false);
    holder.loadingPanel = &loading;
    GameObject& none = ui::Child(holderObject, "NoRooms");
    ui::Label(none, "Text", "No rooms found");
    none.SetActive(false);
    holder.noRooms = &none;
    GameObject& rooms = ui::Child(holderObject, "Rooms");
    for (int i = 0; i < ServerFinderPanel::POOL_SIZE; ++i) BuildRoomRow(rooms, i, holder);
    GameObject& footer = ui::Child(holderObject, "LobbiesFull");
    holder.lobbiesFullTxt = ui::Label(footer, "Text");
    footer.SetActive(false);
    // Hidden last, once its children exist, so a new panel shows only the region rows.
    holderObject.SetActive(false);
    panel.roomsHolder = holder;

    ui::TextButton(root, "HostButton", "Host", [self] {
        if (self) self->ShowHostPanel(false);
    });
    ui::TextButton(root, "JoinByNameButton", "Join by Name", [self] {
        if (self) self->ShowHostPanel(true);
    });
    ui::TextButton(root, "Close", "Close", [self] {
        if (self) self->Close();
    });
}

} // namespace

void RegisterServerFinderTemplate(engine::TemplateRegistry& registry) {
    registry.Register(ServerFinderPanel::kTemplateName, BuildServerFinderPanel);
}

} // namespace zarn
