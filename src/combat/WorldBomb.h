#pragma once

#include "engine/AudioSource.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "services/realtime/RealtimeCallbacks.h"

#include <string>

namespace zarn {

// The planted bomb of a bomb-defuse round. Every client holds its own copy and
// counts down on network time from the plant, beeping faster and higher, so all
// copies agree on the explosion. A defuse is timed on the defuser's own client
// alone: it publishes "defusedBomb" when done, and the other copies finish the
// defuse when they see that, and hold their explosion while they wait for it
// (a few seconds at most past their own count).
class WorldBomb : public engine::MonoBehaviour, public services::realtime::RealtimeCallbacks {
public:
    static constexpr int kNobody = -1;
    static constexpr double BOMB_ALIVE_TIME = 50.0;
    static constexpr float initialBeepInterval = 1.0f;
    static constexpr float DEFUSE_TIME = 6.5f;
    static constexpr const char* kDefusedKey = "defusedBomb";

    engine::Ref<engine::Transform> spectateOn;
    engine::Ref<engine::AudioSource> beep;
    std::string exploadEffect; // template of the explosion effect; none when empty
    engine::Ref<engine::Transform> lightPlane;

    int isBeingDefusedById = kNobody;
    bool isDefused = false;
    // Network times are kept whole: as floats they lose a good part of a second
    // once the service has run for some weeks.
    double spawnTime = 0;
    double nextBeepTime = 0;
    bool exploaded = false;
    bool thisIsTheEndVoicelineCheck = false;

    void Init(double bombSpawnTime);
    void TryDefuse(bool isMine, int byViewId);
    // Cancels a defuse in progress; the bomb counts on. A finished defuse stands.
    void StopDefuse();

    void Awake() override;
    void Update() override;

    void OnPlayerPropertiesUpdate(services::realtime::Player& player,
                                  const services::realtime::Hashtable& changed) override;
    void OnPlayerLeftRoom(services::realtime::Player& player) override;

private:
    engine::Routine Defuse(bool isMine, int byViewId);
    void CompleteDefuse();
    void Expload();
    void PlayBeepSound(float pitch);
    void ShowLight(bool green);
    void HideLight();
    // The actor number of the defuser's player; 0 when the view is gone.
    int DefuserActor() const;
    // The defuse runs on another client, whose verdict this copy waits for.
    bool AwaitsDefuseVerdict() const;

    // Game seconds since this copy's defuse began.
    float DefuseElapsed() const;

    bool defuseIsMine = false;
    double defuseStartedAt = 0;
};

} // namespace zarn
