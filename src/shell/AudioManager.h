#pragma once

#include "engine/AudioClip.h"
#include "engine/AudioMixerGroup.h"
#include "engine/AudioSource.h"
#include "engine/MonoBehaviour.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace zarn {

// The table of named sounds. Each name gets one source of its own, so replaying a
// name restarts it; the first entry of a name wins. Sources are made one per
// frame after the manager starts, so a name is playable only once its turn came.
class AudioManager : public engine::MonoBehaviour {
public:
    struct Sound {
        std::string name;
        std::shared_ptr<engine::AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        engine::Ref<engine::AudioSource> source;
    };

    static AudioManager* instance();

    std::shared_ptr<engine::AudioMixerGroup> mixerGroup;
    std::vector<Sound> sounds;

    void PlaySound(const std::string& name);
    // A pitch other than -1 is set on the source first and stays there.
    void PlaySound(const std::string& name, float pitch);
    void StopSound(const std::string& name);
    void PlaySoundWithDelay(const std::string& name, float delay);
    void PlayRandomSound(const std::vector<std::string>& names);
    void PlaySoundAtPosition(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position, float volume,
                             float pitch);
    void PlayRandomSoundFromArray(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                                  engine::Vector3 position, float volume, float pitch);

    void Start() override;

private:
    static constexpr float kKeepPitch = -1;
    // Mobile web has room for this many sources only.
    static constexpr int kMobileWebSourceCount = 5;

    Sound* Find(const std::string& name);
    engine::Routine IenuLoadSounds();
    engine::Routine IenuPlayAfter(std::string name, float delay);
};

} // namespace zarn
