#pragma once

#include "engine/AnimationCurve.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Vector3.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace zarn {

/*
  A shot's tracer: flies from the muzzle along moveDir until it has covered
  lifeDistance, then hides and goes back to the pool destroyDelay later. The
  weapon sets moveDir and lifeDistance when it takes the tracer from the pool.
*/
class Bullet : public engine::MonoBehaviour {
public:
    static constexpr const char* kTemplate = "Bullet";
    static constexpr const char* kImpactTemplate = "BulletImpact";
    static constexpr float kGrowInTime = 0.019f;

    bool allowDistanceDestroy = true;
    std::string impactPrefab; // impact mark; for a rocket, its explosion effect
    engine::Ref<engine::Transform> bulletGfx;
    int trailClears = 0; // the trail is cleared each time the weapon reuses the tracer
    float initialSpeed = 300;
    float speed = 0;
    engine::AnimationCurve speedMultiCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
    engine::Vector3 moveDir;
    float lifeDistance = 0;
    float destroyDelay = 0.1f;
    std::vector<engine::Ref<engine::GameObject>> visualsToHideInstant;

    engine::Vector3 from;
    bool stop = false;
    float spawnTime = 0;
    engine::Vector3 initialGfxScale{1, 1, 1};

    void OnEnable() override;
    void Update() override;

    // The removal at the end of flight: back to the pool.
    virtual void Des_();

    // The weapon clears the trail when it reuses a tracer.
    void ClearTrail() { ++trailClears; }

protected:
    void EndFlight();

private:
    float gfxGrowAt = 0; // seconds the gfx has grown; kGrowInTime when done
    bool scaleRecorded = false;
};

} // namespace zarn
