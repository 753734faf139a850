/*
 * Drives one player card from the realtime room. Init ties the card to an actor number, creates
 * the character rig on first use and fills in name, crown, level and look. After that, property
 * updates and dance events arrive through the callbacks registered while the card is enabled, and
 * each is matched against the tracked actor number. Level and profile clicks look the player up
 * again through TrackPlayer, so they find nothing once that player has left.
 */
#include "menus/LobbyPlayerUI.h"

#include "catalogue/RoomProperties.h"
#include "catalogue/WeaponCarrier.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RawImage.h"
#include "engine/TemplateRegistry.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "menus/UIManager.h"
#include "rooms/LobbyPlayer.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/TextHelpers.h"
#include "shell/UiTemplate.h"

namespace zarn {

namespace {

using services::realtime::Hashtable;
using services::realtime::RealtimeClient;
using services::realtime::Value;

// Two refreshes one second apart: a level that arrives later than about two seconds after Init is
// not picked up by them.
constexpr float kLevelRefreshSeconds = 1;
constexpr int kLevelRefreshes = 2;

int IntOr(const Hashtable& properties, const char* key, int fallback) {
    return RoomProperties::GetInt(properties, key).value_or(fallback);
}

} // namespace

Value LobbyPlayerUI::DanceEventContent(const std::string& emoteName, int actorNumber) {
    return Value::Array{emoteName, actorNumber};
}

// The texture made here is what Init later hands to the rig's camera as its target, which is how
// the character appears on the card.
LobbyPlayerUI& LobbyPlayerUI::Build(engine::GameObject& cardObject, int index) {
    cardObject.AddComponent<engine::RawImage>().texture = std::make_shared<engine::Texture2D>(256, 256);
    auto& card = cardObject.AddComponent<LobbyPlayerUI>();
    card.myIndex = index;
    card.playerNameTxt = &ui::Label(cardObject, "Name", {}, {}, {400, 60});
    card.levelTxt = &ui::Label(cardObject, "Level", {}, {0, -60}, {400, 60});
    card.crownLeaderIcon = &ui::Child(cardObject, "Crown");
    cardObject.SetActive(false);
    return card;
}

// Gives null in three cases: no player tracked, no current room, or an actor number the room does
// not know.
const services::realtime::Player* LobbyPlayerUI::TrackPlayer() const {
    if (trackActorNumber == NO_PLAYER) return nullptr;
    const services::realtime::Room* room = RealtimeClient::Of(world()).CurrentRoom();
    return room ? room->GetPlayer(trackActorNumber) : nullptr;
}

void LobbyPlayerUI::OnEnable() { RealtimeClient::Of(world()).AddCallbackTarget(*this); }

void LobbyPlayerUI::OnDisable() { RealtimeClient::Of(world()).RemoveCallbackTarget(*this); }

void LobbyPlayerUI::Init(const services::realtime::Player* player, bool isEndGameUI,
                         const std::string& knownLeaderId) {
    // Must be set before ShowLevel, which finds the player through this number.
    trackActorNumber = player ? player->ActorNumber() : NO_PLAYER;
    gameObject().SetActive(player != nullptr);
    // An empty user id never earns the crown; without that test it would match an empty
    // knownLeaderId.
    if (crownLeaderIcon)
        crownLeaderIcon->SetActive(player && !player->UserId().empty() && player->UserId() == knownLeaderId);
    if (!player) return;
    if (playerNameTxt) playerNameTxt->text = player->NickName();
    // The rig is kept for later players on the same card. If creation failed, myLobbyPlayer is
    // still empty and the next Init tries again.
    if (!myLobbyPlayer) CreateRig();

    ShowLevel();
    // Init can run again while a refresh is waiting. Left running, the old routine would clear the
    // handle that belongs to the new one.
    if (levelRefresh) StopCoroutine(levelRefresh);
    levelRefresh = StartCoroutine(IenuRefreshLevel());

    // End-of-match cards skip this step, so their rig's camera is not pointed at the card's
    // texture here.
    if (!isEndGameUI && partyPlayer && partyPlayer->lobbyRendererCamera)
        if (auto* image = GetComponent<engine::RawImage>()) partyPlayer->lobbyRendererCamera->targetTexture = image->texture;
    ShowLook(player->CustomProperties());
}

void LobbyPlayerUI::CreateRig() {
    engine::GameObject* made = world().Statics<engine::TemplateRegistry>().Instantiate(partyPlayerPrefab);
    PartyPlayer* rig = made ? made->GetComponent<PartyPlayer>() : nullptr;
    if (!rig) {
        DebugNew::LogError("LobbyPlayerUI: no card rig '" + partyPlayerPrefab + "'");
        return;
    }
    if (UIManager* menu = UIManager::TryGetInstance())
        rig->Init(menu->partyPlayerCameraSize, menu->partyPlayerCameraLocalPosition);
    // Each index gets its own height: card 0 puts its rig at y -100 and card 3 at -400, so the
    // rigs do not overlap in each other's pictures.
    rig->transform().SetLocalPosition({0, -RIG_SPACING * static_cast<float>(myIndex) - RIG_SPACING, 0});
    partyPlayer = rig;
    myLobbyPlayer = rig->Character();
}

void LobbyPlayerUI::ShowLook(const Hashtable& properties) {
    if (!myLobbyPlayer) return;
    // Missing properties fall back one by one: skin -1, NO_HAT, weapon 0 and STORED_SKIN.
    myLobbyPlayer->RefreshSkin(IntOr(properties, RoomProperties::CHARACTER_SKIN_INDEX_KEY, -1),
                               IntOr(properties, RoomProperties::HAT_INDEX_KEY, RoomProperties::NO_HAT));
    myLobbyPlayer->SetWeapon(IntOr(properties, RoomProperties::WEAPON_INDEX_KEY, 0),
                             IntOr(properties, RoomProperties::WEAPON_SKIN_INDEX_KEY, LobbyPlayer::STORED_SKIN));
}

void LobbyPlayerUI::ShowLevel() {
    const services::realtime::Player* player = TrackPlayer();
    if (!levelTxt || !player) return;
    levelTxt->text = std::to_string(IntOr(player->CustomProperties(), RoomProperties::LEVEL_KEY, DEFAULT_LEVEL));
}

// The level is written when the player joins, so it may come after the card shows.
engine::Routine LobbyPlayerUI::IenuRefreshLevel() {
    for (int i = 0; i < kLevelRefreshes; ++i) {
        co_await engine::WaitForSecondsRealtime{kLevelRefreshSeconds};
        ShowLevel();
    }
    // Forgets the finished routine so that the next Init does not try to stop it.
    levelRefresh = {};
}

void LobbyPlayerUI::ForceEmoteIn(float n) { StartCoroutine(IenuForceEmote(n)); }

engine::Routine LobbyPlayerUI::IenuForceEmote(float n) {
    co_await engine::WaitForSecondsRealtime{n};
    WeaponCarrier* carrier = WeaponCarrier::instance();
    // Checked after the wait, not before it, because the rig and the catalogue may have changed
    // meanwhile.
    if (!myLobbyPlayer || !carrier || !carrier->data || carrier->data->emotes.empty()) co_return;
    if (const auto& first = carrier->data->emotes.front()) myLobbyPlayer->Dance(first->name);
}

void LobbyPlayerUI::OnEvent(const services::realtime::EventData& event) {
    // Other event codes leave silently here; otherwise they would be logged as malformed dances.
    if (event.code != danceEventCode) return;
    const Value::Array* content = event.content.If<Value::Array>();
    // The size is tested before indexing. Content that is not an array, has another length or
    // holds the wrong types leaves a null pointer and ends in the one warning below.
    const std::string* emote = content && content->size() == 2 ? (*content)[0].If<std::string>() : nullptr;
    const int* dancer = content && content->size() == 2 ? (*content)[1].If<int>() : nullptr;
    if (!emote || !dancer) {
        DebugNew::LogWarning("LobbyPlayerUI: malformed dance event ignored");
        return;
    }
    // Only a player's own client says that it dances.
    if (*dancer != event.sender) {
        DebugNew::LogWarning("LobbyPlayerUI: dance of actor " + std::to_string(*dancer) + " sent by actor " +
                             std::to_string(event.sender) + " ignored");
        return;
    }
    // Every enabled card gets the event. With actor 5 dancing, only a card that tracks 5 plays the
    // emote.
    if (*dancer == trackActorNumber && myLobbyPlayer) myLobbyPlayer->Dance(*emote);
}

void LobbyPlayerUI::OnPlayerPropertiesUpdate(services::realtime::Player& targetPlayer, const Hashtable& /*changedProps*/) {
    if (targetPlayer.ActorNumber() != trackActorNumber) return;
    // Uses the full property set, not the changed part: ShowLook would replace each key missing
    // from a partial set with its fallback, such as taking off the hat.
    ShowLook(targetPlayer.CustomProperties());
}

void LobbyPlayerUI::OnPointerClick(const engine::PointerEventData& /*eventData*/) {
    UIManager* menu = UIManager::TryGetInstance();
    if (!menu) return;
    const services::realtime::Player* player = TrackPlayer();
    // A player who has left and one without a uid both end up with an empty string, and so with
    // the same error message.
    const std::string uid =
        player ? RoomProperties::GetString(player->CustomProperties(), RoomProperties::UID_KEY).value_or("") : "";
    if (TextHelpers::IsBlank(uid)) {
        if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(NO_PROFILE_ERROR);
        return;
    }
    menu->ShowOtherUserProfile(uid);
}

} // namespace zarn
