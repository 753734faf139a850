#pragma once

#include "engine/Object.h"
#include "engine/Vector3.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}

namespace zarn {

class Weapon;

// The zoom and holder animations the aiming weapons share. An aim and a
// stop-aim each start their own animations without ending the other's: the
// later one wins, and each completion step reads aimCanceled to know whether
// it still applies.
namespace aim_animation {

// The cameras' field of view without zoom: the chosen "fov" times 0.68.
float UnzoomedFieldOfView();

// Every camera of the weapon eases to `fieldOfView`, and its holder to the
// pose; `onMoved` runs when the holder's move completes.
void Animate(Weapon& weapon, float fieldOfView, engine::Vector3 position, engine::Vector3 euler, float duration,
             std::function<void()> onMoved);

void ShowCrosshair(Weapon& weapon, bool show);
// The crosshair comes back only while the pause menu is closed.
void RestoreCrosshair(Weapon& weapon);
void SetActiveAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active);

} // namespace aim_animation
} // namespace zarn
