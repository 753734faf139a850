/*
 * Dresses, arms and animates a character shown outside play, and shares the own character's look
 * and dances with other clients. SetWeapon resolves which weapon and skin to show, replaces the
 * held model and restarts the pose, which also ends a running dance. A dance swaps the animator's
 * controller, hides the weapon and adds a music source, and EndDance undoes these three. The
 * handle danceCancelCoroutine is the state that says a dance is running, so each path that starts
 * or ends one goes through StartDanceEnd or EndDance.
 */
#include "rooms/LobbyPlayer.h"

#include "catalogue/RoomProperties.h"
#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponRecord.h"
#include "combat/Weapon.h"
#include "data/PlayerDataStore.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "menus/LobbyPlayerUI.h"
#include "menus/UIManager.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/CharacterSkinManager.h"
#include "player/KeybindManager.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "shell/DebugNew.h"
#include "shell/SdkManager.h"
#include "shell/TextHelpers.h"

#include <utility>

namespace zarn {

namespace {

using services::realtime::Hashtable;
using services::realtime::RealtimeClient;

// Null when there is no carrier or it has no data yet; callers test for it before they index.
const WeaponCarrierData* Catalogue() {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    return carrier ? carrier->data.get() : nullptr;
}

// Also false for an empty entry inside the range, so a caller may dereference the entry after one
// test. With 5 entries, -1 and 5 fail, and 4 passes if its entry is set.
template <class List> bool InRange(const List& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<std::size_t>(index)];
}

// The bomb mode and the battle royale show their own weapon in every hand.
int ModeWeapon(int weaponIndex) {
    // The bomb test comes first and wins: with a SearchAndDestroyManager present, a weapon index
    // of 5 becomes BOMB_MODE_WEAPON even in the battle royale edition.
    const GameType edition = SdkManager::CurrentGameType();
    if (SearchAndDestroyManager::Instance() || edition == GameType::VozaDaruzi) return LobbyPlayer::BOMB_MODE_WEAPON;
    if (BattleRoyaleManager::Instance() || edition == GameType::ZarnZone) return LobbyPlayer::BATTLE_ROYALE_WEAPON;
    return weaponIndex;
}

} // namespace

// Puts the rig together on root and connects the parts by hand. The animator's controller is set
// here because Start records it as the one to return to after a dance.
LobbyPlayer& LobbyPlayer::Build(engine::GameObject& root) {
    auto& animator = root.AddComponent<engine::Animator>();
    animator.runtimeAnimatorController = "LobbyCharacter";
    auto& skins = CharacterSkinManager::BuildRig(root);
    engine::GameObject& hands = root.world().CreateGameObject("WeaponParent");
    hands.transform().SetParent(&root.transform(), false);
    auto& character = root.AddComponent<LobbyPlayer>();
    character.lobbyAnimator = &animator;
    character.characterSkinManager = &skins;
    character.weaponParent = &hands.transform();
    return character;
}

void LobbyPlayer::Start() {
    // Remembered before a dance replaces it, since EndDance restores exactly this value.
    if (lobbyAnimator) defaultController = lobbyAnimator->runtimeAnimatorController;
    gameObject().SetLayerRecursively(overrideLayer == USE_CHARACTER_LAYER ? CHARACTER_LAYER : overrideLayer);
}

void LobbyPlayer::Update() {
    // The cheap tests come first, and the dance key counts just for the main menu character while
    // it is not already dancing.
    if (!isMainMenuCharacter || IsDancing()) return;
    if (!engine::Input::Current().GetKeyDown(KeybindManager::currentKeys()[KeybindManager::kDance])) return;
    UIManager* menu = UIManager::TryGetInstance();
    if (!menu || !menu->LobbyPlayerCanDance()) return;
    engine::GameObject* selected = engine::EventSystem::Current().currentSelectedGameObject();
    if (selected && selected->GetComponent<engine::InputField>()) return; // typing, not dancing
    const WeaponCarrierData* catalogue = Catalogue();
    const int emote = PlayerDataStore::GetInt("emote", 0);
    if (isPartyPlayer || !catalogue || !InRange(catalogue->emotes, emote)) return;
    const std::string& name = catalogue->emotes[static_cast<std::size_t>(emote)]->name;
    // Dance plays only on this client. The event carries the emote's name and this player's actor
    // number, so the others in the party room can tell who dances what.
    if (NetworkManager::CurrentRoomIsParty()) {
        RealtimeClient& client = RealtimeClient::Of(world());
        if (services::realtime::Player* me = client.LocalPlayer())
            client.RaiseEvent(LobbyPlayerUI::danceEventCode, LobbyPlayerUI::DanceEventContent(name, me->ActorNumber()));
    }
    Dance(name);
}

void LobbyPlayer::OnDisable() {
    // A stopped dance-ending routine would leave the character dancing for good.
    if (IsDancing()) EndDance(danceSource.get());
}

// ---- Look ----

void LobbyPlayer::PublishLook(const Hashtable& look) const {
    // Sends just the given keys as the local player's properties. Nothing is sent without a local
    // player.
    RealtimeClient& client = RealtimeClient::Of(world());
    if (client.State() == services::realtime::ClientState::Leaving) return;
    if (services::realtime::Player* me = client.LocalPlayer()) me->SetCustomProperties(look);
}

// The indexes are recorded even without a skin manager, so the fields tell what was last asked
// for.
void LobbyPlayer::ApplySkin(int skin, int hat) {
    skinIndex = skin;
    hatIndex = hat;
    if (characterSkinManager) characterSkinManager->SetCharacterSkin(skin, hat, isMainMenuCharacter);
}

// The one difference between the own character and a card's character is the publishing; both are
// dressed the same way.
void LobbyPlayer::RefreshSkin(int skin, int hat) {
    if (!isPartyPlayer)
        PublishLook({{RoomProperties::CHARACTER_SKIN_INDEX_KEY, skin}, {RoomProperties::HAT_INDEX_KEY, hat}});
    ApplySkin(skin, hat);
}

// Puts on the stored skin and hat. A card's character is skipped, because the store holds this
// client's choice and not that of the player on the card.
void LobbyPlayer::RefreshSkinAuto() {
    if (isPartyPlayer) return;
    RefreshSkin(PlayerDataStore::GetInt("skin", 0), PlayerDataStore::GetInt("hat", WeaponCarrier::NO_HAT));
}

void LobbyPlayer::SetWeapon(int weapon, int currentSkinForWeapon) {
    // The mode's weapon replaces the given one before the skin is looked up, so the stored skin
    // belongs to the weapon really shown: in the bomb mode weapon 5 turns into 20 and the key is
    // "weapon20skin".
    weapon = ModeWeapon(weapon);
    int skin = currentSkinForWeapon;
    if (skin == STORED_SKIN) skin = PlayerDataStore::GetInt("weapon" + std::to_string(weapon) + "skin", STORED_SKIN);

    const WeaponCarrierData* catalogue = Catalogue();
    // A card's weapon comes from another player's properties: one the catalogue
    // lacks leaves the hands as they were.
    if (!catalogue || !InRange(catalogue->allWeapons, weapon)) {
        // Returns before anything is published, recorded or destroyed, so the old weapon and its
        // indexes still agree.
        DebugNew::LogWarning("LobbyPlayer.SetWeapon: weapon " + std::to_string(weapon) + " is not in the catalogue");
        return;
    }
    if (skin != STORED_SKIN && !InRange(catalogue->allWeaponSkins, skin)) {
        DebugNew::LogWarning("LobbyPlayer.SetWeapon: weapon skin " + std::to_string(skin) + " shown as the default");
        skin = STORED_SKIN;
    }

    // Character, hat, weapon and its skin go out in one table, so others do not get a new weapon
    // with the old skin in between. The skin is the checked one, with STORED_SKIN standing for the
    // default.
    if (!isPartyPlayer) {
        const int hat = PlayerDataStore::GetInt("hat", WeaponCarrier::NO_HAT);
        const int character = WeaponCarrier::currentSkinIndex();
        ApplySkin(character, hat);
        PublishLook({{RoomProperties::CHARACTER_SKIN_INDEX_KEY, character},
                     {RoomProperties::WEAPON_SKIN_INDEX_KEY, skin},
                     {RoomProperties::HAT_INDEX_KEY, hat},
                     {RoomProperties::WEAPON_INDEX_KEY, weapon}});
    }
    weaponIndex = weapon;
    weaponSkinIndex = skin;

    if (currentGlobalWeapon) world().Destroy(currentGlobalWeapon->gameObject());
    const WeaponRecord& record = *catalogue->allWeapons[static_cast<std::size_t>(weapon)];
    engine::GameObject& model = world().CreateGameObject(record.name);
    // Without a weapon parent the model hangs on the character itself.
    model.transform().SetParent(weaponParent ? weaponParent.get() : &transform(), false);
    Weapon& held = Weapon::AddFromRecord(model, record);
    currentGlobalWeapon = &held;
    // A chosen skin wins over the weapon's own default; with neither, the model keeps the look
    // AddFromRecord gave it.
    if (skin != STORED_SKIN) {
        const WeaponSkin& chosen = *catalogue->allWeaponSkins[static_cast<std::size_t>(skin)];
        held.SetSkin(true, chosen.isTextureRaw, chosen.skinName);
    } else if (!TextHelpers::IsBlank(held.defaultSkinName)) {
        held.SetSkin(true, true, held.defaultSkinName);
    }

    if (gameObject().activeInHierarchy()) StartCoroutine(IenuRebind(record.lobbyAnimatorPlayAnimationName));

    // Turns the weapon into a display piece: it is drawn by the character cameras, is not the
    // local player's, and loses its hands and its own animator, so that just the character's pose
    // moves it.
    model.SetLayerRecursively(CHARACTER_LAYER);
    held.isLocal = false;
    if (held.handsModel) world().Destroy(*held.handsModel);
    if (engine::Animator* own = held.GetComponent<engine::Animator>()) model.RemoveComponent(*own);
    model.transform().SetLocalPosition({0, 0, 0});
}

// ---- Dancing ----

void LobbyPlayer::Dance(const std::string& danceName) {
    const WeaponCarrierData* catalogue = Catalogue();
    const Emote* emote = nullptr;
    // Takes the first entry with that name and passes over empty ones.
    if (catalogue)
        for (const auto& e : catalogue->emotes)
            if (e && e->name == danceName) {
                emote = e.get();
                break;
            }
    if (!emote) {
        DebugNew::LogWarning("LobbyPlayer.Dance: no emote named '" + danceName + "'");
        return;
    }
    const float now = world().time().time;
    // A refused call does not move lastDanceTime: after a dance at 10.0 a call at 10.6 is dropped,
    // and one at 11.0 goes through. The start value of minus infinity lets the first dance pass.
    if (now - lastDanceTime < DANCE_GUARD_SECONDS) return;
    lastDanceTime = now;

    // The controller has to be swapped before Play, which is asked for a state named after the
    // emote.
    if (lobbyAnimator) lobbyAnimator->runtimeAnimatorController = danceController;
    if (currentGlobalWeapon) currentGlobalWeapon->gameObject().SetActive(false);
    const float duration = emote->animationClip.length + emote->animationTimeAdd;

    if (lobbyAnimator) lobbyAnimator->Play(emote->name);
    // Each dance gets a source of its own; StartDanceEnd removes that of the dance before it.
    auto& music = gameObject().AddComponent<engine::AudioSource>();
    music.playOnAwake = false;
    music.clip = emote->clip;
    music.pitch = emote->audioPitch;
    music.volume = DANCE_VOLUME_SCALE * emote->audioVolume;
    music.Play();
    if (lobbyAnimator) lobbyAnimator->SetLayerWeight(DANCE_LAYER, 1);

    StartDanceEnd(&music, duration);
}

// Makes source the current dance music and schedules its end after wait seconds, replacing an end
// already pending. Called with null and 0 it cuts a dance short and restores the pose through the
// same route.
void LobbyPlayer::StartDanceEnd(engine::AudioSource* source, float wait) {
    if (danceCancelCoroutine) StopCoroutine(danceCancelCoroutine);
    danceCancelCoroutine = {};
    // The music of a dance cut short stops with it.
    if (danceSource && danceSource.get() != source) {
        danceSource->Stop();
        gameObject().RemoveComponent(*danceSource);
    }
    danceSource = source;
    if (gameObject().activeInHierarchy()) danceCancelCoroutine = StartCoroutine(IenuCancelDance(source, wait));
}

// Accepts null, as when a weapon change ended the dance; controller, weapon and dance state are
// still put back. Clearing the handle is what makes IsDancing false again.
void LobbyPlayer::EndDance(engine::AudioSource* source) {
    if (source) {
        source->Stop();
        gameObject().RemoveComponent(*source);
    }
    if (lobbyAnimator) lobbyAnimator->runtimeAnimatorController = defaultController;
    if (currentGlobalWeapon) currentGlobalWeapon->gameObject().SetActive(true);
    danceCancelCoroutine = {};
    danceSource = nullptr;
}

// Holds a Ref rather than a pointer, because the source can be removed during the wait; EndDance
// then gets null.
engine::Routine LobbyPlayer::IenuCancelDance(engine::Ref<engine::AudioSource> source, float wait) {
    co_await engine::WaitForSeconds{wait};
    EndDance(source.get());
}

// Takes the state name by value, since the routine outlives its caller. It ends a running dance
// first, then rebinds REBIND_TIMES times: once without waiting and again after each of the next
// two frame ends. The animator is tested again after every wait, as it may be gone by then.
engine::Routine LobbyPlayer::IenuRebind(std::string stateName) {
    StartDanceEnd(nullptr, 0);
    for (int i = 0; i < REBIND_TIMES; ++i) {
        if (i > 0) co_await engine::WaitForEndOfFrame{};
        if (!lobbyAnimator) co_return;
        lobbyAnimator->Rebind();
        lobbyAnimator->Play(stateName);
    }
}

} // namespace zarn
