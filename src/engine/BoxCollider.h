#pragma once

#include "engine/Collider.h"
#include "engine/Vector3.h"

namespace engine {

// A box given in its transform's local space: it turns with the transform's
// rotation and is scaled by its lossy scale.
class BoxCollider final : public Collider {
public:
    struct Box {
        Vector3 min, max;
    };

    BoxCollider() { WatchFields(&center, &size + 1); }

    Vector3 center;
    Vector3 size = Vector3::one();

    // The axis-aligned world box around the collider.
    Box WorldBox() const;
    ColliderShape WorldShape() const override;
};

} // namespace engine
