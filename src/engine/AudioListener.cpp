/*
 * Holds volume and pause per world and derives the clock that audio sources measure their playback
 * by.
 */
#include "engine/AudioListener.h"

#include "engine/World.h"

namespace engine {

AudioListener::Settings& AudioListener::Of(World& world) { return world.Statics<Settings>(); }

float AudioListener::volume() { return Of(World::Require()).volume; }

void AudioListener::SetVolume(float value) { Of(World::Require()).volume = value; }

bool AudioListener::pause() { return Of(World::Require()).paused; }

void AudioListener::SetPause(bool paused) {
    World& world = World::Require();
    Settings& s = Of(world);
    // A repeated pause would move the start of the pause, and a repeated resume would add the same
    // stretch twice.
    if (s.paused == paused) return;
    double now = world.time().preciseTime;
    if (paused) s.pausedSince = now;
    else s.pausedTotal += now - s.pausedSince;
    s.paused = paused;
}

double AudioListener::AudioTime(World& world) {
    const Settings& s = Of(world);
    double now = world.time().preciseTime;
    // Paused at 10 and resumed at 14, game time 15 reads 11.
    return (s.paused ? s.pausedSince : now) - s.pausedTotal;
}

} // namespace engine
