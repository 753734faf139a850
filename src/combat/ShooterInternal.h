#pragma once

// Helpers the Shooter*.cpp files share; nothing else includes this header.

#include "engine/Object.h"
#include "services/realtime/NetworkView.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace zarn {

struct WeaponCarrierData;
class WorldBomb;

namespace shooter_internal {

using services::realtime::NetworkView;
using services::realtime::RpcInfo;
using services::realtime::RpcTarget;
using services::realtime::Value;

// The loaded catalogue; null before the content is in.
const WeaponCarrierData* Catalogue();

float Now();

void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

// The parent object of a text: the line it is shown on.
engine::GameObject* LineOf(const engine::Ref<engine::Text>& text);

// The bomb of the bomb-defuse round; null outside that mode or before the plant.
WorldBomb* PlantedBomb();

// The first `token` in `text` replaced by `with`.
std::string Replace(std::string text, const std::string& token, const std::string& with);

} // namespace shooter_internal

} // namespace zarn
