#pragma once

#include "engine/MonoBehaviour.h"

#include <functional>
#include <string>

namespace zarn {

// The overlay service every scene carries: the shared dialog, notifications, the
// loading transition, the coin fly-in and the scene table. Reached through the
// static instance, which keeps the first overlay of the run while it lives.
class AlltimeUIManager : public engine::MonoBehaviour {
public:
    static AlltimeUIManager* instance();
    static bool& dialogsEnabled();

    void Dialog(const std::string& title, const std::string& message, std::function<void()> onPositive = {},
                std::function<void()> onNegative = {});
    void ShowErrorNotification(const std::string& message, bool isError = true);
    void SetLoadingTransition(const std::string& currentTask, bool isLoading, std::function<void()> then = {},
                              float duration = 0.2f);

    static std::string SceneNameFromBuildIndex(int index);
    static int BuildIndexFromSceneName(const std::string& selectedMapName);
};

} // namespace zarn
