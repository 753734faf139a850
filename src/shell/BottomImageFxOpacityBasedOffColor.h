#pragma once

#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Text.h"

namespace zarn {

// A soft backing under a label: half-seen while the label shows some text,
// invisible otherwise. Only the backing's alpha changes.
class BottomImageFxOpacityBasedOffColor : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> refText;
    engine::Ref<engine::Image> sp;

    void Update() override;
};

} // namespace zarn
