#pragma once

namespace engine {
class GameObject;
class TemplateRegistry;
} // namespace engine

namespace zarn {

// The "ShopPanel" template with its seven tabs, and the tile templates its
// lists are made from.
void RegisterShopTemplates(engine::TemplateRegistry& registry);
// One tile's objects under `root`.
void BuildShopItemSlot(engine::GameObject& root);

} // namespace zarn
