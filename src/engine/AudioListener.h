#pragma once

#include "engine/Component.h"

namespace engine {

class World;

// Marks the object the game hears through. Volume and pause belong to the
// client, not to one listener: every source of a world obeys them. A paused
// listener freezes the passage of game time for the world's sources, so a
// sound paused mid-way still has the rest of its length to play when the pause ends.
class AudioListener final : public Component {
public:
    // Master volume of the current world, 0 .. 1.
    static float volume();
    static void SetVolume(float value);
    static bool pause();
    static void SetPause(bool paused);

private:
    friend class AudioSource;

    struct Settings {
        float volume = 1;
        bool paused = false;
        double pausedSince = 0;
        double pausedTotal = 0;
    };
    static Settings& Of(World& world);
    // Game seconds the sources of `world` have heard: game time less the time spent paused.
    static double AudioTime(World& world);
};

} // namespace engine
