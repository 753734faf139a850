/*
 * Declares a picker row whose look and button handlers are both set by a single Init call.
 */
#pragma once

#include "catalogue/Item.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

namespace zarn {

class ItemSelectPanel;

// One row of the item picker: the item's picture, name and rarity in its colours.
class SelectItemButton : public engine::MonoBehaviour {
public:
    // Share of the way from the rarity colour to white for the bright background: a channel of 0.5
    // becomes 0.5 + 0.5 * 0.23 = 0.615.
    static constexpr float BRIGHT_FACTOR = 0.23f;

    engine::Ref<engine::Text> itemNameTxt;
    engine::Ref<engine::Text> itemRarityTxt;
    engine::Ref<engine::Image> itemImage;
    engine::Ref<engine::Image> selectButtonBackgroundRegular;
    engine::Ref<engine::Image> selectButtonBackgroundBright;
    engine::Ref<engine::Image> itemBackgroundImage;
    std::vector<engine::Ref<engine::Button>> buttons;

    // The index goes back to onSelected unchanged; 0 (when exists is true) and -1 also select the
    // plain grey look.
    void Init(bool exists, ItemSelectPanel* from, const std::string& itemName, ItemRarity itemRarity,
              const std::string& itemPath, int index, std::function<void(int)> onSelected);
    void OnButtonPressed(int index, ItemSelectPanel* from, const std::function<void(int)>& onSelected);
};

} // namespace zarn
