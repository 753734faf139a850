#pragma once

#include "engine/World.h"

#include <initializer_list>
#include <vector>

namespace zarn::test {

// Steps several client worlds together, frame by frame, as the running game
// does; every clock moves only through here.
class Harness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    void Add(engine::World& w) { worlds.push_back(&w); }

    void StepFrames(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i)
            for (auto* w : worlds) w->Step(dt);
    }
    // Steps whole frames until at least `seconds` of real time have passed.
    void RunFor(float seconds, float dt = kFrame) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        StepFrames(frames < 1 ? 1 : frames, dt);
    }

private:
    std::vector<engine::World*> worlds;
};

// Steps one world alone, as Harness::RunFor steps several.
inline void RunFor(engine::World& world, float seconds, float dt = Harness::kFrame) {
    Harness one;
    one.Add(world);
    one.RunFor(seconds, dt);
}

} // namespace zarn::test
