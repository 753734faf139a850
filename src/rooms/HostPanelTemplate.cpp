/*
 * Builds the object trees of the hosting panel and of the quick-play mode picker, and registers
 * one builder for each under its template name. A builder adds the panel component to the root,
 * creates the controls as named children, stores them in the panel's fields and connects them to
 * its handlers. The handlers hold a Ref to their panel and test it on every call, so a click that
 * comes after the panel is gone does nothing. The mode lists are read from NetworkManager while a
 * builder runs, and stay empty when there is none.
 */
#include "rooms/HostPanelTemplate.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "rooms/CopyPasteButton.h"
#include "rooms/GameModeSelectPanel.h"
#include "rooms/HostPanel.h"
#include "rooms/NetworkManager.h"
#include "shell/Carousel.h"
#include "shell/UiTemplate.h"

#include <functional>
#include <string>
#include <vector>

namespace zarn {

namespace {

using engine::GameObject;
using engine::Ref;

// These texts are data as well as labels: the panel reads the chosen item back, so a new entry has
// to keep the "MM:SS" form. The default index counts from zero, so 1 starts the carousel at
// "05:00".
const std::vector<std::string> kTimerItems{"03:00", "05:00", "10:00", "15:00", "20:00", "30:00"};
constexpr int kDefaultTimerItem = 1;
const std::vector<std::string> kMaxPlayersItems{"2 Players", "4 Players", "6 Players", "8 Players"};
constexpr int kDefaultMaxPlayersItem = 3;

// With editable false the field only displays text that code puts into it, as the link and the
// static room name do.
engine::InputField& Field(GameObject& parent, const std::string& name, bool editable = true) {
    GameObject& go = ui::Child(parent, name);
    auto& field = go.AddComponent<engine::InputField>();
    field.textComponent = ui::Label(go, "Text");
    field.interactable = editable;
    return field;
}

engine::Dropdown& DropdownRow(GameObject& parent, const std::string& name) {
    GameObject& go = ui::Child(parent, name);
    auto& dropdown = go.AddComponent<engine::Dropdown>();
    dropdown.captionText = ui::Label(go, "Caption");
    return dropdown;
}

// The start index is stored as given, without a check against items, so the two default constants
// must be changed together with their lists.
Carousel& CarouselRow(GameObject& parent, const std::string& name, const std::vector<std::string>& items, int current) {
    GameObject& go = ui::Child(parent, name);
    auto& carousel = go.AddComponent<Carousel>();
    carousel.carouselText = ui::Label(go, "Text");
    carousel.leftArrowButton = ui::Child(go, "LeftArrow").AddComponent<engine::Button>();
    carousel.rightArrowButton = ui::Child(go, "RightArrow").AddComponent<engine::Button>();
    carousel.carouselItems = items;
    carousel.currentItemIndex = current;
    return carousel;
}

// A cover shown over a control the mode fixes.
GameObject& Cover(GameObject& parent, const std::string& name) {
    // Hidden from the start, so a freshly built panel shows the control itself until the cover is
    // switched on.
    GameObject& cover = ui::Child(parent, name);
    cover.SetActive(false);
    return cover;
}

// Wraps a panel handler for use as an event callback. The trailing arguments are passed on as they
// come, so one wrapper serves a button, which passes none, and the dropdown, which passes its new
// index.
template <class F>
auto OnHost(HostPanel& panel, F handler) {
    return [panel = Ref<HostPanel>(panel), handler](auto... args) {
        if (panel) handler(*panel, args...);
    };
}

void BuildHostBody(GameObject& body, HostPanel& p) {
    p.roomNameIF = Field(body, "RoomName");
    auto& link = Field(body, "Link", false);
    p.linkIfStatic = link;
    p.roomNameIfStatic = Field(body, "RoomNameStatic", false);
    GameObject& copy = ui::Child(link.gameObject(), "Copy");
    auto& copyButton = copy.AddComponent<CopyPasteButton>();
    copyButton.inputField2Ref = link;
    copyButton.showCopiedTxtOptional = ui::Label(copy, "Text", "Copy");

    auto& modes = DropdownRow(body, "GameMode");
    // One option per mode, in list order and with none left out, because the position of an option
    // is what identifies its mode later.
    if (NetworkManager* net = NetworkManager::instance())
        for (const GameModePtr& mode : net->gameModes) modes.options.push_back({mode->name, mode->sprite});
    modes.RefreshShownValue();
    // Attached after the options are filled, so nothing done while filling can reach the handler
    // before the panel's dropdown fields are set.
    modes.onValueChanged.Add(OnHost(p, [](HostPanel& panel, int v) { panel.OnGameModeDropdownChanged(v); }));
    p.gameModeDropdown = modes;
    p.mapDropdown = DropdownRow(body, "Map");

    auto& timer = CarouselRow(body, "Timer", kTimerItems, kDefaultTimerItem);
    p.timerCarousel = timer;
    p.timerOptionDisabledPanel = Cover(timer.gameObject(), "Disabled");
    p.maxPlayersCarousel = CarouselRow(body, "MaxPlayers", kMaxPlayersItems, kDefaultMaxPlayersItem);
    auto& isPrivate = ui::Child(body, "Private").AddComponent<engine::Toggle>();
    p.isPrivateToggle = isPrivate;
    p.privateDisabledPanel = Cover(isPrivate.gameObject(), "Disabled");

    ui::TextButton(body, "HostButton", "Host", OnHost(p, [](HostPanel& panel) { panel.HostButtonPressed(); }));
}

void BuildJoinPart(GameObject& join, HostPanel& p) {
    auto& field = Field(join, "RoomName");
    GameObject& paste = ui::Child(join, "Paste");
    auto& pasteButton = paste.AddComponent<CopyPasteButton>();
    pasteButton.isPaste = true;
    pasteButton.inputField2Ref = field;
    // The panel keeps no field for this input, so the handler carries its own Ref to it and hands
    // the field to JoinButtonPressed.
    ui::TextButton(join, "JoinButton", "Join",
                   OnHost(p, [field = Ref<engine::InputField>(field)](HostPanel& panel) {
                       if (field) panel.JoinButtonPressed(*field);
                   }));
}

void BuildHostPanel(GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    auto& group = root.AddComponent<engine::CanvasGroup>();
    auto& panel = root.AddComponent<HostPanel>();
    panel.rectTransform = rect;
    panel.canvasGroup = group;

    GameObject& body = ui::Child(root, "Host");
    panel.hostingBody = body;
    BuildHostBody(body, panel);
    GameObject& join = ui::Child(root, "Join");
    panel.joinPanel = join;
    BuildJoinPart(join, panel);
    ui::TextButton(root, "Close", "Close", OnHost(panel, [](HostPanel& p) { p.Close(); }));
}

void BuildGameModeSelectPanel(GameObject& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    auto& group = root.AddComponent<engine::CanvasGroup>();
    auto& panel = root.AddComponent<GameModeSelectPanel>();
    panel.rectTransform = rect;
    panel.canvasGroup = group;

    GameObject& buttons = ui::Child(root, "Modes");
    NetworkManager* net = NetworkManager::instance();
    // The conditional yields a temporary copy of the list, which the range-for keeps alive for the
    // whole loop. Without a NetworkManager the copy is empty and the picker has just its Close
    // button.
    for (const GameModePtr& mode : net ? net->gameModes : std::vector<GameModePtr>{}) {
        // A published map is chosen in the map browser, not here.
        if (mode->id == GameMode::PUBLISHED_MAP_ID) continue;
        // The name is captured by value, since the mode reference ends with the loop while the
        // button's callback lives on.
        ui::TextButton(buttons, mode->name, mode->name, [panel = Ref<GameModeSelectPanel>(panel), name = mode->name] {
            if (panel) panel->OnChoseGameMode(name);
        });
    }
    ui::TextButton(root, "Close", "Close", [panel = Ref<GameModeSelectPanel>(panel)] {
        if (panel) panel->Close();
    });
}

} // namespace

// The builders are only handed over here; they look up NetworkManager when they run.
void RegisterHostPanelTemplates(engine::TemplateRegistry& registry) {
    registry.Register(HostPanel::kTemplateName, BuildHostPanel);
    registry.Register(GameModeSelectPanel::kTemplateName, BuildGameModeSelectPanel);
}

} // namespace zarn
