#pragma once

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {

// A box for physics queries, given in its transform's local space. Its world box
// is axis-aligned: position and lossy scale count, rotation does not yet.
class BoxCollider final : public Component {
public:
    struct Box {
        Vector3 min, max;
    };

    Vector3 center;
    Vector3 size = Vector3::one();

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value) { isEnabled = value; }

    Box WorldBox() const;

private:
    bool isEnabled = true;
};

} // namespace engine
