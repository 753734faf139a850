/*
 * Translates between layer names, indices and mask bits through one name table held in the current
 * world's statics.
 */
#include "engine/LayerMask.h"

#include "engine/World.h"

#include <array>

namespace engine {

struct LayerMask::Names {
    std::array<std::string, kLayerCount> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};

int LayerMask::NameToLayer(std::string_view name) {
    // Layers 6 to 31 start with empty names, so without this check an empty name would match an
    // unnamed layer.
    if (name.empty()) return kNoLayer;
    const auto& table = World::CurrentStatics<Names>().names;
    for (int i = 0; i < kLayerCount; ++i)
        if (table[i] == name) return i;
    return kNoLayer;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return World::CurrentStatics<Names>().names[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    World::CurrentStatics<Names>().names[layer] = std::move(name);
}

int LayerMask::LayerBit(std::string_view name) {
    int layer = NameToLayer(name);
    // The shift is unsigned so that layer 31 can use the top bit; "UI" is layer 5 and gives 32.
    return layer == kNoLayer ? 0 : static_cast<int>(1u << layer);
}

} // namespace engine
