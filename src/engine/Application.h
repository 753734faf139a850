#pragma once

#include <string>
#include <vector>

namespace engine {

// The engine's values for the running platform (the numbers the engine reports).
enum class RuntimePlatform { WindowsPlayer = 2, IPhonePlayer = 8, Android = 11, LinuxPlayer = 13, WebGLPlayer = 17 };

// Facts about the running application of one client.
class Application {
public:
    RuntimePlatform platform = RuntimePlatform::Android;
    bool isDebugBuild = false;
    std::string version = "1.0";
    std::string engineVersion = "1.0.0f1"; // version of the engine the client runs on
    std::string absoluteURL;       // the page address in a browser; empty elsewhere
    std::string persistentDataPath; // the user's data folder; empty in memory-only clients
    std::string streamingAssetsPath; // where bundled content is read from; empty when there is none
    int targetFrameRate = -1;
    bool isFocused = true;
    bool runInBackground = false; // go on while not focused; phones pause whatever it says
    bool quitRequested = false;
    std::vector<std::string> openedURLs; // nothing is opened; the addresses are kept in order

    void Quit() { quitRequested = true; }
    void OpenURL(const std::string& url) { openedURLs.push_back(url); }
    bool isMobilePlatform() const {
        return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
    }

    static Application& Current();
};

} // namespace engine
