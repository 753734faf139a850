#include "rooms/HostPanel.h"

#include "menus/UIManager.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/SdkManager.h"
#include "shell/SettingsPanel.h"
#include "shell/TextHelpers.h"

#include <cctype>
#include <string>

namespace zarn {

namespace {

using Server = NetworkManager::ServerConnection;

void Notify(const std::string& message) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(message);
}

void SetLoading(const std::string& text, bool isLoading, std::function<void()> then = {}) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->SetLoadingTransition(text, isLoading, std::move(then));
    else if (then)
        then();
}

void UpdateLoading(const std::string& text, float progress) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->UpdateLoadingTransitionTxt(text, progress);
}

void Refuse(const std::string& message) {
    Notify(message);
    SetLoading("Failed Joining room", false);
}

void ShowFindingMatchPanel() {
    if (UIManager* menu = UIManager::TryGetInstance(); menu && menu->findingMatchPanel)
        menu->findingMatchPanel->SetActive(true);
}

void JoinNow(NetworkManager& net, const std::string& name) {
    bool sent = false;
    net.PlayCustomJoin(name, sent);
    if (sent) ShowFindingMatchPanel();
    else net.OnDisconnectedSimulate(false, Server::MasterServer);
}

} // namespace

void HostPanel::JoinCustomRoom(const std::string& roomNameToJoin) {
    S().requestedRoomName = roomNameToJoin;
    if (TextHelpers::IsBlank(roomNameToJoin)) return Refuse("Please enter a name!");
    const char last = roomNameToJoin.back();
    if (!std::isdigit(static_cast<unsigned char>(last))) return Refuse("Invalid Room Name!");
    NetworkManager* net = NetworkManager::instance();
    if (!net) return;
    const int digit = last - '0';
    const std::string token = SettingsPanel::RegionIndexToToken(digit);
    const std::string connecting = "Connecting to " + TextHelpers::ToUpper(token) + "...";
    services::realtime::RealtimeClient& client = services::realtime::RealtimeClient::Current();

    if (!client.InRoom()) {
        if (NetworkManager::IsConnected() && SettingsPanel::RegionTokenToIndex(NetworkManager::CloudRegion()) == digit)
            return JoinNow(*net, TextHelpers::ToLower(roomNameToJoin));
        NetworkManager::urlRoomNameRequest() = roomNameToJoin;
        NetworkManager::urlRegionRequest() = token;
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
            Statics& s = S();
            if (s.connectedToMasterId == 0)
                s.connectedToMasterId = NetworkManager::OnConnectedToMasterServer().Add(
                    [](std::string regionToken) { OnConnectedToMasterServer(regionToken); });
            NetworkManager::tempRegion() = NetworkManager::urlRegionRequest();
            NetworkManager::isReconnecting() = true;
            NetworkManager::Disconnect();
        });
        return;
    }

    const std::string current = client.CurrentRoom()->Name();
    if (TextHelpers::ToLower(current) == TextHelpers::ToLower(roomNameToJoin))
        return Refuse("Already in room " + TextHelpers::ToUpper(roomNameToJoin) + "!");
    engine::World::Require().scenes().LoadScene(NetworkManager::LOBBY_BUILD_INDEX);
    net->LeaveCurrentTeam();
    NetworkManager::urlRoomNameRequest() = roomNameToJoin;
    NetworkManager::urlRegionRequest() = token;
    // The left-room callback hands the request to the menu.
    client.LeaveRoom();
    UpdateLoading("Leaving Current Room...", 50);
}

void HostPanel::OnConnectedToMasterServer(const std::string& regionToken) {
    Statics& s = S();
    NetworkManager::OnConnectedToMasterServer().Remove(s.connectedToMasterId);
    s.connectedToMasterId = 0;
    DebugNew::Log("HostPanel.OnConnectedToMasterServer:" + regionToken + ", joining " +
                  NetworkManager::urlRoomNameRequest());
    NetworkManager* net = NetworkManager::instance();
    if (!net) return;
    const std::string name = NetworkManager::urlRoomNameRequest();
    NetworkManager::urlRoomNameRequest().clear();
    NetworkManager::urlRegionRequest().clear();
    JoinNow(*net, name);
}

} // namespace zarn
