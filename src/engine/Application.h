#pragma once

#include <string>

namespace engine {

// The engine's values for the running platform (the numbers the engine reports).
enum class RuntimePlatform { WindowsPlayer = 2, IPhonePlayer = 8, Android = 11, LinuxPlayer = 13, WebGLPlayer = 17 };

// Facts about the running application of one client.
class Application {
public:
    RuntimePlatform platform = RuntimePlatform::Android;
    bool isDebugBuild = false;
    std::string version = "1.0";
    std::string absoluteURL;       // the page address in a browser; empty elsewhere
    std::string persistentDataPath; // the user's data folder; empty in memory-only clients
    int targetFrameRate = -1;
    bool isFocused = true;
    bool runInBackground = false;
    bool quitRequested = false;

    void Quit() { quitRequested = true; }

    static Application& Current();
};

} // namespace engine
