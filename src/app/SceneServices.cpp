/*
 * Fills a world with the manager objects a scene relies on, giving each its own game object and
 * the authored data it needs. AddSceneSingletons is the entry point; it creates the simple
 * managers inline and leaves sound, the screen wipe and the SDK object to helpers. Sounds come
 * from a constant table that is turned into clips at run time, while the wipe is assembled as a
 * small interface tree whose pieces are then wired into its ScreenTransition component.
 */
#include "app/SceneServices.h"

#include "app/AuthoredContent.h"
#include "data/AnalyticsManager.h"
#include "economy/LevelManager.h"
#include "engine/AudioClip.h"
#include "engine/AudioMixerGroup.h"
#include "engine/AudioSource.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "front/ScreenTransition.h"
#include "player/CursorController.h"
#include "player/KeybindManager.h"
#include "player/QualityManager.h"
#include "shell/AudioManager.h"
#include "shell/MobileAds.h"
#include "shell/SdkManager.h"
#include "shell/TextureLoader.h"
#include "shell/UiTemplate.h"

#include <memory>

namespace zarn {

namespace {

using engine::GameObject;

// One row of the sound table. The name becomes both the key of the manager's Sound and the name of
// its clip, so the two can't drift apart.
struct AuthoredSound {
    const char* name;
    float seconds;
    float volume;
};

// The named sounds of the interface and the matches, with their clip lengths.
constexpr AuthoredSound kSounds[] = {
    {"button-pointer-enter", 0.08f, 0.4f}, {"button-pointer-exit", 0.08f, 0.3f}, {"button-pointer-down", 0.1f, 0.5f},
    {"button-pointer-up", 0.1f, 0.5f},     {"button-down", 0.15f, 0.6f},         {"error-message", 0.6f, 0.8f},
    {"natural-message", 0.5f, 0.7f},       {"coin-attract-start", 0.2f, 0.5f},   {"coin-attract-end", 0.2f, 0.5f},
    {"purchased", 1.2f, 0.8f},             {"dash", 0.4f, 0.7f},                 {"gethit", 0.3f, 0.8f},
    {"hitted", 0.2f, 0.6f},                {"headshot", 0.4f, 0.9f},             {"headshot-kill", 0.8f, 1.0f},
    {"onkilled", 0.7f, 0.9f},              {"gunpickup", 0.3f, 0.7f},            {"defuse", 1.0f, 0.8f},
    {"chatmessage", 0.3f, 0.5f},
};

// Kept out of kSounds because the wipe's clip goes to an AudioSource on its own canvas, not to
// AudioManager.
constexpr float kWipeSoundSeconds = 0.3f;
// The wipe panels wait off screen on either side; the reminder above the top edge.
constexpr float kWipeParkedX = 2000;
constexpr float kReminderParkedY = 100;

void AddAudioManager(engine::World& world) {
    AudioManager& audio = world.CreateGameObject("AudioManager").AddComponent<AudioManager>();
    audio.mixerGroup = std::make_shared<engine::AudioMixerGroup>(engine::AudioMixerGroup{"SFX"});
    // Each row becomes one Sound with a clip of its own; the "dash" row, for example, gives a clip
    // of 0.4 seconds and a volume of 0.7. A new sound needs only a new row.
    for (const auto& s : kSounds) {
        AudioManager::Sound sound;
        sound.name = s.name;
        sound.clip = std::make_shared<engine::AudioClip>(engine::AudioClip{s.name, s.seconds});
        sound.volume = s.volume;
        audio.sounds.push_back(std::move(sound));
    }
}

// Its own canvas, so the wipe covers everything the scene draws.
void AddScreenTransition(engine::World& world) {
    GameObject& canvas = world.CreateGameObject("ScreenTransition");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    auto& wipe = canvas.AddComponent<ScreenTransition>();
    auto& sound = canvas.AddComponent<engine::AudioSource>();
    // Without this the source would start its clip as soon as it wakes, before any wipe has begun.
    sound.playOnAwake = false;
    sound.clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"transition", kWipeSoundSeconds});
    wipe.audioSource = sound;
    // The sign picks the side, the object name and the field together: 1 puts TransitionPart1 at x
    // 2000 and -1 puts TransitionPart2 at x -2000. Keep the three choices on the same test, or a
    // panel would end up in the wrong field.
    for (float side : {1.0f, -1.0f}) {
        GameObject& part = ui::Child(canvas, side > 0 ? "TransitionPart1" : "TransitionPart2", {side * kWipeParkedX, 0},
                                     {2400, 1400});
        part.AddComponent<engine::Image>();
        (side > 0 ? wipe.trasitionPart1 : wipe.trasitionPart2) = part.GetComponent<engine::RectTransform>();
    }
    // The badge hangs under the rank text and the text under the reminder, so moving the reminder
    // carries both along. Its offset of -240 is therefore relative to the text, not to the canvas.
    GameObject& reminder = ui::Child(canvas, "RankReminder", {0, kReminderParkedY}, {500, 120});
    GameObject& rankName = ui::Child(reminder, "RankTxt", {0, 0}, {400, 60});
    rankName.AddComponent<engine::Text>();
    ui::Child(rankName, "RankBadge", {-240, 0}, {80, 80}).AddComponent<engine::Image>();
    // Built whole first, then switched off and handed to the wipe, which keeps the reference for
    // showing it later.
    reminder.SetActive(false);
    wipe.reminder = reminder;
}

// SdkManager and MobileAds share one object, so either can be reached from the other through it.
// The game type is set here, right after the component is added.
void AddSdkManager(engine::World& world) {
    GameObject& sdk = world.CreateGameObject("SdkManager");
    sdk.AddComponent<SdkManager>().gameType = GameType::Zarn;
    sdk.AddComponent<MobileAds>();
}

} // namespace

// Meant to run once per world: it creates every object without looking for an earlier one, so a
// second call would ask for a second set of managers.
void AddSceneSingletons(engine::World& world) {
    world.CreateGameObject("CursorController").AddComponent<CursorController>();
    world.CreateGameObject("KeybindManager").AddComponent<KeybindManager>();
    world.CreateGameObject("QualityManager").AddComponent<QualityManager>();
    world.CreateGameObject("TextureLoader").AddComponent<TextureLoader>();
    AddAudioManager(world);
    AddScreenTransition(world);
    world.CreateGameObject("AnalyticsManager").AddComponent<AnalyticsManager>();
    AddSdkManager(world);
    // The level curve is looked up from the same world and assigned once the component exists.
    world.CreateGameObject("LevelManager").AddComponent<LevelManager>().levelCurve = AuthoredContent::LevelCurve(world);
}

} // namespace zarn
