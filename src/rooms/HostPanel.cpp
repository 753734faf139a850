/*
 * Hosts and joins private rooms from one panel. Hosting runs from HostButtonPressed through the
 * loading screen to Host, which reads the chosen settings, prepares the map and then sends the
 * room request. Joining runs from JoinButtonPressed to the static JoinCustomRoom, which joins at
 * once or stores the name and region in NetworkManager until the client has left its room or
 * changed region. Most later steps run in callbacks, so they capture values or a tested Ref
 * instead of relying on the panel still being there.
 */
#include "rooms/HostPanel.h"

#include "catalogue/RoomProperties.h"
#include "data/StreamingAssetsLoader.h"
#include "engine/Application.h"
#include "front/SettingsPanel.h"
#include "menus/UIManager.h"
#include "player/CursorController.h"
#include "rooms/CopyPasteButton.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/SdkManager.h"
#include "shell/TextHelpers.h"

#include <cctype>
#include <limits>
#include <string>
#include <utility>

namespace zarn {

namespace {

using Server = NetworkManager::ServerConnection;
using services::realtime::Hashtable;
using services::realtime::RealtimeClient;

void Notify(const std::string& message) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(message);
}

// With no overlay the continuation runs at once, so hosting and joining still go ahead without a
// loading screen.
void SetLoading(const std::string& text, bool isLoading, std::function<void()> then = {}) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->SetLoadingTransition(text, isLoading, std::move(then));
    else if (then)
        then();
}

void UpdateLoading(const std::string& text, float progress) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->UpdateLoadingTransitionTxt(text, progress);
}

// Takes the loading screen down as well, because JoinCustomRoom can refuse a name after
// JoinButtonPressed has raised it.
void Refuse(const std::string& message) {
    Notify(message);
    SetLoading("Failed Joining room", false);
}

void ShowFindingMatchPanel() {
    if (UIManager* menu = UIManager::TryGetInstance(); menu && menu->findingMatchPanel)
        menu->findingMatchPanel->SetActive(true);
}

// PlayCustomJoin reports through `sent` whether the request went out. If it did not, the
// disconnect handling is run by hand in place of a server answer.
void JoinNow(NetworkManager& net, const std::string& name) {
    bool sent = false;
    net.PlayCustomJoin(name, sent);
    if (sent) ShowFindingMatchPanel();
    else net.OnDisconnectedSimulate(false, Server::MasterServer);
}

// In a party room, only its leader decides where the party plays.
bool InPartyNotLeading() {
    return NetworkManager::CurrentRoomIsParty() &&
           NetworkManager::CurrentPartyLeaderId() != RealtimeClient::Current().UserId();
}

// Not the opposite of InPartyNotLeading: outside a party room both are false.
bool LeadingParty() {
    return NetworkManager::CurrentRoomIsParty() &&
           NetworkManager::CurrentPartyLeaderId() == RealtimeClient::Current().UserId();
}

// The limit digit an authored player-limit item starts with; none for any other item.
int LimitDigit(const std::string& item) {
    // The cast matters because isdigit is undefined for negative char values. One character is
    // read, so "8 Players" gives 8, and a leading 0 counts as no limit.
    if (item.empty() || !std::isdigit(static_cast<unsigned char>(item.front()))) return 0;
    return item.front() - '0';
}

// `ready` may run before this returns, as it does when there is no loader, or later; callers have
// to cope with both.
void PrepareMap(int buildIndex, StreamingAssetsLoader::OnMapReady ready) {
    if (StreamingAssetsLoader* loader = StreamingAssetsLoader::TryGetInstance())
        loader->PrepareMap(buildIndex, std::move(ready));
    else
        ready(AlltimeUIManager::SceneNameFromBuildIndex(buildIndex));
}

} // namespace

// ---- Panel ----

void HostPanel::Awake() { engine::World::CurrentStatics<Statics>().instance = this; }

bool HostPanel::IsOpen() {
    HostPanel* panel = instance();
    // A popup that is still closing remains active in the hierarchy, so isClosing is tested too.
    return panel && panel->gameObject().activeInHierarchy() && !panel->isClosing;
}

void HostPanel::ShowHostFailure(const std::string& message) {
    if (HostPanel* panel = instance()) panel->OnHostFailed(message);
}

// The dropdown's value is an index into this list, for OnGameModeDropdownChanged and Host alike,
// so its order must match the dropdown's options. The list is empty without a NetworkManager or
// when an edition's single mode is not found.
std::vector<GameModePtr> HostPanel::GetAvailableGameModes() const {
    NetworkManager* net = NetworkManager::instance();
    if (!net) return {};
    auto only = [net](int id) {
        GameModePtr mode = net->GetGameMode(id);
        return mode ? std::vector<GameModePtr>{mode} : std::vector<GameModePtr>{};
    };
    switch (SdkManager::CurrentGameType()) {
    case GameType::VozaDaruzi: return only(GameMode::BOMB_DEFUSE_ID);
    case GameType::ZarnZone: return only(GameMode::BATTLE_ROYALE_ID);
    case GameType::Zarn: break;
    }
    return net->gameModes;
}

std::string HostPanel::InviteLink(const std::string& roomName) const {
    const std::string& address = engine::Application::Current().absoluteURL;
    const GameType edition = SdkManager::CurrentGameType();
    // An empty portal domain names no page.
    const bool onPortal = !cloudGamingDomain.empty() && TextHelpers::Contains(address, cloudGamingDomain);
    const std::string& site = onPortal                          ? cloudGamingUrl
                              : edition == GameType::VozaDaruzi ? strikeSiteUrl
                              : edition == GameType::ZarnZone   ? zoneSiteUrl
                                                                : mainSiteUrl;
    // The name goes after "#", the part JoinButtonPressed keeps when such a link is pasted.
    return site + "#" + roomName;
}

std::string HostPanel::RoomNameText() const { return roomNameIF ? roomNameIF->text() : std::string(); }

void HostPanel::FillNameIfEmpty() {
    if (roomNameIF && roomNameIF->text().empty()) roomNameIF->SetText(NetworkManager::GenerateRoomName(5, false));
}

void HostPanel::Init(bool showJoinOptionOnly) {
    if (joinPanel) joinPanel->SetActive(showJoinOptionOnly);
    if (hostingBody) hostingBody->SetActive(!showJoinOptionOnly);
    SdkManager::SetBanners(BannerState::Bottom, BannerState::Hidden, BannerState::Hidden);
    Show();
    FillNameIfEmpty();
    // Read after FillNameIfEmpty, so that the link and the static name field show a generated name
    // too.
    const std::string upper = TextHelpers::ToUpper(RoomNameText());
    if (linkIfStatic) linkIfStatic->SetText(InviteLink(upper));
    if (roomNameIfStatic) roomNameIfStatic->SetText(upper);
    const GameType edition = SdkManager::CurrentGameType();
    if (edition == GameType::VozaDaruzi) KeepGameMode(GameMode::BOMB_DEFUSE_ID);
    if (edition == GameType::ZarnZone) KeepGameMode(GameMode::BATTLE_ROYALE_ID);
    // Through 1 so that the caption and the mode's settings are refreshed even at 0.
    if (gameModeDropdown) {
        gameModeDropdown->SetValue(1);
        gameModeDropdown->SetValue(0);
    }
    OnGameModeDropdownChanged(0);
}

// Cuts the dropdown down to one mode. In the editions that use this, GetAvailableGameModes returns
// that same single mode, so index 0 means the same thing in both places.
void HostPanel::KeepGameMode(int m) {
    if (!gameModeDropdown) return;
    NetworkManager* net = NetworkManager::instance();
    GameModePtr mode = net ? net->GetGameMode(m) : nullptr;
    gameModeDropdown->ClearOptions();
    if (mode) gameModeDropdown->options.push_back({mode->name, mode->sprite});
    gameModeDropdown->RefreshShownValue();
    OnGameModeDropdownChanged(0);
}

void HostPanel::OnGameModeDropdownChanged(int newValue) {
    const std::vector<GameModePtr> modes = GetAvailableGameModes();
    // An empty mode list makes even index 0 stop here, which covers the calls made by Init and
    // KeepGameMode when no NetworkManager exists.
    if (newValue < 0 || newValue >= static_cast<int>(modes.size())) return;
    GameModePtr g = modes[static_cast<std::size_t>(newValue)];
    if (g->id != GameMode::BATTLE_ROYALE_ID) return ApplyGameMode(g);
    AlltimeUIManager* overlay = AlltimeUIManager::instance();
    if (!overlay) return ApplyGameMode(g);
    // Until the question is answered nothing is applied, so the map list and the disabled panels
    // still belong to the previous mode. Declining puts the dropdown back on its first entry.
    engine::Ref<HostPanel> self(this);
    overlay->Dialog(
        "Experimental", "This mode is still in Beta. Continue?",
        [self, g] {
            if (self) self->ApplyGameMode(g);
        },
        [self] {
            if (self && self->gameModeDropdown) self->gameModeDropdown->SetValue(0);
        });
}

void HostPanel::ApplyGameMode(const GameModePtr& g) {
    if (timerOptionDisabledPanel) timerOptionDisabledPanel->SetActive(!g->canChangeTimerOnPrivateMatches);
    if (maxPlayersCarousel) maxPlayersCarousel->gameObject().SetActive(g->canChangeMaxPlayersOnPrivateMatches);
    if (privateDisabledPanel) privateDisabledPanel->SetActive(g->forcePrivate);
    // A mode that forces no map offers all of them; otherwise its own list is the whole choice.
    currentMapOptions = g->forcesMap.empty() ? NetworkManager::ALL_MAPS : g->forcesMap;
    if (!mapDropdown) return;
    AlltimeUIManager* overlay = AlltimeUIManager::instance();
    mapDropdown->ClearOptions();
    // Each caption is a scene name that Host turns back into a build index, so changing the
    // caption text would break that lookup.
    for (int map : currentMapOptions)
        mapDropdown->options.push_back(
            {AlltimeUIManager::SceneNameFromBuildIndex(map), overlay ? overlay->SceneSpriteFromBuildIndex(map) : nullptr});
    mapDropdown->RefreshShownValue();
    mapDropdown->SetValue(1);
    mapDropdown->SetValue(0);
}

// Returns the length in seconds, or -1 for text it can't read: "05:30" gives 60 * 5 + 30 = 330.
// Seconds are not held below 60, so "1:90" gives 150.
int HostPanel::ConvertTimeStringToSeconds(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) {
        DebugNew::LogError("Invalid time format. Use the format MM:SS");
        return -1;
    }
    // stoi throws on text without digits and on values too large for an int, but it stops quietly
    // at the first other character. Comparing `used` with the size catches that: "30s" uses 2 of 3
    // characters and is refused.
    auto whole = [](const std::string& part, int& value) {
        std::size_t used = 0;
        try {
            value = std::stoi(part, &used);
        } catch (const std::exception&) {
            return false;
        }
        return used == part.size();
    };
    int minutes = 0;
    int seconds = 0;
    const bool integers = whole(text.substr(0, colon), minutes) && whole(text.substr(colon + 1), seconds);
    // Computed in 64 bits because an int could overflow first: 40000000 minutes make 2400000000
    // seconds, above the limit of 2147483647.
    const long long total = 60LL * minutes + seconds;
    // A length past an int's range is no more usable than letters.
    if (!integers || total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max()) {
        DebugNew::LogError("Invalid time format. Use integers for minutes and seconds.");
        return -1;
    }
    return static_cast<int>(total);
}

// ---- Hosting ----

void HostPanel::HostButtonPressed() {
    // Checked before the loading screen goes up, so a plain notice is enough and nothing has to be
    // taken down.
    if (InPartyNotLeading()) return Notify(kNotLeader);
    SdkManager::SetBanners(BannerState::Bottom, BannerState::Hidden, BannerState::Hidden);
    FillNameIfEmpty();
    // Read once and passed on by value, so editing the field during the loading transition does
    // not change which room is hosted.
    const std::string name = RoomNameText();
    engine::Ref<HostPanel> self(this);
    SetLoading("Prepering map for room: `" + name + "`", true, [self, name] {
        if (self) self->Host(name);
    });
}

void HostPanel::Host(const std::string& name) {
    const std::vector<GameModePtr> modes = GetAvailableGameModes();
    const int modeIndex = gameModeDropdown ? gameModeDropdown->value() : 0;
    NetworkManager* net = NetworkManager::instance();
    // The dropdown's value can lie outside the list, for instance when there are no modes at all.
    // HostButtonPressed has already raised the loading screen, so this exit must lower it.
    if (!net || modeIndex >= static_cast<int>(modes.size())) {
        DebugNew::LogError("HostPanel: no game mode to host");
        return SetLoading("", false);
    }
    const GameModePtr mode = modes[static_cast<std::size_t>(modeIndex)];
    const std::string mapName =
        mapDropdown && !mapDropdown->options.empty() ? mapDropdown->options[mapDropdown->value()].text : "";
    int map = AlltimeUIManager::BuildIndexFromSceneName(mapName);
    // No maps listed yet (the only mode's question was declined): the mode's first map.
    if (map == AlltimeUIManager::NO_BUILD_INDEX)
        map = mode->forcesMap.empty() ? NetworkManager::ALL_MAPS.front() : mode->forcesMap.front();
    const int length = ConvertTimeStringToSeconds(timerCarousel ? timerCarousel->currentItemName : "");

    // The mode's own maximum stands unless the mode lets private matches change it and the
    // carousel item starts with a digit from 1 to 9. Bomb defuse keeps its maximum whatever the
    // carousel says.
    int limit = mode->_maxPlayers;
    if (mode->canChangeMaxPlayersOnPrivateMatches && mode->id != GameMode::BOMB_DEFUSE_ID && maxPlayersCarousel)
        if (int digit = LimitDigit(maxPlayersCarousel->currentItemName); digit > 0) limit = digit;
    // The toggle is switched as well as read, so the panel shows the privacy the room will really
    // get.
    if (mode->id == GameMode::BATTLE_ROYALE_ID && isPrivateToggle) isPrivateToggle->SetIsOn(true);
    const bool isPrivate = (isPrivateToggle && isPrivateToggle->isOn()) || mode->forcePrivate;

    // The map may be ready only after the panel has gone, so everything needed is captured by
    // value, `this` is left out and the NetworkManager is looked up again inside.
    PrepareMap(map, [site = mainSiteUrl, name, map, length, limit, isPrivate, mode](const std::string& scene) {
        NetworkManager* network = NetworkManager::instance();
        if (!network) return;
        NetworkManager::preloadedMap() = scene;
        SetLoading("Hosting Game: `" + name + "`", true);
        // The timer carousel counts only where the mode lets private matches change the time;
        // otherwise the mode's own match time is sent.
        Hashtable properties{{NetworkManager::MAP_KEY, map},
                             {NetworkManager::GAME_MODE_KEY, mode->id},
                             {NetworkManager::MATCH_TIME_KEY,
                              mode->canChangeTimerOnPrivateMatches ? length : mode->matchTimeInSeconds}};
        // Asked here and not when the button was pressed, because the party can change while the
        // map is being prepared.
        const bool asParty = LeadingParty();
        // A party plays in its own room, so that is the room to invite to.
        const std::string hosted = asParty ? RealtimeClient::Current().CurrentRoom()->Name() : name;
        const bool sent = asParty ? network->StartPartyMatch(network->GetRoomOptions(isPrivate, &properties, limit))
                                  : network->CreateCustom(name, limit, isPrivate, &properties);
        CursorController::LockCursor(false);
        if (!sent) {
            // Left up, the loading screen would wait for a room that was never asked for.
            DebugNew::LogError("HostPanel: the room request for " + hosted + " was not sent");
            return SetLoading("", false);
        }
        // Reached only once the request was sent, so a failed attempt leaves the clipboard as it
        // was.
        CopyPasteButton::CopyString(site + "#" + TextHelpers::ToUpper(hosted));
    });
}

void HostPanel::OnHostFailed(const std::string& message) {
    DebugNew::Log("OnHostFailed");
    AlltimeUIManager* overlay = AlltimeUIManager::instance();
    if (overlay && overlay->alltimeCanvas) overlay->alltimeCanvas->gameObject().SetActive(true);
    CursorController::LockCursor(false);
    if (!overlay) return;
    // Accepting empties the name field, and the next HostButtonPressed then fills it with a
    // generated name. Declining keeps the name for editing.
    engine::Ref<HostPanel> self(this);
    overlay->Dialog("Failed Hosting Match", message + " Please choose a different name. Clear current name?", [self] {
        if (self && self->roomNameIF) self->roomNameIF->SetText("");
    });
}

void HostPanel::Close(std::function<void()> onfinish) {
    // Counterpart of the banner change made in Init.
    SdkManager::SetBannersToPreviousState();
    Popup::Close(std::move(onfinish));
}

// ---- Joining ----

void HostPanel::JoinButtonPressed(const engine::InputField& field) {
    NetworkManager::SetMyPlayerPropertiesForParty();
    // Lower-cased first, so that the "http" test below also matches a link typed or pasted in
    // capitals.
    std::string text = TextHelpers::ToLower(field.text());
    // A pasted invite link is reduced to its room name before it is judged, so
    // that "https://zarn.io/#ABCDE1/" joins abcde1.
    if (TextHelpers::Contains(text, "#") && TextHelpers::Contains(text, "http")) {
        text = text.substr(text.find('#') + 1);
        std::erase(text, '/');
    }
    // Must come before the digit test, because back() on an empty string is undefined.
    if (TextHelpers::IsBlank(text)) return Refuse("Please enter a name!");
    // The last character carries the region index, which JoinCustomRoom decodes; a name without it
    // can't be placed in a region.
    if (!std::isdigit(static_cast<unsigned char>(text.back()))) return Refuse("Invalid Room Name!");
    if (NetworkManager::CurrentRoomIsParty()) {
        if (!LeadingParty()) return Notify(kNotLeader);
        AlltimeUIManager* overlay = AlltimeUIManager::instance();
        if (!overlay) return;
        // The leader does not join directly. Accepting writes the name into the party room's
        // shared properties under REDIRECT_KEY, and declining changes nothing.
        overlay->Dialog("Message",
                        "You're about to join '" + text +
                            "'. If the room doesn't exist or is closed you and/or your team will not be able to join. "
                            "Continue?",
                        [text] {
                            // The party may have moved on while the question was open.
                            if (!LeadingParty()) return;
                            RealtimeClient::Current().CurrentRoom()->SetCustomProperties(
                                {{RoomProperties::REDIRECT_KEY, text}});
                        });
        return;
    }
    // Captures the text alone, since JoinCustomRoom is static and needs no panel.
    SetLoading("Joining Room: " + text, true, [text] { JoinCustomRoom(text); });
}

// Picks one of four routes. Outside a room, a client connected to the right region joins at once,
// one connected to another region disconnects first, and one with no connection reconnects. Inside
// a room the client leaves it first. Every route but the immediate join stores the request before
// it starts, for use once the connection or the room has changed.
void HostPanel::JoinCustomRoom(const std::string& roomNameToJoin) {
    engine::World::CurrentStatics<Statics>().requestedRoomName = roomNameToJoin;
    if (TextHelpers::IsBlank(roomNameToJoin)) return Refuse("Please enter a name!");
    const char last = roomNameToJoin.back();
    if (!std::isdigit(static_cast<unsigned char>(last))) return Refuse("Invalid Room Name!");
    NetworkManager* net = NetworkManager::instance();
    if (!net) return;
    // For "abcde2" the last character gives '2' - '0' = 2, and that index selects the region
    // token.
    const int digit = last - '0';
    const std::string token = SettingsPanel::RegionIndexToToken(digit);
    const std::string connecting = "Connecting to " + TextHelpers::ToUpper(token) + "...";
    services::realtime::RealtimeClient& client = services::realtime::RealtimeClient::Current();

    if (!client.InRoom()) {
        // The region is looked at only when connected; a match means the room can be reached
        // without changing servers.
        if (NetworkManager::IsConnected() && SettingsPanel::RegionTokenToIndex(NetworkManager::CloudRegion()) == digit)
            return JoinNow(*net, TextHelpers::ToLower(roomNameToJoin));
        NetworkManager::urlRoomNameRequest() = roomNameToJoin;
        NetworkManager::urlRegionRequest() = token;
        // With no connection there is nothing to drop, so this route goes straight to Reconnect,
        // while the connected one below has to disconnect first.
        if (!NetworkManager::IsConnected()) {
            if (UIManager* menu = UIManager::TryGetInstance(); menu && menu->connectingLoadingPanel) {
                menu->connectingLoadingPanel->SetActive(true);
                menu->connectingLoadingPanel->transform().SetAsLastSibling();
            }
            SdkManager::SetBanners(BannerState::Hidden, BannerState::Hidden, BannerState::Hidden);
            net->Reconnect();
            UpdateLoading(connecting, 40);
            return;
        }
        SetLoading(connecting, true, [connecting] {
            UpdateLoading(connecting, 50);
            Statics& s = engine::World::CurrentStatics<Statics>();
            // An id of 0 means that no handler is registered. A second request made before the
            // connection is up reuses the waiting handler, which joins whichever name was stored
            // last, so one connection does not start two joins.
            if (s.connectedToMasterId == 0)
                s.connectedToMasterId = NetworkManager::OnConnectedToMasterServer().Add(
                    [](std::string regionToken) { OnConnectedToMasterServer(regionToken); });
            // The region and the reconnecting flag are set before Disconnect, so that whatever
            // reacts to the disconnect already finds them.
            NetworkManager::tempRegion() = NetworkManager::urlRegionRequest();
            NetworkManager::isReconnecting() = true;
            NetworkManager::Disconnect();
        });
        return;
    }

    const std::string current = client.CurrentRoom()->Name();
    // Compared without regard to case, so "ABCDE1" and "abcde1" count as the same room and the
    // client does not leave it just to come back.
    if (TextHelpers::ToLower(current) == TextHelpers::ToLower(roomNameToJoin))
        return Refuse("Already in room " + TextHelpers::ToUpper(roomNameToJoin) + "!");
    engine::World::Require().scenes().LoadScene(NetworkManager::LOBBY_BUILD_INDEX);
    net->LeaveCurrentTeam();
    // Stored before LeaveRoom is called, since the callback it leads to needs both values.
    NetworkManager::urlRoomNameRequest() = roomNameToJoin;
    NetworkManager::urlRegionRequest() = token;
    // The left-room callback hands the request to the menu.
    client.LeaveRoom();
    UpdateLoading("Leaving Current Room...", 50);
}

void HostPanel::OnConnectedToMasterServer(const std::string& regionToken) {
    Statics& s = engine::World::CurrentStatics<Statics>();
    // Works once per request: the handler removes itself, and the id goes back to 0 so that the
    // next change of region can register it again.
    NetworkManager::OnConnectedToMasterServer().Remove(s.connectedToMasterId);
    s.connectedToMasterId = 0;
    DebugNew::Log("HostPanel.OnConnectedToMasterServer:" + regionToken + ", joining " +
                  NetworkManager::urlRoomNameRequest());
    NetworkManager* net = NetworkManager::instance();
    if (!net) return;
    // Copied before the clearing, because the accessor gives access to the stored string itself
    // and JoinNow would otherwise receive an empty name. Clearing both values keeps a later
    // connection from repeating this join.
    const std::string name = NetworkManager::urlRoomNameRequest();
    NetworkManager::urlRoomNameRequest().clear();
    NetworkManager::urlRegionRequest().clear();
    JoinNow(*net, name);
}

} // namespace zarn
