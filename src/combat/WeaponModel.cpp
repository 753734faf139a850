/*
 * Gives the aiming weapons and shotguns the parts their behaviour needs, built in code: an
 * animator, sound sources, sound steps and, for the launcher, a rocket in the tube.
 * DressWeaponModel finds the kind by cast and hands the aiming kinds to one shared template. It is
 * meant to run once per instance, since sources and the rocket are added anew on each call.
 */
#include "combat/WeaponModel.h"

#include "combat/AimableWeapon.h"
#include "combat/RocketLauncher.h"
#include "combat/Shotgun.h"
#include "combat/Sniper.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

#include <memory>
#include <string>

namespace zarn {

namespace {

using AudioSeq = Weapon::AudioSeq;

// The holder's aimed pose: the sights on the view's centre line.
constexpr engine::Vector3 kAimedHolderPosition{-0.1f, 0.04f, -0.05f};
constexpr float kCasingSeconds = 0.15f;
constexpr float kShellSeconds = 0.25f;
constexpr float kPumpSeconds = 0.35f;

// The wait equals the clip's length, so in a sequence the next step begins as this one ends. The
// pitch settings keep AudioSeq's defaults.
AudioSeq Step(const std::string& clip, float seconds, float volume) {
    AudioSeq step;
    step.clip = std::make_shared<engine::AudioClip>(engine::AudioClip{clip, seconds});
    step.volume = volume;
    step.duration = seconds;
    return step;
}

// Adds a new source on each call, so a shotgun's after-shot and reload sounds do not share one.
engine::AudioSource& Source(Weapon& weapon) {
    auto& source = weapon.gameObject().AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    return source;
}

template <class Aiming>
void DressAiming(Aiming& weapon) {
    weapon.targetAimWeaponParentPosition = kAimedHolderPosition;
    weapon.aftershotSource = Source(weapon);
    weapon.aftershots = {Step("casing", kCasingSeconds, 0.4f)};
}

} // namespace

void DressWeaponModel(Weapon& weapon) {
    auto* aimable = dynamic_cast<AimableWeapon*>(&weapon);
    auto* sniper = dynamic_cast<Sniper*>(&weapon);
    auto* launcher = dynamic_cast<RocketLauncher*>(&weapon);
    auto* shotgun = dynamic_cast<Shotgun*>(&weapon);
    // Other weapons leave here untouched, without even an animator.
    if (!aimable && !sniper && !launcher && !shotgun) return;
    if (!weapon.GetComponent<engine::Animator>()) weapon.gameObject().AddComponent<engine::Animator>();
    if (aimable) DressAiming(*aimable);
    if (sniper) DressAiming(*sniper);
    if (launcher) {
        DressAiming(*launcher);
        auto& rocket = weapon.world().CreateGameObject("TempRocket");
        rocket.transform().SetParent(&weapon.transform(), false);
        launcher->tempRocket = rocket;
    }
    if (shotgun) {
        shotgun->aftershotSource = Source(weapon);
        shotgun->aftershots = {Step("shotgun-shell-drop", kCasingSeconds, 0.4f)};
        weapon.reloadSource = Source(weapon);
        weapon.reloadSequences = {Step("shotgun-shell", kShellSeconds, 0.8f)};
        shotgun->playOnEndOfReload = {Step("shotgun-pump", kPumpSeconds, 0.9f)};
    }
}

} // namespace zarn
