/*
 * Loads scenes in two steps: LoadScene checks the request and stores its index in `pending`, and
 * LoadPending later carries it out. A second request before then replaces the first. Loading by
 * name resolves to an index and takes the same path.
 */
#include "engine/SceneManager.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < buildSettings.size(); ++i)
        if (buildSettings[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it has not been added to the build settings.");
        return false;
    }
    pending = buildIndex;
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
        return false;
    }
    return LoadScene(index);
}

void SceneManager::LoadPending() {
    if (!pending) return;
    int index = *pending;
    // Cleared before the builder and listeners run, so a LoadScene call made by them stays pending
    // for the next LoadPending.
    pending.reset();
    world.DestroySceneObjects();
    // Set before building, so code run by the builder already sees the new scene as active.
    active = Scene{buildSettings[index].name, index};
    world.BeginBatch();
    if (buildSettings[index].build) buildSettings[index].build(world);
    world.EndBatch();
    sceneLoaded.Invoke(active);
}

} // namespace engine
