#pragma once

#include "engine/MonoBehaviour.h"
#include "services/realtime/NetworkView.h"

namespace services::realtime {

// A game component of a networked object, with a way to its object's view.
class NetworkBehaviour : public engine::MonoBehaviour {
public:
    // The view of this object or of the nearest object above it; nullptr when it is not networked.
    NetworkView* networkView() const { return GetComponentInParent<NetworkView>(); }
};

} // namespace services::realtime
