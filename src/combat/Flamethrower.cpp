/*
 * Each shot runs the base shot, then lights the flame and un-mutes the sound; releasing the input
 * reverses both, and so does disabling the weapon through the same method.
 */
#include "combat/Flamethrower.h"

#include "engine/AudioSource.h"

namespace zarn {

void Flamethrower::Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
                         engine::Vector3 camForward, bool is2DSound, bool isMine) {
    Weapon::Shoot(targetPoses, normalDirs, camForward, is2DSound, isMine);
    if (flame) flame->isPlaying = true;
    if (audioSource) audioSource->mute = false;
}

void Flamethrower::OnUserMouseUp() {
    if (flame) flame->isPlaying = false;
    if (audioSource) audioSource->mute = true;
}

} // namespace zarn
