#pragma once

namespace engine {

// The clock of one world. It moves only when the world is stepped; the game reads
// the float fields, waits and timers use the precise ones.
class Time {
public:
    float time = 0;                 // scaled seconds since start
    float deltaTime = 0;            // scaled seconds of this frame (the fixed step inside FixedUpdate)
    float unscaledTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float fixedTime = 0;
    float realtimeSinceStartup = 0;
    int frameCount = 0;

    double preciseTime = 0;
    double preciseUnscaledTime = 0;

    static Time& Current();

    void Advance(float dt) {
        frameCount++;
        unscaledDeltaTime = dt;
        deltaTime = dt * timeScale;
        preciseTime += deltaTime;
        preciseUnscaledTime += dt;
        time = static_cast<float>(preciseTime);
        unscaledTime = realtimeSinceStartup = static_cast<float>(preciseUnscaledTime);
    }
};

} // namespace engine
