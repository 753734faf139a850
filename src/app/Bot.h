#pragma once

#include "engine/Random.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <cstdint>

namespace engine {
class GameObject;
class World;
}

namespace zarn {

/*
  A scripted player for bot matches: it feeds its client's input each frame
  the way a person on a phone would, one finger on the move stick, one on
  the right half of the screen turning the view and one on the shoot button,
  and the game never knows.
  Rule: the bot only touches the screen and the touch controls' objects; of
  the game it reads only what a person sees on the screen: where the controls
  are, where its own player got to, and the other players in plain sight.
*/
class Bot {
public:
    Bot(engine::World& world, std::uint32_t seed);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

private:
    static constexpr int MOVE_FINGER = 1;
    static constexpr int LOOK_FINGER = 2;
    static constexpr int SHOOT_FINGER = 3;

    void Think();
    void Steer(engine::Vector3 at);
    // Turns towards the nearest player in sight and holds the trigger once on target.
    bool Aim(engine::GameObject& player, class MobileControls& controls);
    void Release();

    engine::World& world;
    engine::Random random;
    int hook = 0;
    bool moving = false;
    bool shooting = false;
    engine::Vector2 stickAt;   // where the move finger went down
    engine::Vector2 lookAt{1400, 500};
    float nextTurnAt = 0;
    float turnSpeed = 0; // screen pixels a frame
    engine::Vector3 lastCheckedAt;
};

} // namespace zarn
