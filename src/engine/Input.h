#pragma once

namespace engine {

// The input of one client for the coming frame, set by a test, a bot or the
// command line before the world is stepped. Per-frame flags clear after the frame.
class Input {
public:
    bool anyKeyDown = false; // a key or button went down this frame
    int touchCount = 0;      // touches on the screen

    void EndFrame() { anyKeyDown = false; }

    static Input& Current();
};

} // namespace engine
