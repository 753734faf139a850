#include "shell/AlltimeUIManager.h"

#include "engine/World.h"

namespace zarn {

namespace {
struct OverlayStatics {
    engine::Ref<AlltimeUIManager> instance;
    bool dialogsEnabled = true;
};
OverlayStatics& S() { return engine::World::Require().Statics<OverlayStatics>(); }
} // namespace

AlltimeUIManager* AlltimeUIManager::instance() { return S().instance.get(); }
bool& AlltimeUIManager::dialogsEnabled() { return S().dialogsEnabled; }

// Placeholder bodies; the overlay work replaces them.
void AlltimeUIManager::Dialog(const std::string&, const std::string&, std::function<void()>, std::function<void()>) {}
void AlltimeUIManager::ShowErrorNotification(const std::string&, bool) {}
void AlltimeUIManager::SetLoadingTransition(const std::string&, bool, std::function<void()> then, float) {
    if (then) then();
}
std::string AlltimeUIManager::SceneNameFromBuildIndex(int) { return "Custom Map"; }
int AlltimeUIManager::BuildIndexFromSceneName(const std::string&) { return -1; }

} // namespace zarn
