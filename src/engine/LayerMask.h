#pragma once

#include <string>
#include <string_view>

namespace engine {

// A set of layers as bits (1 << layer), and the names of a client's 32 layers.
// Every client starts with the engine's built-in names (0 "Default",
// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"); the rest are set
// by the game's content.
struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int kNoLayer = -1;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    // kNoLayer when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // The mask of the named layers; unknown names add nothing.
    template <class... Names>
    static int GetMask(const Names&... names) {
        return (0 | ... | LayerBit(names));
    }

private:
    struct Names;
    static int LayerBit(std::string_view name);
};

} // namespace engine
