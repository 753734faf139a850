#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/World.h"
#include "services/realtime/NetworkView.h"

namespace services::realtime {

// A game component of a networked object, with a way to its object's view.
class NetworkBehaviour : public engine::MonoBehaviour {
public:
    // The view of this object or of the nearest object above it; nullptr when it is not networked.
    // Kept until an object changes parent or the view goes: views are made with their objects.
    NetworkView* networkView() const {
        const uint64_t epoch = world().ParentEpoch();
        if (epoch != viewEpoch || !view) {
            view = GetComponentInParent<NetworkView>();
            viewEpoch = epoch;
        }
        return view.get();
    }

private:
    mutable engine::Ref<NetworkView> view;
    mutable uint64_t viewEpoch = 0;
};

} // namespace services::realtime
