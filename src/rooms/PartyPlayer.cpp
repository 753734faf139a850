/*
 * Builds a card's rig as two children of one root, a camera and a character, and later frames that
 * camera and looks the character up.
 */
#include "rooms/PartyPlayer.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "rooms/LobbyPlayer.h"

namespace zarn {

void PartyPlayer::Build(engine::GameObject& root) {
    auto& rig = root.AddComponent<PartyPlayer>();
    engine::GameObject& camera = root.world().CreateGameObject("LobbyRendererCamera");
    camera.transform().SetParent(&root.transform(), false);
    rig.lobbyRendererCamera = &camera.AddComponent<engine::Camera>();
    // The layer number becomes a single bit, so the camera draws that layer alone; layer 5 would
    // give a mask of 32.
    rig.lobbyRendererCamera->cullingMask = 1 << LobbyPlayer::CHARACTER_LAYER;
    engine::GameObject& character = root.world().CreateGameObject("LobbyPlayer");
    character.transform().SetParent(&root.transform(), false);
    LobbyPlayer::Build(character).isPartyPlayer = true;
}

void PartyPlayer::Init(float cameraSize, engine::Vector3 localCameraPos) {
    // A rig without a camera is left as it is.
    if (!lobbyRendererCamera) return;
    lobbyRendererCamera->transform().SetLocalPosition(localCameraPos);
    lobbyRendererCamera->orthographicSize = cameraSize;
}

LobbyPlayer* PartyPlayer::Character() const { return GetComponentInChildren<LobbyPlayer>(true); }

} // namespace zarn
