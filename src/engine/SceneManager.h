#pragma once

#include "engine/Event.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

// One entry of the build settings: a scene's name and the function that makes
// its objects.
struct SceneDefinition {
    std::string name;
    std::function<void(World&)> build;
};

// Scenes of one client by build index or name. A load takes effect at the start of
// the next frame: every object not kept across loads is destroyed, the new
// scene's objects are made and woken, then `sceneLoaded` is raised.
class SceneManager {
public:
    explicit SceneManager(World& world) : world(world) {}

    void SetBuildSettings(std::vector<SceneDefinition> scenes) { buildSettings = std::move(scenes); }
    int sceneCountInBuildSettings() const { return static_cast<int>(buildSettings.size()); }
    int BuildIndexOf(const std::string& name) const; // -1 when absent

    // Returns false, with an error in the engine log, for a scene not in the build settings.
    bool LoadScene(int buildIndex);
    bool LoadScene(const std::string& name);
    void ReloadActiveScene() { LoadScene(active.buildIndex); }

    const Scene& GetActiveScene() const { return active; }

    Event<const Scene&> sceneLoaded;

    // Called by the world at the start of a frame.
    void LoadPending();

    static SceneManager& Current();

private:
    World& world;
    std::vector<SceneDefinition> buildSettings;
    Scene active;
    std::optional<int> pending;
};

} // namespace engine
