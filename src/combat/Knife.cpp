/*
 * Plays a stab with its sound and leaves a mark from the first pose and normal alone, however many
 * are passed. Inspection takes its sound from the first reload sequence. The other two methods
 * prepare the model for display, by joining its parts under one object and by offsetting it to
 * suit its shape.
 */
#include "combat/Knife.h"

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"

namespace zarn {

namespace {
constexpr float kSecondStabChance = 0.59f; // a draw above this plays the second stab
constexpr float kMarkTwist = 5;            // degrees either way about the mark's forward
} // namespace

void Knife::Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
                  engine::Vector3 /*camForward*/, bool is2DSound, bool /*isMine*/) {
    const float r = engine::Random::Current().value();
    if (engine::Animator* anim = animator()) anim->Play(r > kSecondStabChance ? "Stab1" : "Stab0", 0, 0);

    if (audioSource) {
        audioSource->spatialBlend = is2DSound ? 0.f : 1.f;
        audioSource->Play();
    }

    if (!BulletHolesOn() || targetPoses.empty() || normalDirs.empty() || impactPrefab.empty()) return;
    // A zero normal gives the mark no direction to face, so none is spawned.
    if (normalDirs[0] == engine::Vector3::zero()) return;
    if (engine::GameObject* mark = SpawnImpactMark(impactPrefab, targetPoses[0], normalDirs[0])) {
        const float twist = engine::Random::Current().Range(-kMarkTwist, kMarkTwist);
        engine::Transform& t = mark->transform();
        // Multiplied on the right, the twist turns the mark in its own frame and leaves its facing
        // unchanged.
        t.SetRotation(t.rotation() * engine::Quaternion::AngleAxis(twist, engine::Vector3::forward()));
    }
}

void Knife::Inspect() {
    Weapon::Inspect();
    if (reloadSequences.empty() || !reloadSequences.front().clip || !reloadSource) return;
    const AudioSeq& step = reloadSequences.front();
    reloadSource->clip = step.clip;
    // A pitch of 1 with pitchRandom 0.1 plays between 0.9 and 1.1.
    reloadSource->pitch = step.pitch + engine::Random::Current().Range(-step.pitchRandom, step.pitchRandom);
    reloadSource->volume = step.volume;
    reloadSource->Play();
}

engine::GameObject* Knife::GetFirstWeaponRendererObject() {
    engine::GameObject* first = Weapon::GetFirstWeaponRendererObject();
    if (!first) return nullptr;
    // The comparison with first keeps an object from becoming its own parent if the list names it
    // twice.
    for (size_t i = 1; i < weaponRenderers.size(); ++i)
        if (engine::GameObject* part = weaponRenderers[i].get(); part && part != first)
            part->transform().SetParent(&first->transform());
    return first;
}

void Knife::CenterForInspect(engine::GameObject& knifeObject) const {
    const std::string& knifeName = name();
    // Used for a name that matches none of the words below; the search is case-sensitive.
    engine::Vector3 place{0, -1, 0};
    if (knifeName.find("Bayonet") != std::string::npos)
        place = {-2.06f, -0.31f, 0};
    else if (knifeName.find("Karambit") != std::string::npos)
        place = {-0.41f, -0.71f, 0};
    else if (knifeName.find("Butterfly") != std::string::npos)
        place = {-2.87f, -0.53f, 0};
    knifeObject.transform().SetLocalPosition(place);
}

} // namespace zarn
