#pragma once

#include "engine/Texture2D.h"
#include "shell/Popup.h"

#include <functional>
#include <memory>

namespace zarn {

class WeaponClass;

// The class picker as the overlay knows it: fetched by template name onto the
// overlay canvas and kept, then opened with the preview's render texture (null
// keeps the last one) and the chosen-class callback. The panel itself lives
// above the base.
class ClassPicker : public Popup {
public:
    static constexpr const char* kTemplateName = "ClassSelectPanel";

    virtual void Open(std::shared_ptr<engine::Texture2D> withRT,
                      std::function<void(int classIndex, const WeaponClass& chosen)> onClassChosen) = 0;
};

} // namespace zarn
