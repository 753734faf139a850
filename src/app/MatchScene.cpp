/*
 * Assembles the match scene in one pass: player data and overlay first, then templates, shared
 * clips and the weapon catalogue, and last the MapInfo controller with its canvases. The HUD and
 * pause menu parts are mostly handed to MapInfo through its reference fields and lists, so MapInfo
 * is the state the helpers share. Button handlers hold a Ref to the component they call and test
 * it on each press. The pause panel and its popups are built in full here and then switched off.
 * The bomb mode's objects are added only when the current mode's id asks for them.
 */
#include "app/MatchScene.h"

#include "app/AuthoredContent.h"
#include "app/BombModeHud.h"
#include "app/SceneServices.h"
#include "app/WorldObjectTemplates.h"
#include "catalogue/WeaponCarrier.h"
#include "data/PlayerDataStore.h"
#include "data/StreamingAssetsLoader.h"
#include "economy/CasePanelTemplate.h"
#include "economy/MissionSlot.h"
#include "economy/ItemInspectPanelTemplate.h"
#include "economy/PressYToGetSkinPanel.h"
#include "engine/AudioClip.h"
#include "engine/AudioListener.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/CanvasScaler.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Light.h"
#include "engine/PostProcessVolume.h"
#include "engine/RectTransform.h"
#include "engine/TemplateRegistry.h"
#include "engine/Text.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Toggle.h"
#include "engine/WaypointIndicator.h"
#include "engine/World.h"
#include "menus/ProfilePanel.h"
#include "modes/BackInCanvas.h"
#include "modes/BattleRoyaleBackInCanvas.h"
#include "modes/GunGameTopPanel.h"
#include "modes/HardpointManager.h"
#include "modes/ScoreboardTemplates.h"
#include "modes/SearchAndDestroyManager.h"
#include "modes/VozadaruziBackInCanvas.h"
#include "modes/ZoneManager.h"
#include "rooms/LobbyPlayer.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "shell/AudioToIncludeInBuildFixWorkaround.h"
#include "shell/GamePausedPanel.h"
#include "shell/Popup.h"
#include "shell/UiTemplate.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace zarn {

namespace {

using engine::GameObject;
using engine::Vector2;

// Each label made here gets the same 400 by 60 box whatever its font size, so a larger font leaves
// room for less text. The returned reference is what callers store in the screen's or controller's
// field.
engine::Text& Label(GameObject& parent, const std::string& name, Vector2 position, float fontSize) {
    auto& label = ui::Label(parent, name, {}, position, {400, 60});
    label.fontSize = fontSize;
    return label;
}

// The RectTransform is added explicitly because BuildMatchScene reads it back from the finished
// canvas. Each call also appends the canvas's scaler to match.canvasScalers, so the list follows
// the order of the calls: the main canvas first, then the priority canvas.
GameObject& HudCanvas(engine::World& world, const std::string& name, MapInfo& match) {
    GameObject& canvas = world.CreateGameObject(name);
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    match.canvasScalers.emplace_back(canvas.AddComponent<engine::CanvasScaler>());
    return canvas;
}

// The mode objects a match controller makes from templates.
void RegisterModeTemplates() {
    // Each name is tested with Has before it is registered, so building another match scene on the
    // same registry keeps the templates already there. The lambdas capture nothing from this
    // scene, which lets them be used after it is gone.
    auto& templates = engine::TemplateRegistry::Current();
    if (!templates.Has(HardpointManager::TEMPLATE_NAME))
        templates.Register(HardpointManager::TEMPLATE_NAME,
                           [](GameObject& root) { root.AddComponent<HardpointManager>(); });
    if (!templates.Has(GunGameTopPanel::TEMPLATE_NAME))
        templates.Register(GunGameTopPanel::TEMPLATE_NAME, [](GameObject& root) {
            // The RectTransform goes on before the panel component, so code that runs while
            // GunGameTopPanel is being added can already find it.
            root.AddComponent<engine::RectTransform>();
            root.AddComponent<GunGameTopPanel>();
        });
    // The battle-royale map places it by name; its cues in the order the mode plays them.
    if (!templates.Has(ZoneManager::TEMPLATE_NAME))
        templates.Register(ZoneManager::TEMPLATE_NAME, [](GameObject& root) {
            auto& zone = root.AddComponent<ZoneManager>();
            for (const char* cue : {"zone-moving", "zone-announce", "umbrella-open"})
                zone.sounds.push_back(std::make_shared<engine::AudioClip>(engine::AudioClip{cue, 1.5f}));
        });
    ScoreboardTemplates::Register();
    RegisterWorldObjectTemplates();
    // The death screens the death cameras open, one per family of modes.
    if (!templates.Has(BackInCanvas::TEMPLATE_NAME))
        templates.Register(BackInCanvas::TEMPLATE_NAME, [](GameObject& root) {
            // The three death screens follow one pattern: the root gets its RectTransform, then
            // the screen component, then labels whose references go into that component's fields.
            // A label added without filling a field would stay out of the screen's reach through
            // those fields.
            root.AddComponent<engine::RectTransform>();
            auto& screen = root.AddComponent<BackInCanvas>();
            screen.backInTxt = Label(root, "BackInTxt", {0, -200}, 40);
            screen.byUsernameTxt = Label(root, "ByUsernameTxt", {0, 100}, 36);
        });
    if (!templates.Has(BattleRoyaleBackInCanvas::TEMPLATE_NAME))
        templates.Register(BattleRoyaleBackInCanvas::TEMPLATE_NAME, [](GameObject& root) {
            root.AddComponent<engine::RectTransform>();
            auto& screen = root.AddComponent<BattleRoyaleBackInCanvas>();
            screen.spectatingTxt = Label(root, "SpectatingTxt", {0, -400}, 32);
            screen.damageTxt = Label(root, "DamageTxt", {0, 0}, 28);
            screen.byUsernameTxt = Label(root, "ByUsernameTxt", {0, 100}, 36);
        });
    if (!templates.Has(VozadaruziBackInCanvas::TEMPLATE_NAME))
        templates.Register(VozadaruziBackInCanvas::TEMPLATE_NAME, [](GameObject& root) {
            root.AddComponent<engine::RectTransform>();
            auto& screen = root.AddComponent<VozadaruziBackInCanvas>();
            // The killer's name and the spectating row hang under separate panels, and the screen
            // keeps a reference to each panel, so either group can be shown or hidden as a whole.
            // Labels inside them are placed relative to their panel, not to the screen.
            GameObject& killedBy = ui::Child(root, "KilledByPanel", {0, 100}, {600, 100});
            screen.killedByPanel = killedBy;
            screen.byUsernameTxt = Label(killedBy, "ByUsernameTxt", {}, 36);
            GameObject& spectating = ui::Child(root, "SpectatingPanel", {0, -400}, {600, 100});
            screen.spectatingPanel = spectating;
            screen.spectatingTxt = Label(spectating, "SpectatingTxt", {}, 32);
            screen.teamImg = ui::Child(spectating, "TeamImg", {-260, 0}, {60, 60}).AddComponent<engine::Image>();
            screen.terrorIcon = std::make_shared<engine::Sprite>();
            screen.terrorIcon->name = "vozadaruzi/t";
            screen.counterTerrorIcon = std::make_shared<engine::Sprite>();
            screen.counterTerrorIcon->name = "vozadaruzi/ct";
            // The two buttons outlive this lambda, so they capture a Ref by value and not the
            // local reference. A press does nothing once the Ref is empty.
            engine::Ref<VozadaruziBackInCanvas> self = screen;
            ui::ImageButton(spectating, "PreviousButton", {-340, 0}, {60, 60}, [self] {
                // The argument is a step through the players: -1 for the previous one, 1 for the
                // next.
                if (self) self->ChangeSpectator(-1);
            });
            ui::ImageButton(spectating, "NextButton", {340, 0}, {60, 60}, [self] {
                if (self) self->ChangeSpectator(1);
            });
            screen.damageTxt = Label(root, "DamageTxt", {0, 0}, 28);
        });
}

// Every pause button is 260 by 80, a size the class button's lock repeats to cover its button, so
// the two have to change together.
engine::Button& PauseButton(GameObject& parent, const std::string& name, Vector2 position, std::function<void()> press) {
    return ui::ImageButton(parent, name, position, {260, 80}, std::move(press));
}

// Builds an empty popup: the canvas group and rectangle that Popup works with are linked first,
// and the panel is then switched off. Callers add their texts and buttons to the returned popup's
// object while it is inactive.
Popup& PausePopup(GameObject& parent, const std::string& name, Vector2 size) {
    GameObject& panel = ui::Child(parent, name, {}, size);
    auto& popup = panel.AddComponent<Popup>();
    popup.canvasGroup = &panel.AddComponent<engine::CanvasGroup>();
    popup.rectTransform = panel.GetComponent<engine::RectTransform>();
    panel.SetActive(false);
    return popup;
}

// The pause menu's player card, class, missions and account buttons, and its
// popups (leave, invite, the mid-match offer) on the priority canvas.
void AddPauseMenu(GameObject& pause, GameObject& priority, MapInfo& match) {
    // All handlers below share this Ref by copy. It is tested on every press, so a button pressed
    // after the controller is gone does nothing.
    engine::Ref<MapInfo> self = match;
    match.usernameTxt = Label(pause, "UsernameTxt", {-600, 300}, 36);
    match.lvlTxt = Label(pause, "LvlTxt", {-600, 250}, 28);
    match.mainMenuUsernameTxt = Label(pause, "WelcomeTxt", {-600, 180}, 28);
    match.coinTxts.emplace_back(Label(pause, "CoinsTxt", {700, 480}, 32));
    GameObject& card = ui::Child(pause, "PlayerCard", {-600, 100}, {300, 300});
    // The card is in showIfLoggedIn and sits at -600, 100, the same place as the login button made
    // below. Showing both at once would draw one over the other.
    match.showIfLoggedIn.emplace_back(card);
    match.profileBackgroundImage = card.AddComponent<engine::Image>();
    match.profileImage = ui::Child(card, "ProfileImage", {}, {200, 200}).AddComponent<engine::Image>();
    PauseButton(card, "ProfileButton", {0, -130}, [self] { if (self) self->ShowProfilePanel(); });
    match.loginBtn = PauseButton(pause, "LoginButton", {-600, 100}, [self] { if (self) self->ShowLoginPanel(); }).gameObject();

    // The own character beside the menu, drawn into the picture the class screen shows too.
    GameObject& character = pause.world().CreateGameObject("PauseLobbyPlayer");
    // The character becomes a child of the pause panel, and the camera below becomes a child of
    // the character, so the camera keeps its view of the character wherever the menu places it.
    character.transform().SetParent(&pause.transform(), false);
    match.lobbyPlayer = LobbyPlayer::Build(character);
    // One 512 by 512 texture is shared by two owners: the camera draws into it, and MapInfo keeps
    // it for whoever shows the picture. Replacing it in one place only would leave the other with
    // a stale image.
    match.playerRT = std::make_shared<engine::Texture2D>(512, 512);
    GameObject& lens = pause.world().CreateGameObject("LobbyRenderCamera");
    lens.transform().SetParent(&character.transform(), false);
    // The camera stands 3 units in front of or behind the character along its z axis and 1 unit
    // up. As it is orthographic, this distance does not change how large the character appears.
    lens.transform().SetLocalPosition({0, 1, -3});
    engine::Camera& lobbyCamera = lens.AddComponent<engine::Camera>();
    lobbyCamera.orthographic = true;
    // With a target texture set, this camera draws into the picture and not onto the screen.
    lobbyCamera.targetTexture = match.playerRT;
    match.lobbyRenderCamera = lobbyCamera;

    PauseButton(pause, "ResumeButton", {0, 0}, [self] { if (self) self->ResumeGamePressed(); });
    match.spectateToggle = ui::Child(pause, "SpectateToggle", {0, -90}, {260, 60}).AddComponent<engine::Toggle>();
    GameObject& classButton = PauseButton(pause, "ChangeClassButton", {0, -200}, [self] { if (self) self->ChangeClass(); }).gameObject();
    match.currentClassImg = ui::Child(classButton, "CurrentClassImg", {-90, 0}, {60, 60}).AddComponent<engine::Image>();
    match.classSelectButtonLock = ui::Child(classButton, "Lock", {}, {260, 80});
    // The lock covers the whole class button and starts hidden, so the button can be used until
    // something switches the lock on.
    match.classSelectButtonLock->SetActive(false);
    GameObject& invite = PauseButton(pause, "InviteButton", {300, 200}, [self] { if (self) self->InviteFriend(); }).gameObject();
    match.inviteTxt = Label(invite, "Text", {}, 28);
    match.inviteTxt->text = "Invite";
    PauseButton(pause, "SettingsButton", {800, 400}, [self] { if (self) self->ShowSettingsPanel(); });
    PauseButton(pause, "MissionsButton", {800, 300}, [self] { if (self) self->ShowMissionPanel(); });
    PauseButton(pause, "FriendsButton", {-800, 320}, [self] { if (self) self->ShowMyFriendList(); });
    PauseButton(pause, "ZarnLogo", {-800, 480}, [self] { if (self) self->ZarnLogoPressed(); });
    PauseButton(pause, "LeaveButton", {0, -500}, [self] { if (self) self->LeaveGameBtnPressed(); });
    // The seven navigation buttons run from x = -750 in steps of 250: "play" at -750, "clans" at 0
    // and "host" at 750. An eighth would land at 1000, beyond the 960 that half of the 1920-wide
    // panel gives.
    float x = -750;
    for (const char* window : {"play", "profile", "shop", "clans", "missions", "leaders", "host"}) {
        // The handler needs its own copy of the name, since it runs long after the loop. The
        // string is also what OnLeftNavButtonPressed receives, so these words have to match the
        // ones it expects.
        const std::string name = window;
        PauseButton(pause, "Nav_" + name, {x, -480}, [self, name] { if (self) self->OnLeftNavButtonPressed(name); });
        x += 250;
    }

    GameObject& missions = ui::Child(pause, "MissionsRow", {600, -100}, {600, 260});
    for (int i = 0; i < 2; ++i) {
        // Row 0 sits at y = 60 and row 1 at y = -60. The rows are 110 high and 120 apart, which
        // leaves a gap of 10 between them.
        GameObject& row = ui::Child(missions, "MissionSlot" + std::to_string(i), {0, 60.0f - 120 * i}, {600, 110});
        auto& slot = row.AddComponent<MissionSlot>();
        // The claim button calls its own slot and not the controller, so each row captures a Ref
        // to its own MissionSlot.
        engine::Ref<MissionSlot> pressed = slot;
        PauseButton(row, "ClaimButton", {220, 0}, [pressed] { if (pressed) pressed->OnClaimPressed(); });
        match.missionSlots.emplace_back(slot);
    }

    // The popups hang on the priority canvas and not under the pause panel, so switching the pause
    // panel off does not reach them. That is why each is switched off on its own.
    Popup& leave = PausePopup(priority, "LeavePanel", {800, 400});
    match.leavePanel = leave;
    match.leavePanelTopText = Label(leave.gameObject(), "TopText", {0, 120}, 36);
    // Confirm calls the same method as the menu's Leave button and passes nothing to tell the two
    // apart, so any difference between asking and leaving has to come from the controller's own
    // state.
    PauseButton(leave.gameObject(), "ConfirmButton", {-150, -100}, [self] { if (self) self->LeaveGameBtnPressed(); });
    PauseButton(leave.gameObject(), "CancelButton", {150, -100}, [self] { if (self) self->CloseLeavePanel(); });
    match.invitePopup = PausePopup(priority, "InvitePopup", {800, 300});
    GameObject& offer = ui::Child(priority, "PressYToGetSkinPanel", {0, 300}, {600, 200});
    auto& offerPanel = offer.AddComponent<PressYToGetSkinPanel>();
    // The offer is put together by hand and not through PausePopup, because its component is
    // PressYToGetSkinPanel. It needs the same two links, the canvas group and the rectangle.
    offerPanel.canvasGroup = &offer.AddComponent<engine::CanvasGroup>();
    offerPanel.rectTransform = offer.GetComponent<engine::RectTransform>();
    offerPanel.TopTxt = Label(offer, "TopTxt", {0, 80}, 28);
    offerPanel.rewardNameTxt = Label(offer, "RewardNameTxt", {60, 0}, 32);
    offerPanel.showtimeTxt = Label(offer, "ShowtimeTxt", {60, -60}, 24);
    offerPanel.mainItemImage = ui::Child(offer, "MainItemImage", {-200, 0}, {150, 150}).AddComponent<engine::Image>();
    // The two key hints share one position and are stored as objects, so each can be switched as a
    // whole. With both active their texts would overlap.
    offerPanel.PC = Label(offer, "PC", {0, -90}, 22).gameObject();
    offerPanel.MOBILE = Label(offer, "MOBILE", {0, -90}, 22).gameObject();
    offer.SetActive(false);
    match.pressYToGetSkinPanel = offerPanel;
}

// The clips that map objects take by position: 1 the chickens, 2 the jump pads.
void AddSharedClips(engine::World& world) {
    // A clip's place in this list is what the map objects ask for, so new clips belong at the end.
    // One put ahead of "chicken" would move the chickens from 1 to 2 and the jump pads from 2 to
    // 3.
    auto& shared = world.CreateGameObject("AudioToIncludeInBuildFixWorkaround").AddComponent<AudioToIncludeInBuildFixWorkaround>();
    for (const char* name : {"preload", "chicken", "jump-pad"})
        shared.preloads.push_back(std::make_shared<engine::AudioClip>(engine::AudioClip{name, 0.5f}));
}

} // namespace

void BuildMatchScene(engine::World& world) {
    // The hosting page answers the store by this object's name, in every scene.
    world.CreateGameObject(PlayerDataStore::HOST_OBJECT_NAME).AddComponent<PlayerDataStore>();
    // The overlay template has to be registered before this function is called, since it is
    // instantiated here by name ahead of the registrations further down.
    engine::TemplateRegistry::Current().Instantiate("AlltimeUIManager");
    AddSceneSingletons(world);
    // A bomb-defuse map carries the mode's manager: its presence tells the client the mode runs.
    const GameModePtr mode = NetworkManager::instance() ? NetworkManager::currentGameMode() : nullptr;
    // The mode is null when there is no NetworkManager, and the map then comes up without the bomb
    // mode's objects.
    if (mode && mode->id == GameMode::BOMB_DEFUSE_ID) {
        auto& rounds = world.CreateGameObject("SearchAndDestroyManager").AddComponent<SearchAndDestroyManager>();
        // Where a dead player's camera looks from while no bomb lies in the world: high over the map's middle.
        engine::GameObject& fallback = world.CreateGameObject("CameraFallbackOrientation");
        // From 40 up and 40 back, a view tilted 45 degrees down drops 40 while going forward 40,
        // so its centre line meets the ground at the origin. Changing the height alone would move
        // that point off the middle.
        fallback.transform().SetPosition({0, 40, -40});
        fallback.transform().SetRotation(engine::Quaternion::Euler({45, 0, 0}));
        rounds.cameraFallbackOrierntation = &fallback.transform();
        BuildBombModeHud(world, rounds);
    }
    // Registering only stores the builders. The objects are made when a controller or the map asks
    // for them, so this has to be done before play starts but creates nothing yet.
    RegisterModeTemplates();
    AddSharedClips(world);
    world.CreateGameObject("WeaponCarrier").AddComponent<WeaponCarrier>().data = AuthoredContent::Catalogue(world);
    // The room's next map is fetched from the match, so the match scene has its own loader.
    world.CreateGameObject("StreamingAssetsLoader").AddComponent<StreamingAssetsLoader>();
    ProfilePanel::RegisterTemplate(engine::TemplateRegistry::Current());
    // Crates opened in a match (a mission's free crate) use the overlay.
    RegisterCasePanelTemplate(engine::TemplateRegistry::Current());
    RegisterItemInspectPanelTemplate(engine::TemplateRegistry::Current());

    GameObject& controller = world.CreateGameObject("MapInfo");
    // The fields below are filled after AddComponent has returned, so code of MapInfo that runs
    // during the add cannot count on any of them.
    MapInfo& match = controller.AddComponent<MapInfo>();
    // The name is derived from the scene's place in the build: build index 3 gives "map2". Moving
    // a scene in the build order therefore changes the name its map is looked up by.
    match.sceneAssetName = "map" + std::to_string(world.scenes().GetActiveScene().buildIndex - 1);
    match.gunGameTopPanelPrefab = GunGameTopPanel::TEMPLATE_NAME;

    GameObject& camera = world.CreateGameObject("DefaultCamera");
    match.defaultCamera = camera.AddComponent<engine::Camera>();
    // The listener sits on the default camera, so sound is heard from there while this camera is
    // in use.
    camera.AddComponent<engine::AudioListener>();
    // Marks look through the default camera until a player's camera takes over.
    world.CreateGameObject("WaypointIndicator").AddComponent<engine::WaypointIndicator>().mainCamera = match.defaultCamera;
    world.CreateGameObject("Directional Light").AddComponent<engine::Light>().shadows = engine::LightShadows::Hard;
    world.CreateGameObject("PostProcessVolume").AddComponent<engine::PostProcessVolume>();

    GameObject& hud = HudCanvas(world, "Canvas", match);
    // MapInfo gets the rectangle of each canvas and not the Canvas component, so what it holds
    // here serves for placing things on it.
    match.canvas = hud.GetComponent<engine::RectTransform>();
    match.timerTxt = Label(hud, "TimerTxt", {0, 500}, 48);
    match.fpsTxt = Label(hud, "FpsTxt", {-800, 520}, 18);
    // The object is kept and not the text, unlike the timer and the frame counter beside it, so
    // the whole line can be switched on and off.
    match.yourPlaceTxtGo = Label(hud, "YourPlaceTxt", {0, 440}, 28).gameObject();
    match.chatPanel = ui::Child(hud, "ChatPanel", {-700, -300}, {500, 300}).transform();
    ScoreboardTemplates::AddLeaderboard(hud);
    GameObject& teamScores = ui::Child(hud, "TeamScores", {0, 460}, {600, 80});
    match.enableForTeams.emplace_back(teamScores);
    match.youImgs.emplace_back(ui::Child(teamScores, "YouCT", {-200, 0}, {40, 40}));
    match.youImgs.emplace_back(ui::Child(teamScores, "YouT", {200, 0}, {40, 40}));
    // Team "t" on the left, "ct" on the right: background, picture, score and its last increase.
    for (const char* side : {"T", "CT"}) {
        // The letter test gives T -120 and CT 120. Each block is 200 wide, so the two stand 40
        // apart around the middle.
        const float x = side[0] == 'T' ? -120.0f : 120.0f;
        GameObject& team = ui::Child(teamScores, std::string("Team") + side, {x, 0}, {200, 80});
        // These four lists run in parallel: index 0 is T and index 1 is CT in each of them.
        // Skipping an entry for one side would pair a score with the other team's picture.
        match.teamBackgrounds.emplace_back(team.AddComponent<engine::Image>());
        match.teamImages.emplace_back(ui::Child(team, "Image", {-60, 0}, {60, 60}).AddComponent<engine::Image>());
        match.teamTxts.emplace_back(Label(team, "ScoreTxt", {20, 0}, 36));
        match.teamAddTxts.emplace_back(Label(team, "AddTxt", {20, -40}, 20));
    }

    GameObject& priority = HudCanvas(world, "PriorityCanvas", match);
    match.priorityCanvas = priority.GetComponent<engine::RectTransform>();

    // The pause panel covers the full 1920 by 1080 area and is a child of the HUD canvas, so it
    // uses that canvas's scaler and needs none of its own.
    GameObject& pause = ui::Child(hud, "GamePausedPanel", {}, {1920, 1080});
    pause.AddComponent<GamePausedPanel>();
    match.roomNameStaticIF = ui::Child(pause, "RoomNameIF", {-300, 300}, {400, 60}).AddComponent<engine::InputField>();
    match.roomLinkStaticIF = ui::Child(pause, "RoomLinkIF", {300, 300}, {600, 60}).AddComponent<engine::InputField>();
    match.friendCountTxt = Label(pause, "FriendCountTxt", {-800, 400}, 24);
    match.currentClassTxt = Label(pause, "CurrentClassTxt", {0, -300}, 32);
    match.newMatchButton = ui::Child(pause, "NewMatchButton", {0, -420}, {300, 80});
    AddPauseMenu(pause, priority, match);
    // The panel is switched off only after all of its content is in place, and MapInfo then gets
    // the reference it needs to open it.
    pause.SetActive(false);
    match.gamePausedPanel = pause;
}

} // namespace zarn
