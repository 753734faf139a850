/*
 * Builds the main menu's object tree in code and hands its parts to a UIManager. BuildMainMenu
 * creates the root and canvas first, then stores a reference to each control in the menu's fields
 * as it makes it, and wires the buttons to handlers that call back into the menu. Outside the
 * canvas it adds the post-processing volume and the menu character. It ends by registering the rig
 * template that the party cards instantiate when they first show a player.
 */
#include "menus/MainMenuTemplate.h"

#include "data/StreamingAssetsLoader.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/PostProcessVolume.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/Texture2D.h"
#include "engine/World.h"
#include "menus/LobbyPlayerUI.h"
#include "menus/UIManager.h"
#include "rooms/LobbyPlayer.h"
#include "rooms/PartyPlayer.h"
#include "shell/UiTemplate.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace zarn {

namespace {

using engine::GameObject;
using engine::Vector2;

// Sets how many cards are built, and with them the indexes 0 to 3 that space out their rigs.
constexpr int kPartyCards = 4;
constexpr int kBackgrounds = 3;
constexpr int kPingBars = 3;

engine::Text& Label(GameObject& parent, const std::string& name, Vector2 position = {}) {
    return ui::Label(parent, name, {}, position, {400, 60});
}

engine::Button& MenuButton(GameObject& parent, const std::string& name, Vector2 position, std::function<void()> press) {
    return ui::ImageButton(parent, name, position, {300, 120}, std::move(press));
}

// A badge: a parent object shown or hidden, with its count text.
engine::Text& Badge(GameObject& parent, const std::string& name) {
    // The text is a child of the badge object, so the caller gets the count while showing or
    // hiding has to be done on the text's parent.
    GameObject& badge = ui::Child(parent, name);
    badge.SetActive(false);
    return Label(badge, "Count");
}

} // namespace

void BuildMainMenu(engine::World& world) {
    GameObject& root = world.CreateGameObject("UIManager");
    root.AddComponent<engine::AudioSource>(); // the menu's music
    GameObject& canvasObject = ui::Child(root, "MenuCanvas", {}, {1920, 1080});
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    // The component exists before its fields are filled, so code that runs inside AddComponent
    // cannot rely on any of the controls below.
    auto& menu = root.AddComponent<UIManager>();
    // Each handler keeps its own copy of this Ref and tests it when pressed, instead of assuming
    // that the menu still exists.
    engine::Ref<UIManager> self(&menu);
    menu.canvas = &canvas;

    GameObject& backgrounds = ui::Child(canvasObject, "Backgrounds", {}, {1920, 1080});
    for (int i = 0; i < kBackgrounds; ++i) {
        auto& image = ui::Child(backgrounds, "Background" + std::to_string(i)).AddComponent<engine::Image>();
        // All backgrounds start fully transparent, so none shows until its alpha is raised.
        image.color.a = 0;
        menu.backgroundImages.emplace_back(&image);
    }
    menu.fxRepeating = &ui::Child(canvasObject, "FxRepeating").AddComponent<engine::RectTransform>();

    menu.versionTxt = &Label(canvasObject, "VersionText");
    menu.infoTxt = &Label(canvasObject, "InfoText");
    menu.regionTxt = &Label(canvasObject, "RegionText");
    GameObject& pingBars = ui::Child(canvasObject, "PingBars");
    // The bars are added in order, so regionPositives[0] is PingBar0 and the last entry is
    // PingBar2.
    for (int i = 0; i < kPingBars; ++i)
        menu.regionPositives.emplace_back(&ui::Child(pingBars, "PingBar" + std::to_string(i)).AddComponent<engine::Image>());

    GameObject& account = ui::Child(canvasObject, "Account");
    // The name and coin fields are lists, so further labels showing the same value can be
    // appended; this menu adds one to each.
    menu.usernameTxts.emplace_back(&Label(account, "UsernameText"));
    menu.mainMenuUsernameTxts.emplace_back(&Label(account, "WelcomeText"));
    menu.coinTexts.emplace_back(&Label(account, "CoinsText"));
    GameObject& level = ui::Child(account, "Level");
    // The layout group sits on the parent of the level text, not on the text itself.
    menu.levelTxtLayoutGroup = &level.AddComponent<engine::LayoutGroup>();
    menu.levelTxt = &Label(level, "LevelText");
    menu.profileImage = &ui::Child(account, "ProfileImage").AddComponent<engine::Image>();
    menu.profileBackgroundImage = &ui::Child(account, "ProfileBackground").AddComponent<engine::Image>();
    menu.friendsCountTxt = &Label(account, "FriendsCountText");

    menu.currentClassTxt = &Label(canvasObject, "CurrentClassText");
    menu.currentClassImg = &ui::Child(canvasObject, "CurrentClassImage").AddComponent<engine::Image>();
    menu.gameModeTxt = &Label(canvasObject, "GameModeText");
    menu.gameModeImg = &ui::Child(canvasObject, "GameModeImage").AddComponent<engine::Image>();

    menu.missionNotificationTxt = &Badge(canvasObject, "MissionsBadge");
    menu.shopNotificationTxt = &Badge(canvasObject, "ShopBadge");
    menu.inboxNotificationTxt = &Badge(canvasObject, "InboxBadge");

    auto& play = MenuButton(canvasObject, "PlayButton", {0, -300}, [self] {
        if (self) self->PlayPressed(false);
    });
    menu.playButtonRectTransform = play.GetComponent<engine::RectTransform>();
    MenuButton(canvasObject, "ChangeClassButton", {-500, -300}, [self] {
        if (self) self->ChangeClassButtonPressed();
    });
    MenuButton(canvasObject, "ChangeGameModeButton", {500, -300}, [self] {
        if (self) self->ChangeGameModeButtonPressed();
    });
    // Captures nothing: the loader is looked up at each press, so one created after the menu is
    // still found, and without one the press does nothing.
    MenuButton(canvasObject, "ServerFinderButton", {0, -450}, [] {
        if (auto* loader = StreamingAssetsLoader::TryGetInstance()) loader->UseServerFinder();
    });
    MenuButton(canvasObject, "ShopButton", {-500, -450}, [self] {
        if (self) self->ShowShopPanel();
    });
    GameObject& freeCrate = ui::Child(canvasObject, "FreeCrate");
    // Image and button share this parent, so hiding it takes the whole free crate offer off the
    // menu.
    menu.freeCrateUIParent = &freeCrate;
    menu.freeCrateImage = &ui::Child(freeCrate, "FreeCrateImage").AddComponent<engine::Image>();
    MenuButton(freeCrate, "FreeCrateButton", {0, -120}, [self] {
        if (self) self->FreeCrateButtonPressed();
    });
    menu.freeCasesIndexes = {0, 1, 2, 3};
    GameObject& tip = ui::Child(canvasObject, "LoadoutTip");
    // Starts hidden, and the menu keeps the reference so that it can be shown later.
    tip.SetActive(false);
    menu.loadoutTip = &tip;

    GameObject& party = ui::Child(canvasObject, "Party");
    GameObject& partyIdBox = ui::Child(party, "PartyIdBox");
    menu.currentPartyIdTxt = &Label(partyIdBox, "PartyIdText");
    menu.leaderCrownImg = &ui::Child(party, "LeaderCrown");
    menu.addToLobbyButton = &MenuButton(party, "AddToLobbyButton", {}, [] {}).gameObject();
    MenuButton(party, "LeavePartyButton", {0, -80}, [self] {
        if (self) self->LeaveParty();
    });
    for (int i = 0; i < kPartyCards; ++i) {
        // List position and card index are the same number, so lobbyPlayerUIs[2] is PartyCard2,
        // whose rig stands at y -300. The cards stay hidden until Init gives them a player.
        menu.lobbyPlayerUIs.emplace_back(&LobbyPlayerUI::Build(ui::Child(party, "PartyCard" + std::to_string(i)), i));
    }

    // Shown by the connection until it reaches the master server.
    GameObject& connecting = ui::Child(canvasObject, "ConnectingLoadingPanel", {}, {1920, 1080});
    connecting.SetActive(false);
    menu.connectingLoadingPanel = &connecting;
    // Like the connecting panel, it has the canvas's full 1920 by 1080 size and starts inactive,
    // so it does not cover the menu at first.
    GameObject& finding = ui::Child(canvasObject, "FindingMatchPanel", {}, {1920, 1080});
    finding.SetActive(false);
    menu.findingMatchPanel = &finding;

    menu.postProcessVolume = &world.CreateGameObject("PostProcessing").AddComponent<engine::PostProcessVolume>();
    // The character is a world object of its own, not a child of the canvas; the menu keeps only
    // its transform.
    LobbyPlayer& character = LobbyPlayer::Build(world.CreateGameObject("LobbyPlayer"));
    character.isMainMenuCharacter = true;
    menu.lobbyPlayer = &character.transform();
    // LobbyPlayerUI::CreateRig asks the registry for this name by default. Without the
    // registration a card would log a missing rig and show no character. Registering after the
    // cards are built is early enough, because Build makes no rig; Init does.
    world.Statics<engine::TemplateRegistry>().Register(PartyPlayer::TEMPLATE_NAME, PartyPlayer::Build);
}

} // namespace zarn
