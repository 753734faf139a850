#pragma once

#include "catalogue/GameMode.h"
#include "engine/Dropdown.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Object.h"
#include "engine/Toggle.h"
#include "engine/World.h"
#include "shell/Carousel.h"
#include "shell/Popup.h"

#include <functional>
#include <string>
#include <vector>

namespace zarn {

/*
  The menu panel that hosts a private or custom room (mode, map, match length,
  player limit, privacy and name) and, in its join part, joins a room by name
  or invite link. The menu fetches the "HostPanel" template on first use and
  calls Init every time it opens it.
  Rule: option i of the mode dropdown is available mode i; everything the
  panel hosts is read back from its controls when Host is pressed.
  JoinCustomRoom is the one join by name of the whole client: the join field,
  a friend's invite, the idle kick's join back and a party's redirect.
*/
class HostPanel : public Popup {
public:
    static constexpr const char* kTemplateName = "HostPanel";
    static constexpr const char* kNotLeader = "You're not the party leader!";

    struct Statics {
        engine::Ref<HostPanel> instance;
        int connectedToMasterId = 0; // the pending continuation after a region switch
        std::string requestedRoomName; // the last name asked for
    };
    static HostPanel* instance() { return engine::World::CurrentStatics<Statics>().instance.get(); }

    // Authored parts.
    engine::Ref<engine::GameObject> joinPanel;
    engine::Ref<engine::GameObject> hostingBody;
    engine::Ref<engine::InputField> linkIfStatic;
    engine::Ref<engine::InputField> roomNameIfStatic;
    engine::Ref<Carousel> timerCarousel; // "MM:SS" items
    engine::Ref<Carousel> maxPlayersCarousel; // items start with the limit digit
    engine::Ref<engine::GameObject> timerOptionDisabledPanel;
    engine::Ref<engine::GameObject> privateDisabledPanel;
    engine::Ref<engine::Dropdown> mapDropdown;
    engine::Ref<engine::Dropdown> gameModeDropdown;
    engine::Ref<engine::InputField> roomNameIF;
    engine::Ref<engine::Toggle> isPrivateToggle;
    // The game sites an invite link points to, by edition, and the cloud-gaming
    // portal, recognised by its domain in the page address.
    std::string mainSiteUrl = "https://zarn.io/";
    std::string strikeSiteUrl = "https://strike.zarn.io/";
    std::string zoneSiteUrl = "https://zone.zarn.io/";
    std::string cloudGamingDomain = "cloud.zarn.io";
    std::string cloudGamingUrl = "https://cloud.zarn.io/apps/zarn/";

    // Run-time state: the maps offered for the selected mode, in dropdown order.
    std::vector<int> currentMapOptions;

    // Opens the panel for hosting, or its join part only.
    void Init(bool showJoinOptionOnly);
    void KeepGameMode(int m);
    std::vector<GameModePtr> GetAvailableGameModes() const;
    void OnGameModeDropdownChanged(int newValue);
    void HostButtonPressed();
    void JoinButtonPressed(const engine::InputField& field);
    // The service refused to create the hosted room.
    void OnHostFailed(const std::string& message);
    // "MM:SS" in seconds; -1 (and a logged error) for any other text.
    static int ConvertTimeStringToSeconds(const std::string& text);
    // The invite link of `roomName` as this page would share it.
    std::string InviteLink(const std::string& roomName) const;

    using Popup::Close;
    void Close(std::function<void()> onfinish) override;

    // Open and not closing: a failed creation is told here.
    static bool IsOpen();
    static void ShowHostFailure(const std::string& message);

    // Joins `roomNameToJoin`, whose last character is its region digit; switches
    // region or leaves the current room first when needed.
    static void JoinCustomRoom(const std::string& roomNameToJoin);
    // The join that waited for the region switch.
    static void OnConnectedToMasterServer(const std::string& regionToken);

    void Awake() override;

private:
    void ApplyGameMode(const GameModePtr& g);
    void FillNameIfEmpty();
    std::string RoomNameText() const;
    void Host(const std::string& name);
};

} // namespace zarn
