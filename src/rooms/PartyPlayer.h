#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace zarn {

class LobbyPlayer;

// The render rig of a player card: a character of its own, off screen, and the
// camera that draws it into the card.
class PartyPlayer : public engine::MonoBehaviour {
public:
    static constexpr const char* TEMPLATE_NAME = "PartyPlayer";

    engine::Ref<engine::Camera> lobbyRendererCamera;

    // The rig as the menu authors it: camera and a card's character.
    static void Build(engine::GameObject& root);

    void Init(float cameraSize, engine::Vector3 localCameraPos);
    LobbyPlayer* Character() const;
};

} // namespace zarn
