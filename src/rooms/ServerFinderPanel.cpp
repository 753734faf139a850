/*
 * Runs the server browser: region rows unfold a shared holder whose pooled rows list that region's
 * rooms. A region click moves the holder under the row and asks it to load; the holder either
 * queries the room list or reconnects first and resumes when the master server connection is back.
 * The reply comes in as a callback, is screened and fills the rows, with placeholders mixed in
 * when no filter is set. Pressing a listed row joins or creates a room behind a loading
 * transition. Panel, query and row filling share the static map and mode filters.
 */
#include "rooms/ServerFinderPanel.h"

#include "catalogue/RoomProperties.h"
#include "combat/CosmeticRandom.h"
#include "data/StreamingAssetsLoader.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/PlayerPrefs.h"
#include "front/SettingsPanel.h"
#include "menus/UIManager.h"
#include "player/CursorController.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/SdkManager.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace zarn {

namespace {

using services::realtime::ClientState;
using services::realtime::Hashtable;
using services::realtime::RealtimeClient;
using services::realtime::RoomInfo;
using Server = NetworkManager::ServerConnection;

constexpr float kOverlayFade = 0.2f;
constexpr const char* kListFailed = "canCheckForRooms failed locally!";

// Passes `then` to the overlay's transition, or runs it right away when there is no overlay, so a
// join, create or reconnect is not lost for want of a loading screen.
void SetLoading(const std::string& text, bool isLoading, std::function<void()> then = {}) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->SetLoadingTransition(text, isLoading, std::move(then), kOverlayFade);
    else if (then)
        then();
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The mode at list position `index`; null outside the list.
GameModePtr ModeAt(int index) {
    NetworkManager* net = NetworkManager::instance();
    // The sign is tested before the cast to size_t, where -1 would turn into a huge index.
    if (!net || index < 0 || index >= static_cast<int>(net->gameModes.size())) return nullptr;
    return net->gameModes[static_cast<std::size_t>(index)];
}

// Picks out the two editions that open with a mode filter preset. UpdateRoomList gives them one
// empty placeholder instead of three and keeps their full ones to mode position 6.
bool StrikeOrZone() {
    const GameType edition = SdkManager::CurrentGameType();
    return edition == GameType::VozaDaruzi || edition == GameType::ZarnZone;
}

// A placeholder room of mode `modeIndex` on `map`: joinable and empty, or full
// (the first mode's limit, both counts); false when the mode list lacks the entry.
bool Placeholder(int map, int modeIndex, bool full, RoomInfo& made) {
    GameModePtr mode = ModeAt(modeIndex);
    GameModePtr first = ModeAt(0);
    // Both modes must exist, even for an empty placeholder, and `made` stays untouched when the
    // result is false. With a first mode limited to 8 players, a full room shows 8/8 whatever its
    // own mode allows.
    if (!mode || !first) return false;
    Hashtable properties;
    properties.Set(NetworkManager::MAP_KEY, map);
    properties.Set(NetworkManager::GAME_MODE_KEY, mode->id);
    made = full ? RoomInfo(true, std::move(properties), first->_maxPlayers, first->_maxPlayers)
                : RoomInfo(true, std::move(properties), 0, mode->_maxPlayers);
    return true;
}

std::string Printable(const std::string& name) {
    std::string shown;
    // Keeps a refused name to one short log entry: at most 32 bytes, with a line break or other
    // unprintable byte turned into a question mark. The cast matters because isprint is undefined
    // for negative char values.
    for (char c : name.substr(0, 32)) shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    return shown;
}

} // namespace

// ---- Room rows ----

void ServerFinderRoomButton::Init(bool roomExists, bool enableSep, const RoomInfo& shown, OnPress press) {
    (void)enableSep; // the separator stays hidden whatever the caller asks
    room = shown;
    onPress = std::move(press);
    // A limit of 0 counts as no limit, so 5/0 still reads Join while 8/8 reads Full.
    const bool full = shown.maxPlayers > 0 && shown.playerCount >= shown.maxPlayers;
    if (joinBtnTxt) joinBtnTxt->text = full ? "Full" : "Join";
    Show(lineSeparator, false);

    // The first mode stands in until the room names its own. If looking up the room's mode yields
    // null, the row's mode reads FFA.
    GameModePtr mode = ModeAt(0);
    std::string mapName;
    if (roomExists) {
        if (std::optional<int> map = RoomProperties::GetRoomBrowserMap(shown.customProperties))
            mapName = AlltimeUIManager::SceneNameFromBuildIndex(*map);
        if (std::optional<int> id = RoomProperties::GetInt(shown.customProperties, NetworkManager::GAME_MODE_KEY)) {
            NetworkManager* net = NetworkManager::instance();
            mode = net ? net->GetGameMode(*id) : nullptr;
        }
    }
    // A mode with id 7 and a forced map shows that map even when the room names another. Otherwise
    // a room that gave no map name falls back to scene 1.
    if (mode && mode->id == 7 && !mode->forcesMap.empty())
        mapName = AlltimeUIManager::SceneNameFromBuildIndex(mode->forcesMap.front());
    else if (mapName.empty())
        mapName = AlltimeUIManager::SceneNameFromBuildIndex(1);

    gameObject().SetActive(roomExists);
    const std::string modeName = mode && !TextHelpers::IsBlank(mode->name) ? mode->name : "FFA";
    if (roomNameTxt) roomNameTxt->text = modeName + "_" + mapName;
    if (playerCountTxt)
        playerCountTxt->text = engine::Format("{0}/{1}", {shown.playerCount, shown.maxPlayers});
    if (roomNicknameTxt)
        roomNicknameTxt->text = TextHelpers::IsBlank(shown.name) || TextHelpers::Contains(shown.name, RoomInfo::FAKE_ROOM_NAME)
                                    ? std::string()
                                    : "Room Name: " + shown.name;
}

void ServerFinderRoomButton::Clicked() {
    // Full placeholders are set up with a null handler, so pressing one does nothing.
    if (onPress) onPress(room);
}

// ---- Region rows ----

bool ServerFinderRegionButton::Matches(const std::string& label, const std::string& readable) {
    if (label == readable) return true;
    // Covers the pair that is spelled differently: a readable name like "United States" fits a
    // label like "USA", in any letter case. The test runs one way, so the two arguments can't be
    // swapped.
    return TextHelpers::Contains(TextHelpers::ToLower(readable), "united") &&
           TextHelpers::Contains(TextHelpers::ToLower(label), "usa");
}

void ServerFinderRegionButton::Init(const std::string& currentSelectedRegion,
                                    std::function<void(ServerFinderRegionButton&)> clickThis,
                                    std::function<void(const std::string&)> quickPlay) {
    onClickThis = std::move(clickThis);
    // Only a row that fits the selected region shows the player count and the quick join button.
    // The others also drop any quick play handler left from an earlier Init.
    const bool mine = Matches(Label(), currentSelectedRegion);
    selectedRegion = currentSelectedRegion;
    onQuickPlay = mine ? std::move(quickPlay) : nullptr;
    if (activePlayersTxt) {
        activePlayersTxt->gameObject().SetActive(mine);
        if (mine)
            activePlayersTxt->text =
                engine::Format("{0:n0} <size=92%><color=#D7D7D7>Players Online",
                               {ServerFinderPanel::Scaled(RealtimeClient::Current().CountOfPlayers())});
    }
    if (quickJoinButton) quickJoinButton->gameObject().SetActive(mine);
}

// Flips the row and reports its new state and its label through the references; the incoming
// values are ignored. Calling it on a closed row opens it, so callers that only want to close
// check isToggled first.
void ServerFinderRegionButton::Toggle(bool& toggled, std::string& myRegionReadable) {
    myRegionReadable = Label();
    isToggled = !isToggled;
    toggled = isToggled;
    if (triangle) triangle->SetLocalEulerAngles({0, 0, isToggled ? 0.0f : 90.0f});
}

void ServerFinderRegionButton::Clicked() {
    if (onClickThis) onClickThis(*this);
}

void ServerFinderRegionButton::QuickJoinClicked() {
    if (onQuickPlay) onQuickPlay(selectedRegion);
}

// ---- The rooms of a region ----

void RegionRoomsHolder::OnEnable() { RealtimeClient::Current().AddCallbackTarget(*this); }

void RegionRoomsHolder::OnDisable() {
    // Hiding the holder ends both kinds of listening, so a reconnect that finishes later loads
    // nothing into a closed list.
    RealtimeClient::Current().RemoveCallbackTarget(*this);
    Unsubscribe();
}

void RegionRoomsHolder::Subscribe(bool continueOnArrivedRegion) {
    // Updated before the early return, so a second request changes what the one pending listener
    // will do without adding another.
    onArrivedRegion = continueOnArrivedRegion;
    if (connectedId != 0) return;
    engine::Ref<RegionRoomsHolder> self(this);
    connectedId = NetworkManager::OnConnectedToMasterServer().Add([self](std::string token) {
        if (self) self->OnConnectedToMasterServer(token);
    });
}

void RegionRoomsHolder::Unsubscribe() {
    if (connectedId != 0) NetworkManager::OnConnectedToMasterServer().Remove(connectedId);
    // Zero marks that no listener is held: a repeated call then removes nothing, and Subscribe may
    // add a new one.
    connectedId = 0;
}

void RegionRoomsHolder::OnConnectedToMasterServer(const std::string& regionToken) {
    roomList.clear();
    // This has to come before the load, because LoadRoomsOnRegion may subscribe again and
    // Subscribe adds nothing while an id is held.
    Unsubscribe();
    // After a deliberate region switch the region that answered is used, so landing elsewhere is
    // accepted. After a lost connection it is the region the player asked for.
    LoadRoomsOnRegion(onArrivedRegion ? regionToken : wantedToken);
}

// Only sends the query; the rooms arrive later in OnRoomListUpdate. False means the query could
// not be sent, and the rows keep what they show.
bool RegionRoomsHolder::RequestRoomList() {
    RealtimeClient& client = RealtimeClient::Current();
    if (client.GetCustomRoomList(NetworkManager::staticSqlLobby(), ServerFinderPanel::GetSQLFilter())) return true;
    DebugNew::LogError(kListFailed);
    return false;
}

// Ends in one of three ways: not connected, it connects and waits; connected to another region, it
// disconnects and waits; in the right region, it asks for the list. Both waits come back here
// through OnConnectedToMasterServer. Asking for "eu" while on "us" thus takes two passes, the
// first to switch and the second to query.
void RegionRoomsHolder::LoadRoomsOnRegion(std::string token) {
    Show(loadingPanel, true);
    if (TextHelpers::IsBlank(token)) token = "us";
    // Stored after the fallback, so a blank request still means "us" when it is resumed after
    // connecting.
    wantedToken = token;
    if (!NetworkManager::IsConnected()) {
        DebugNew::LogError("Not connected!, connecting");
        // Once the connection is back the asked region loads; until then the rows stay usable.
        Subscribe(false);
        Show(loadingPanel, false);
        NetworkManager::NewConnectUsingSettings();
        return;
    }
    const std::string cloud = NetworkManager::CloudRegion();
    if (cloud.empty() || cloud != token) {
        Subscribe(true);
        // Target and flag are set before Disconnect, so they are in place when the disconnect is
        // handled. The loading panel stays up meanwhile, which makes isLoadingSomething hold off
        // region clicks until the second pass hides it.
        NetworkManager::tempRegion() = token;
        NetworkManager::isReconnecting() = true;
        NetworkManager::Disconnect();
        return;
    }
    Show(loadingPanel, false);
    // While a join is under way no list is requested and the rows stay as they are.
    if (RealtimeClient::Current().State() != ClientState::Joining) RequestRoomList();
}

// Returns the reason a room can't be listed, or an empty string when it can. Names end up in
// labels that take markup tags, hence no angle brackets. A missing map or mode is accepted because
// the row has defaults for both, but one that is present must be usable: with 10 scenes, maps 1 to
// 9 pass while 0 and 10 are refused.
std::string RegionRoomsHolder::Refusal(const RoomInfo& room) {
    if (room.name.size() > MAX_ROOM_NAME_BYTES) return "its name is too long";
    for (char c : room.name)
        if (!std::isprint(static_cast<unsigned char>(c)) || c == '<' || c == '>') return "its name has markup or control characters";
    if (room.playerCount < 0 || room.maxPlayers < 0) return "its player counts are negative";
    if (room.customProperties.Find(std::string(NetworkManager::MAP_KEY))) {
        std::optional<int> map = RoomProperties::GetRoomBrowserMap(room.customProperties);
        if (!map || *map < 1 || *map >= AlltimeUIManager::SCENE_COUNT) return "its map is not one of the game's maps";
    }
    if (const auto* mode = room.customProperties.Find(std::string(NetworkManager::GAME_MODE_KEY)); mode && !mode->Is<int>())
        return "its mode is not a number";
    return {};
}

void RegionRoomsHolder::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
    // Each update replaces the whole list; nothing is merged with the rooms of the previous one.
    roomList.clear();
    for (const RoomInfo& room : rooms) {
        if (room.removedFromList) continue;
        if (std::string why = Refusal(room); !why.empty()) {
            DebugNew::LogWarning("Room refused from the list (" + why + "): " + Printable(room.name));
            continue;
        }
        roomList.push_back(room);
    }
    UpdateRoomList();
}

bool RegionRoomsHolder::IsFull(const RoomInfo& room) {
    return room.maxPlayers > 0 && room.playerCount >= room.maxPlayers;
}

int RegionRoomsHolder::fullLobbyCount() const {
    return static_cast<int>(std::count_if(roomList.begin(), roomList.end(), [](const RoomInfo& r) { return IsFull(r); }));
}

void RegionRoomsHolder::UpdateRoomList() {
    const bool unfiltered = ServerFinderPanel::currentMapFilter() == -1 && ServerFinderPanel::currentModeFilter() == -1;
    const bool strikeOrZone = StrikeOrZone();
    // With nothing real to show, empty placeholders go into roomList itself, so from here on they
    // count as listed rooms and get a pressable row. With a filter set the list stays empty and
    // noRooms appears instead.
    if (roomList.empty() && unfiltered) {
        const int placeholders = strikeOrZone ? 1 : 3;
        for (int k = 0; k < placeholders; ++k) {
            RoomInfo made;
            if (Placeholder(NetworkManager::ALL_MAPS[static_cast<std::size_t>(k)], k, false, made)) roomList.push_back(made);
        }
    }
    const int pool = static_cast<int>(roomButtonsPool.size());
    const int listed = static_cast<int>(roomList.size());
    Show(noRooms, std::min(pool, listed) == 0);

    // Placeholders are looks only: their dice never change what the game draws next.
    engine::Random& random = CosmeticRandom();
    // These are row positions. A repeated number just marks fewer rows, and one past the pool,
    // such as 20 in a pool of 20, is not reached. They are drawn once, before the loop, so that
    // all rows are tested against the same set.
    std::array<int, 8> drawn{random.Range(0, 5), random.Range(0, 5), random.Range(0, 5), random.Range(5, 15),
                             random.Range(5, 15), 9, random.Range(15, 20), 20};
    auto isDrawn = [&](int i) { return std::find(drawn.begin(), drawn.end(), i) != drawn.end(); };

    // Real rooms keep their rows: a placeholder goes in only where the rows left still hold every real room left.
    engine::Ref<RegionRoomsHolder> self(this);
    std::size_t next = 0;
    engine::RectTransform* last = nullptr;
    for (int i = 0; i < pool; ++i) {
        const engine::Ref<ServerFinderRoomButton>& row = roomButtonsPool[static_cast<std::size_t>(i)];
        if (!row) continue;
        const int realLeft = listed - static_cast<int>(next);
        if (realLeft <= 0) {
            row->gameObject().SetActive(false);
            continue;
        }
        RoomInfo full;
        // With 10 rows and 8 rooms, rows 0 and 1 may both be placeholders (10 > 8, then 9 > 8). At
        // row 2 there are 8 rows for 8 rooms, so the rest go to real ones.
        bool placeholder = unfiltered && isDrawn(i) && pool - i > realLeft;
        if (placeholder) {
            const int map = NetworkManager::ALL_MAPS[static_cast<std::size_t>(
                random.Range(0, static_cast<int>(NetworkManager::ALL_MAPS.size())))];
            placeholder = Placeholder(map, strikeOrZone ? 6 : random.Range(0, 4), true, full);
        }
        // A placeholder that could not be built falls through to a listed room. One is sure to be
        // left, since realLeft was above zero, so `next` stays inside the list.
        if (placeholder) {
            row->Init(true, false, full, nullptr);
        } else {
            row->Init(true, false, roomList[next++], [self](const RoomInfo& room) {
                if (self) self->OnRoomButtonPressed(room);
            });
        }
        last = row->GetComponent<engine::RectTransform>();
    }

    if (lobbiesFullTxt) {
        engine::Transform* footer = lobbiesFullTxt->transform().parent();
        // The footer appears only when rooms are left without a row, but its number counts every
        // listed room that isn't full: 30 listed with 12 full gives 18, which is then scaled.
        const bool more = listed > pool;
        if (footer) footer->gameObject().SetActive(more);
        if (more)
            lobbiesFullTxt->text = engine::Format("<color=yellow>{0}+</color> additional lobbies are in action",
                                                  {ServerFinderPanel::Scaled(std::max(listed - fullLobbyCount(), 0))});
    }
    if (last) UpdateLayoutGroup(*last);
}

void RegionRoomsHolder::UpdateLayoutGroup(engine::RectTransform& rect) {
    // An inactive holder is skipped, which is why OnRegionButtonClicked activates it before asking
    // for a new layout.
    if (!gameObject().activeInHierarchy()) return;
    StartCoroutine(IenuRelayout(&rect));
}

engine::Routine RegionRoomsHolder::IenuRelayout(engine::Ref<engine::RectTransform> rect) {
    co_await engine::WaitForEndOfFrame{};
    // Tested after the wait, not before it, because the group or the row may have gone by the end
    // of the frame.
    if (!verticalLayoutGroup || !rect) co_return;
    verticalLayoutGroup->SetEnabled(false);
    verticalLayoutGroup->Rebuild();
    engine::LayoutGroup::ForceRebuildLayoutImmediate(*rect);
    verticalLayoutGroup->SetEnabled(true);
}

void RegionRoomsHolder::OnRoomButtonPressed(const RoomInfo& room) {
    const bool placeholder = TextHelpers::WithoutBlanks(room.name) == RoomInfo::FAKE_ROOM_NAME;
    const std::string text =
        placeholder ? std::string("Creating Room...") : "Joining room: `" + TextHelpers::WithoutBlanks(room.name) + "`...";
    // The room is captured as a copy, since the argument belongs to a row that may be refilled
    // before the transition runs this. Neither action uses the holder, so closing the list
    // meanwhile does not stop them.
    SetLoading(text, true, [room, placeholder] {
        if (placeholder) CreateFromPlaceholder(room);
        else JoinListed(room);
    });
}

void RegionRoomsHolder::CreateFromPlaceholder(const RoomInfo& room) {
    NetworkManager* net = NetworkManager::instance();
    if (!net) return;
    const std::string name = NetworkManager::GenerateRoomName(5, false);
    DebugNew::Log("should create room: " + name);
    // Through the room options, so a mode keeps to its own maps and the room gets its match length.
    services::realtime::RoomOptions options =
        net->GetRoomOptions(false, &room.customProperties, ServerFinderPanel::PLACEHOLDER_MAX_PLAYERS);
    // Holds its own name and options because map preparation may call it after this function has
    // returned. The scene is stored before the request goes out, so it is known by the time the
    // room opens. A request that can't be sent is passed to the network manager as a simulated
    // disconnect.
    auto create = [name, options](const std::string& scene) {
        NetworkManager* network = NetworkManager::instance();
        if (!network) return;
        NetworkManager::preloadedMap() = scene;
        DebugNew::Log("prepared map: " + scene);
        const bool sent = RealtimeClient::Current().CreateRoom(name, options, NetworkManager::staticSqlLobby());
        CursorController::LockCursor(false);
        if (!sent) network->OnDisconnectedSimulate(false, Server::MasterServer);
    };
    // Read from the finished options, not from the placeholder, because the options may have
    // settled on a different map. Without a map or a loader the scene stored earlier is used
    // again.
    std::optional<int> map = RoomProperties::GetInt(options.customRoomProperties, NetworkManager::MAP_KEY);
    StreamingAssetsLoader* loader = StreamingAssetsLoader::TryGetInstance();
    if (map && loader) loader->PrepareMap(*map, create);
    else create(NetworkManager::preloadedMap());
}

void RegionRoomsHolder::JoinListed(const RoomInfo& room) {
    DebugNew::Log("should join room: " + room.name);
    // Keeps its own copy of the name, as the room reference may not last until the map is ready.
    auto join = [name = room.name] {
        if (RealtimeClient::Current().JoinRoom(name)) return;
        if (NetworkManager* network = NetworkManager::instance())
            network->OnDisconnectedSimulate(false, Server::MasterServer);
    };
    std::optional<int> map = RoomProperties::GetInt(room.customProperties, NetworkManager::MAP_KEY);
    StreamingAssetsLoader* loader = StreamingAssetsLoader::TryGetInstance();
    // With nothing to prepare, the join goes out at once and preloadedMap keeps its earlier value.
    if (!map || !loader) return join();
    DebugNew::Log("Prepering map: " + std::to_string(*map));
    loader->PrepareMap(*map, [join](const std::string& scene) {
        NetworkManager::preloadedMap() = scene;
        DebugNew::Log("prepared map: " + scene);
        join();
    });
}

// ---- The panel ----

int ServerFinderPanel::Scaled(int count) {
    // Applied to the player totals and the footer's lobby count, but not to the counts of a single
    // room. With a factor of 1.5 and an addend of 10, a count of 7 gives 20.5 and is shown as 21.
    return static_cast<int>(std::lround(count * PLAYERCOUNT_MULTI_STATIC + PLAYERCOUNT_ADD_STATIC));
}

std::string ServerFinderPanel::ConnectedRegionReadable() {
    // Separators are stripped so that a region reported as "us;" is looked up as "us". Without a
    // connection the lookup gets an empty token.
    const std::string token =
        TextHelpers::WithoutChars(RealtimeClient::Current().IsConnected() ? RealtimeClient::Current().CloudRegion() : "",
                                  ";.,");
    return SettingsPanel::RegionTokenToReadable(token);
}

// Filters are stored one below their dropdown index, with -1 for any. Map filter 2, which is
// dropdown entry 3, therefore asks for map 3. The mode filter is a position in the mode list, so
// it is turned into that mode's id first; a position without a mode widens the search to any mode.
std::string ServerFinderPanel::GetSQLFilter() {
    const int map = currentMapFilter();
    std::string mapPart = map == -1 ? "C1 != -1" : engine::Format("{0} = {1}", {NetworkManager::MAP_KEY, map + 1});
    std::string modePart = "C0 != -1";
    if (currentModeFilter() != -1) {
        if (GameModePtr mode = ModeAt(currentModeFilter()))
            modePart = engine::Format("{0} = {1}", {NetworkManager::GAME_MODE_KEY, mode->id});
        else
            DebugNew::LogWarning("The mode filter " + std::to_string(currentModeFilter()) + " names no mode; any mode is listed");
    }
    return mapPart + " AND " + modePart;
}

void ServerFinderPanel::OnEnable() {
    currentMapFilter() = -1;
    const GameType edition = SdkManager::CurrentGameType();
    currentModeFilter() = edition == GameType::VozaDaruzi ? 6 : edition == GameType::ZarnZone ? 7 : -1;
    // The dropdown runs one ahead of the filter, so filter 6 goes with entry 7 and filter 7 with
    // entry 8. It is set without notification because OnModeChanged would send a room query.
    if (modeDropdown && edition != GameType::Zarn) modeDropdown->SetValueWithoutNotify(edition == GameType::VozaDaruzi ? 7 : 8);
}

void ServerFinderPanel::Start() {
    engine::Ref<ServerFinderPanel> self(this);
    InvokeRepeating("UpdateTitle", 0.04f, 1.0f, [self] {
        if (self) self->UpdateTitle();
    });
}

void ServerFinderPanel::UpdateTitle() {
    RealtimeClient& client = RealtimeClient::Current();
    // Until a region is known the title keeps its last text; the next tick, a second later, tries
    // again.
    if (!titleTxt || !NetworkManager::IsConnected() || client.CloudRegion().empty()) return;
    titleTxt->text = engine::Format("Server Finder\n<size=50%><alpha=#77>{0:n0} Players Online: {1}",
                                    {Scaled(client.CountOfPlayers()), ConnectedRegionReadable()});
}

void ServerFinderPanel::Show() {
    Popup::Show();
    SdkManager::SetBanners(BannerState::Bottom, BannerState::Hidden, BannerState::Hidden);
    const std::string current = ConnectedRegionReadable();
    DebugNew::Log("show: currentSelectedRegion: " + current);
    RefreshRegionButtons(current);
    // Hidden before the click below, since a loading panel left up from last time would make
    // isLoadingSomething swallow that click.
    if (roomsHolder) roomsHolder->gameObject().SetActive(false);
    engine::Ref<ServerFinderRegionButton> matching;
    for (const auto& row : regionButtons) {
        if (!row) continue;
        if (ServerFinderRegionButton::Matches(row->Label(), current)) matching = row;
        // Open rows are closed first because the click below toggles: a matching row left open
        // would be shut by it. If several rows match, the last one is opened.
        if (row->isToggled) {
            bool open = false;
            std::string label;
            row->Toggle(open, label);
        }
    }
    if (matching) OnRegionButtonClicked(*matching);
    else DebugNew::Log("No region row fits the current region: " + current);
}

void ServerFinderPanel::RefreshRegionButtons(const std::string& selectedReadable) {
    engine::Ref<ServerFinderPanel> self(this);
    for (const auto& row : regionButtons) {
        if (!row) continue;
        row->Init(
            selectedReadable,
            [self](ServerFinderRegionButton& clicked) {
                if (self) self->OnRegionButtonClicked(clicked);
            },
            [self](const std::string& region) {
                if (self) self->QuickPlay(region);
            });
    }
}

bool ServerFinderPanel::isLoadingSomething() const {
    return roomsHolder && roomsHolder->gameObject().activeSelf() && roomsHolder->loadingPanel &&
           roomsHolder->loadingPanel->activeSelf();
}

void ServerFinderPanel::OnRegionButtonClicked(ServerFinderRegionButton& row) {
    // A second region is not accepted while the first is still loading, so two region switches
    // can't overlap.
    if (isLoadingSomething()) return;
    for (const auto& other : regionButtons) {
        if (!other || other.get() == &row || !other->isToggled) continue;
        bool open = false;
        std::string label;
        other->Toggle(open, label);
    }
    bool open = false;
    std::string label;
    row.Toggle(open, label);
    if (!roomsHolder) return;
    // Activation comes before the load because OnEnable registers for the room list; otherwise the
    // reply would find no listener here. The rows of the previous region are then hidden until the
    // new list arrives.
    roomsHolder->gameObject().SetActive(open);
    for (const auto& pooled : roomsHolder->roomButtonsPool)
        if (pooled) pooled->gameObject().SetActive(false);
    if (auto* rect = roomsHolder->GetComponent<engine::RectTransform>()) roomsHolder->UpdateLayoutGroup(*rect);
    if (!open) return;
    engine::Transform& holder = roomsHolder->transform();
    if (holder.parent() == row.transform().parent()) {
        const int rowAt = row.transform().GetSiblingIndex();
        // Taking the holder out from above the row moves the row up by one. With the holder at 1
        // and the row at 4, index 4 is right below the row; with the holder at 6 nothing shifts,
        // so it goes to 5.
        holder.SetSiblingIndex(holder.GetSiblingIndex() < rowAt ? rowAt : rowAt + 1);
    }
    const std::string token = SettingsPanel::RegionReadableToToken(label);
    // Refreshed with the clicked label, so the player count and quick join move to this row before
    // the connection has switched.
    RefreshRegionButtons(label);
    roomsHolder->LoadRoomsOnRegion(token);
}

void ServerFinderPanel::OnMapChanged(int index) {
    // Entry 0 stands for any map and is stored as -1; entry 3 is stored as 2.
    currentMapFilter() = index - 1;
    RefreshFilters();
}

void ServerFinderPanel::OnModeChanged(int index) {
    const GameType edition = SdkManager::CurrentGameType();
    if ((edition == GameType::VozaDaruzi && index != 7) || (edition == GameType::ZarnZone && index != 8)) {
        if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) {
            // Copied so that the dialog's answer does not depend on the panel still being there.
            const std::string site = mainSiteUrl;
            overlay->Dialog("Zarn.io Feature",
                            "This is a zarn.io feature! To access it, you must play via " + site +
                                ". Do you want to open the link?",
                            [site] { engine::Application::Current().OpenURL(site); });
        }
    }
    currentModeFilter() = index - 1;
    RefreshFilters();
}

// Only the query is sent here. UpdateRoomList reads the same filters when the reply arrives, to
// decide whether placeholders may appear.
void ServerFinderPanel::RefreshFilters() { RegionRoomsHolder::RequestRoomList(); }

void ServerFinderPanel::QuickPlay(const std::string& onReadableRegion) {
    DebugNew::Log("quick play:" + onReadableRegion);
    if (UIManager* menu = UIManager::TryGetInstance()) menu->PlayPressedWithCurrentRegion();
    Close();
}

void ServerFinderPanel::ShowHostPanel(bool joinOption) {
    if (UIManager* menu = UIManager::TryGetInstance()) menu->ShowHostPanel(joinOption);
}

void ServerFinderPanel::Close(std::function<void()> onFinished) {
    Popup::Close(std::move(onFinished));
    SdkManager::SetBanners(BannerState::Bottom, BannerState::Right, BannerState::Hidden);
    // Browsing may have left the client in another region than the one saved in the preferences;
    // closing the panel takes it back to the saved one.
    const std::string stored = SettingsPanel::RegionIndexToToken(engine::PlayerPrefs::Current().GetInt("region", 0));
    RealtimeClient& client = RealtimeClient::Current();
    if (!client.IsConnected()) {
        // No disconnect would come back to end a reconnect: the next connection simply goes home.
        NetworkManager::state().fixedRegion = stored;
        return;
    }
    std::string connected = client.CloudRegion();
    std::erase(connected, ';');
    // An unknown region still differs from a saved "us" and so leads to a reconnect; the word
    // gives the log something to show.
    if (connected.empty()) connected = "None";
    if (TextHelpers::IsBlank(stored) || stored == connected) return;
    DebugNew::Log("Region mismatch: stored " + stored + ", connected " + connected);
    NetworkManager::isReconnecting() = true;
    // Unlike the switch in LoadRoomsOnRegion, this one names no temporary region, so the one
    // browsed last is not carried into the reconnect.
    NetworkManager::tempRegion().clear();
    SetLoading("Region mismatch. Reconnecting...", true, [] { NetworkManager::Disconnect(); });
}

} // namespace zarn
