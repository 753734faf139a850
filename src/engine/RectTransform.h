#pragma once

#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"

#include <string>

namespace engine {

class GameObject;

// The layout box of a UI object, added beside its Transform (which keeps the
// scale). anchoredPosition places the pivot relative to the anchors in the
// parent's rect; with anchors apart the box also stretches with the parent.
class RectTransform : public Component {
public:
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};

    // The box in its own space, the pivot at the origin.
    Rect rect() const;
    // The RectTransform of the parent object; nullptr at the root of a UI tree.
    RectTransform* parentRect() const;

    // A new UI object under `parent`, placed and sized in its rect.
    static GameObject& CreateChild(GameObject& parent, const std::string& name, Vector2 position = {},
                                   Vector2 size = {100, 100});
};

} // namespace engine
