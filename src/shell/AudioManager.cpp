/*
 * Named sounds go through Find to a source that the loading coroutine attached to their entry,
 * while positional sounds get a temporary object of their own. Start publishes the manager as the
 * world's instance and begins loading. An entry without a source yet is treated by PlaySound as
 * not found.
 */
#include "shell/AudioManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "shell/DebugNew.h"
#include "shell/PlatformDetector.h"

namespace zarn {

namespace {
struct AudioManagerStatics {
    engine::Ref<AudioManager> instance;
};
} // namespace

// Null until a manager has started in the current world, so callers check it.
AudioManager* AudioManager::instance() { return engine::World::CurrentStatics<AudioManagerStatics>().instance.get(); }

void AudioManager::Start() {
    // The latest manager to start replaces an earlier one.
    engine::World::CurrentStatics<AudioManagerStatics>().instance = this;
    StartCoroutine(IenuLoadSounds());
}

engine::Routine AudioManager::IenuLoadSounds() {
    // One source a frame, so a long list does not stall the scene start.
    for (size_t i = 0; i < sounds.size(); ++i) {
        // On mobile web only indexes 0 to 4 get a source, so the order of the list decides which
        // names can be heard there.
        if (PlatformDetector::isMobileWeb() && i >= kMobileWebSourceCount) break;
        // Fetched by index on each pass, so no reference into the vector is used after a wait.
        Sound& s = sounds[i];
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        source.clip = s.clip;
        source.volume = s.volume;
        source.pitch = s.pitch;
        source.loop = s.loop;
        source.outputAudioMixerGroup = mixerGroup;
        s.source = source;
        co_await engine::NextFrame{};
    }
}

// The pointer leads into the sounds vector and holds only until that vector is resized.
AudioManager::Sound* AudioManager::Find(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioManager::PlaySound(const std::string& name) { PlaySound(name, kKeepPitch); }

void AudioManager::PlaySound(const std::string& name, float pitch) {
    Sound* s = Find(name);
    if (!s || !s->source) {
        DebugNew::LogWarning("Sound " + name + " not found!");
        return;
    }
    if (pitch != kKeepPitch) s->source->pitch = pitch;
    s->source->Play();
}

void AudioManager::StopSound(const std::string& name) {
    Sound* s = Find(name);
    // Only an unknown name warns here; a known one still without a source has nothing to stop.
    if (!s) {
        DebugNew::LogWarning("Sound " + name + " not found!");
        return;
    }
    if (s->source) s->source->Stop();
}

void AudioManager::PlaySoundWithDelay(const std::string& name, float delay) {
    StartCoroutine(IenuPlayAfter(name, delay));
}

// Takes the name by value, because the coroutine resumes after the caller's string may be gone.
engine::Routine AudioManager::IenuPlayAfter(std::string name, float delay) {
    co_await engine::WaitForSeconds{delay};
    PlaySound(name);
}

void AudioManager::PlayRandomSound(const std::vector<std::string>& names) {
    if (names.empty()) return;
    // The size is passed as the upper bound, so the indexing relies on Range never returning it.
    PlaySound(names[world().random().Range(0, static_cast<int>(names.size()))]);
}

// Each call builds its own object, so these sounds can overlap, unlike replays of one name.
void AudioManager::PlaySoundAtPosition(std::shared_ptr<engine::AudioClip> clip, engine::Vector3 position,
                                       float volume, float pitch) {
    if (!clip) return;
    engine::GameObject& obj = world().CreateGameObject("AudioSource");
    obj.transform().SetPosition(position);
    auto& source = obj.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    source.volume = volume;
    source.pitch = pitch;
    source.outputAudioMixerGroup = mixerGroup;
    source.Play();
    world().Destroy(obj, clip->length);
}

void AudioManager::PlayRandomSoundFromArray(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                                            engine::Vector3 position, float volume, float pitch) {
    if (clips.empty()) return;
    PlaySoundAtPosition(clips[world().random().Range(0, static_cast<int>(clips.size()))], position, volume, pitch);
}

} // namespace zarn
