#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Vector3.h"

#include <string>

namespace engine {
class GameObject;
}

namespace zarn {

/*
  The short-lived effects of shots and blasts. Nothing draws, so each records
  what it was asked to show; their lifetimes and pooling are the real ones.
*/

// The dice of looks only (spins, sizes), apart from the game's own so that
// showing an effect never changes what the game draws next.
engine::Random& CosmeticRandom();

// A blast's flash and smoke; goes back to the pool `life` seconds after it starts.
class ExplosionEffect : public engine::MonoBehaviour {
public:
    static constexpr const char* kTemplate = "ExplosionEffect";
    float life = 4;
    int useSoundWorkaround = -1; // an index into the preloaded clips; -1: the effect's own sound
    int playedClip = -1;          // the preloaded clip its sound took; -1: none

    void Start() override;
    void OnEnable() override;

private:
    int showing = 0; // the latest spawn; a timer of an earlier one does nothing
};

// A bullet hole; a mark on nothing solid goes at once.
class ImpactEffect : public engine::MonoBehaviour {
public:
    static constexpr float kBaseScale = 0.072f;
    static constexpr float kLife = 12;
    int m_LayerMask = ~0;
    engine::Ref<engine::GameObject> smoke; // shown only at high quality

    void OnEnable() override;
};

// The flash at a muzzle, hidden again after lifeTime.
class MuzzleFlash : public engine::MonoBehaviour {
public:
    float lifeTime = 0.05f;
    bool setRandomRotation = true;
    int shown = 0; // times it was shown

    void Show();

private:
    int showing = 0; // the latest showing; an older timer does not hide a newer flash
};

// A particle system that plays while isPlaying, as the flamethrower and the speed effect set it.
class ParticleSystemExtension : public engine::MonoBehaviour {
public:
    bool isPlaying() const { return _isPlaying; }
    void setIsPlaying(bool value);
    int plays = 0; // times the system was started

    void Start() override;

private:
    void Apply();
    bool _isPlaying = false;
    bool systemPlaying = false;
};

} // namespace zarn
