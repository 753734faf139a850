#pragma once

#include "catalogue/Item.h"
#include "catalogue/ItemData.h"
#include "engine/Object.h"
#include "shell/Popup.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace zarn {

class SelectItemButton;

// A popup list of items to pick one from; rows without an entry hide.
class ItemSelectPanel : public Popup {
public:
    using Popup::Close;
    using Popup::Show;

    std::vector<engine::Ref<SelectItemButton>> selectItemButtons;

    // `onSelected` gets the chosen entry's itemId.
    void Load(const std::vector<ItemData>& itemDatas, std::function<void(int)> onSelected);

    static std::string RarityName(ItemRarity rarity);

    // The picker with `rows` rows under `parent`, hidden.
    static ItemSelectPanel& Build(engine::GameObject& parent, int rows);
};

} // namespace zarn
