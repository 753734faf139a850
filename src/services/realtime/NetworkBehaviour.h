#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Transform.h"
#include "services/realtime/NetworkView.h"

namespace services::realtime {

// A game component of a networked object, with a way to its object's view.
class NetworkBehaviour : public engine::MonoBehaviour {
public:
    // The view of this object or of the nearest object above it; nullptr when it is not networked.
    // The one found is kept while it stays above: views are made with their objects, so a
    // nearer one only comes by moving into another networked object, which this game never does.
    NetworkView* networkView() const {
        if (NetworkView* kept = view.get()) {
            const engine::Transform* at = &kept->transform();
            for (const engine::Transform* t = &transform(); t; t = t->parent())
                if (t == at) return kept;
        }
        view = GetComponentInParent<NetworkView>();
        return view.get();
    }

private:
    mutable engine::Ref<NetworkView> view;
};

} // namespace services::realtime
