#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "services/realtime/Value.h"

#include <limits>
#include <string>

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Transform;
} // namespace engine

namespace zarn {

class CharacterSkinManager;
class Weapon;

/*
  A character shown outside play: the own one in the menu, the pause menu and
  item previews, or another player's on a card. It wears a skin and a hat,
  holds one weapon model and dances emotes with their music.
  Rule: only the own character (not isPartyPlayer) reads this client's stored
  look and publishes it as the local player's properties; a card's character
  shows exactly what it is given. Nothing is published while leaving a room.
*/
class LobbyPlayer : public engine::MonoBehaviour {
public:
    static constexpr int CHARACTER_LAYER = 6; // the layer the character cameras draw
    static constexpr int USE_CHARACTER_LAYER = -1;
    static constexpr int STORED_SKIN = -1; // a weapon skin of -1: the stored choice for that weapon
    static constexpr int BOMB_MODE_WEAPON = 20;
    static constexpr int BATTLE_ROYALE_WEAPON = 2;
    static constexpr float DANCE_GUARD_SECONDS = 1;
    static constexpr float DANCE_VOLUME_SCALE = 0.4f;
    static constexpr int DANCE_LAYER = 2;
    static constexpr int REBIND_TIMES = 3;

    bool isPartyPlayer = false;
    bool isMainMenuCharacter = false;
    int overrideLayer = USE_CHARACTER_LAYER;
    engine::Ref<engine::Transform> weaponParent;
    engine::Ref<CharacterSkinManager> characterSkinManager;
    engine::Ref<engine::Animator> lobbyAnimator;
    std::string defaultController;
    std::string danceController = "LobbyDance";
    engine::Ref<Weapon> currentGlobalWeapon;
    float lastDanceTime = -std::numeric_limits<float>::infinity();

    // The look last put on: skin and hat, the weapon held and its resolved skin.
    int skinIndex = 0;
    int hatIndex = -1;
    int weaponIndex = -1;
    int weaponSkinIndex = STORED_SKIN;

    // The character's parts, as the menu and the card rigs author it.
    static LobbyPlayer& Build(engine::GameObject& root);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void SetWeapon(int weapon, int currentSkinForWeapon);
    void RefreshSkin(int skin, int hat);
    void RefreshSkinAuto();
    // Plays an emote by its asset name; an unknown name or a dance within a second of the last does nothing.
    void Dance(const std::string& danceName);

    bool IsDancing() const { return static_cast<bool>(danceCancelCoroutine); }

private:
    void PublishLook(const services::realtime::Hashtable& look) const;
    void ApplySkin(int skin, int hat);
    void StartDanceEnd(engine::AudioSource* source, float wait);
    void EndDance(engine::AudioSource* source);
    engine::Routine IenuRebind(std::string stateName);
    engine::Routine IenuCancelDance(engine::Ref<engine::AudioSource> source, float wait);

    engine::RoutineHandle danceCancelCoroutine;
    engine::Ref<engine::AudioSource> danceSource; // the music of the running dance
};

} // namespace zarn
