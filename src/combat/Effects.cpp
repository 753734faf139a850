/*
 * Shows short-lived effects and takes them away again by timer. Blasts and bullet marks go back to
 * the pool, while a muzzle flash is only switched off. Since the objects are reused, blasts and
 * flashes number each showing, and a timer acts only if its number is still the latest.
 */
#include "combat/Effects.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "services/tween/Tweens.h"
#include "shell/ObjectPool.h"

namespace zarn {

namespace {
struct CosmeticDice {
    engine::Random random{0x5eed};
};
} // namespace

engine::Random& CosmeticRandom() { return engine::World::CurrentStatics<CosmeticDice>().random; }

void ExplosionEffect::OnEnable() {
    // A grenade renames its effect after its thrower; the pool files copies by their own name.
    const std::string pooledName = gameObject().name();
    const int mine = ++showing;
    engine::Ref<ExplosionEffect> self(this);
    services::tween::Tweens::DelayedCall(
        life,
        [self, pooledName, mine] {
            if (!self || self->showing != mine || !self->gameObject().activeSelf()) return;
            self->gameObject().SetName(pooledName);
            PoolManager::ReturnObjectToPool(self->gameObject(), 0);
        },
        false);
}

void ExplosionEffect::Start() {
    if (useSoundWorkaround != -1) playedClip = useSoundWorkaround;
}

void ImpactEffect::OnEnable() {
    engine::Random& random = CosmeticRandom();
    const float size = kBaseScale * random.Range(0.8f, 1.2f);
    transform().SetLocalScale({size, size, size});
    const engine::Vector3 forward = transform().forward();
    // The ray starts 0.1 in front of the mark and runs 0.2 backwards, so it finds a surface up to
    // 0.1 behind it.
    const bool onSolid = engine::Physics::Raycast(transform().position() + forward * 0.1f, forward * -1.0f, 0.2f,
                                                  m_LayerMask);
    PoolManager::ReturnObjectToPool(gameObject(), onSolid ? kLife : 0);
    if (smoke) smoke->SetActive(world().prefs().GetInt("quality", 0) > 2);
}

void MuzzleFlash::Show() {
    if (world().prefs().GetInt("muzzleFlash", 1) != 1) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    ++shown;
    if (setRandomRotation)
        transform().SetLocalRotation(engine::Quaternion::Euler(CosmeticRandom().Range(0.0f, 1000.0f), 0, 0));
    // With flashes at 0 and 0.03 s, the first timer fires at 0.05, finds 2 instead of 1 and does
    // nothing; the second hides the flash at 0.08.
    const int mine = ++showing;
    engine::Ref<MuzzleFlash> self(this);
    services::tween::Tweens::DelayedCall(lifeTime, [self, mine] {
        if (self && self->showing == mine) self->gameObject().SetActive(false);
    });
}

void ParticleSystemExtension::setIsPlaying(bool value) {
    if (value == _isPlaying) return;
    _isPlaying = value;
    Apply();
}

void ParticleSystemExtension::Start() { Apply(); }

void ParticleSystemExtension::Apply() {
    // Only a change from stopped to playing counts, so Start after an earlier setIsPlaying(true)
    // adds no second play.
    if (_isPlaying && !systemPlaying) ++plays;
    systemPlaying = _isPlaying;
}

} // namespace zarn
