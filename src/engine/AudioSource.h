#pragma once

#include "engine/AudioClip.h"
#include "engine/AudioMixerGroup.h"
#include "engine/MonoBehaviour.h"

#include <memory>
#include <vector>

namespace engine {

// Plays a clip on game time without making a sound: a play lasts the clip's
// length divided by |pitch| (the pitch read when it started), unless it loops.
// Every start and every one-shot is recorded for tests to read. With
// playOnAwake and a clip, the source plays each time it is enabled; disabling stops it.
class AudioSource final : public MonoBehaviour {
public:
    // One start of the clip: when it starts in game time, at which pitch and volume.
    struct PlayRecord {
        double time;
        float pitch;
        float volume;
    };
    struct OneShotRecord {
        double time;
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        float pitch;
    };

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0; // 0 = 2D, 1 = 3D
    float maxDistance = 500;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    // Restarts the clip from its start.
    void Play();
    // Restarts the clip from its start once `seconds` of game time have passed.
    void PlayDelayed(float seconds);
    // Overlays a clip without touching the current play; only recorded.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();

    bool isPlaying() const;
    // Position in the clip in seconds; 0 when not playing or paused.
    float time() const;

    int playCount() const { return static_cast<int>(playRecords.size()); }
    const std::vector<PlayRecord>& plays() const { return playRecords; }
    const std::vector<OneShotRecord>& oneShots() const { return oneShotRecords; }

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    void Begin(float delay);
    double Now() const;
    // Audio seconds since position 0; negative while a delayed start waits.
    double Elapsed() const;
    bool Finished(double elapsed) const;

    State state = State::Stopped;
    double startAt = 0;  // audio clock reading at position 0
    double pausedAt = 0; // audio clock reading when paused
    float playPitch = 1;
    std::vector<PlayRecord> playRecords;
    std::vector<OneShotRecord> oneShotRecords;
};

} // namespace engine
