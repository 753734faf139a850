/*
 * Works out playback from stored times on the listener's audio clock, with no per-frame update.
 * Begin notes the start, and the queries compare it with the current time, so the state stays
 * Playing after a clip has run out and isPlaying must be asked instead.
 */
#include "engine/AudioSource.h"

#include "engine/AudioListener.h"
#include "engine/World.h"

#include <cmath>

namespace engine {

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() { Begin(0); }

void AudioSource::PlayDelayed(float seconds) { Begin(seconds < 0 ? 0 : seconds); }

void AudioSource::Begin(float delay) {
    state = State::Playing;
    startAt = Now() + delay;
    // Copied at the start, so later pitch changes do not affect this playback.
    playPitch = pitch;
    // Records use game time, while startAt uses the audio clock, which stands still during a
    // listener pause.
    playRecords.push_back({world().time().preciseTime + delay, pitch, volume});
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    // One-shots are only recorded; they leave the state alone, so Stop and Pause do not touch
    // them.
    oneShotRecords.push_back({world().time().preciseTime, std::move(oneShot), volumeScale, pitch});
}

void AudioSource::Stop() { state = State::Stopped; }

void AudioSource::Pause() {
    if (state != State::Playing || Finished(Elapsed())) return;
    pausedAt = Now();
    state = State::Paused;
}

void AudioSource::UnPause() {
    if (state != State::Paused) return;
    // Moves the start by the time spent paused: started at 0, paused at 3 and resumed at 5, it
    // becomes 2 and elapsed stays 3.
    startAt += Now() - pausedAt;
    state = State::Playing;
}

bool AudioSource::isPlaying() const {
    if (state != State::Playing || !clip) return false;
    double elapsed = Elapsed();
    // Elapsed is negative while a delayed start is still waiting.
    return elapsed >= 0 && !Finished(elapsed);
}

float AudioSource::time() const {
    if (state == State::Stopped || !clip) return 0;
    double elapsed = Elapsed();
    if (elapsed < 0 || Finished(elapsed)) return 0;
    // After 3 seconds at pitch 2 the position is 6, which a looping clip of length 4 wraps to 2.
    double position = elapsed * std::fabs(playPitch);
    if (loop && clip->length > 0) position = std::fmod(position, static_cast<double>(clip->length));
    return static_cast<float>(position);
}

double AudioSource::Now() const { return AudioListener::AudioTime(world()); }

double AudioSource::Elapsed() const { return (state == State::Paused ? pausedAt : Now()) - startAt; }

bool AudioSource::Finished(double elapsed) const {
    // At pitch 0 the clip stands still and never reaches its end.
    if (!clip) return true;
    if (loop || playPitch == 0) return false;
    return elapsed * std::fabs(playPitch) >= clip->length;
}

} // namespace engine
