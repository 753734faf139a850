/*
 * Start fixes the launch time and the initial distance, and Update turns them into a progress
 * value that drives the curve until Arrive ends the flight. The distance is not measured again if
 * the attractor moves, though its current position is still the end point.
 */
#include "shell/AttractedMovement.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "shell/AudioManager.h"

namespace zarn {

namespace {
void PlayAt(const std::string& sound, float pitch) {
    if (sound.empty()) return;
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(sound, pitch);
}
} // namespace

void AttractedMovement::Start() {
    PlayAt(startSoundName, pitch);
    startTime = engine::Time::Current().time;
    journeyLength = attractor ? engine::Vector3::Distance(transform().position(), attractor->position()) : 0;
}

void AttractedMovement::Update() {
    if (arrived) return;
    // Without a target, or already on it, there is no way to fly: it has arrived.
    if (!attractor || journeyLength <= 1e-4f) {
        Arrive();
        return;
    }
    // With distance 10 and speed 5, t grows by 0.5 a second and passes 0.55 after 1.1 seconds.
    float t = (engine::Time::Current().time - startTime) * speed / journeyLength;
    float u = 1 - t;
    engine::Vector3 p0 = transform().position();
    engine::Vector3 p1 = p0 + engine::Vector3::up() * curveHeight;
    engine::Vector3 p3 = attractor->position();
    transform().SetPosition(p0 * (u * u * u) + p1 * (3 * u * u * t) + p3 * (3 * u * t * t) + p3 * (t * t * t));
    if (t >= kArrivedAt) Arrive();
}

void AttractedMovement::Arrive() {
    // Set first, so a later Update returns early and cannot arrive twice.
    arrived = true;
    PlayAt(endSoundName, pitch);
    if (callOnDone) callOnDone();
    world().Destroy(gameObject());
}

} // namespace zarn
