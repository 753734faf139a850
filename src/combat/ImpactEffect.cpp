/*
 * Sizes a mark at random each time it is enabled, then looks for a surface behind it to settle how
 * long it stays.
 */
#include "combat/ImpactEffect.h"

#include "combat/CosmeticRandom.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "shell/ObjectPool.h"

namespace zarn {

void ImpactEffect::OnEnable() {
    engine::Random& random = CosmeticRandom();
    const float size = kBaseScale * random.Range(0.8f, 1.2f);
    transform().SetLocalScale({size, size, size});
    const engine::Vector3 forward = transform().forward();
    // The ray starts 0.1 in front of the mark and runs 0.2 backwards, so it reaches 0.1 behind it.
    const bool onSolid = engine::Physics::Raycast(transform().position() + forward * 0.1f, forward * -1.0f, 0.2f,
                                                  m_LayerMask);
    PoolManager::ReturnObjectToPool(gameObject(), onSolid ? kLife : 0);
    if (smoke) smoke->SetActive(world().prefs().GetInt("quality", 0) > 2);
}

} // namespace zarn
