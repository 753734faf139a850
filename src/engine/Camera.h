#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Texture2D.h"

#include <memory>
#include <vector>

namespace engine {

// A view into the current world. Nothing is rendered; the game reads where a
// camera is and which one is the main one.
class Camera : public MonoBehaviour {
public:
    float fieldOfView = 60; // vertical, degrees
    bool useOcclusionCulling = true;
    int cullingMask = ~0;   // the layers it would draw
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height, in world units
    std::shared_ptr<Texture2D> targetTexture; // drawn into this instead of the screen when set

    // The first enabled camera on an active object tagged "MainCamera"; nullptr when none.
    static Camera* main();
    // The first enabled camera on an active object that draws to the screen; nullptr when none.
    static Camera* FindAnyCamera();
    // Every enabled camera on an active object, in creation order.
    static std::vector<Camera*> allCameras();
};

} // namespace engine
