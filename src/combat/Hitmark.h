#pragma once

#include "engine/Color.h"
#include "engine/Image.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"

#include <string>
#include <vector>

namespace zarn {

// The HUD marker near the crosshair that confirms a hit; red and larger for a
// kill. Whether it also shows the damage is authored (`showText`).
class Hitmark : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> damageTxt;
    std::vector<engine::Ref<engine::Image>> images;
    bool showText = false;

    std::string text() const { return damageTxt ? damageTxt->text : std::string(); }
    void SetText(const std::string& value);
    engine::Color color() const { return tint; }
    void SetColor(engine::Color value);
    float textScale() const;
    void SetTextScale(float value);

private:
    engine::Color tint = engine::Color::white();
};

} // namespace zarn
