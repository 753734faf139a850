#include "app/AuthoredContent.h"

#include "catalogue/CatalogueLoader.h"
#include "catalogue/GameModeCatalogue.h"
#include "catalogue/RecordReader.h"
#include "services/content/ContentHost.h"
#include "services/content/JsonFieldReader.h"
#include "engine/World.h"
#include "shell/DebugNew.h"

#include <optional>

namespace zarn {

// The optionals tell "not tried" from "tried and failed": a catalogue that failed is a set
// optional holding a null pointer.
struct AuthoredContent::Loaded {
    std::optional<std::shared_ptr<WeaponCarrierData>> catalogue;
    std::optional<std::vector<GameModePtr>> modes;
    std::optional<engine::AnimationCurve> levels;
};

namespace {
// Totals stay whole numbers when the curve reads them back as floats.
constexpr int kMaxLevelTotal = 1 << 24;
} // namespace

AuthoredContent::Loaded& AuthoredContent::For(engine::World& world) { return world.Statics<Loaded>(); }

std::shared_ptr<WeaponCarrierData> AuthoredContent::Catalogue(engine::World& world) {
    Loaded& loaded = For(world);
    if (!loaded.catalogue) {
        auto result = CatalogueLoader::LoadDefault();
        if (!result) DebugNew::LogError("The catalogue did not load: " + result.error);
        // The nullptr arm becomes an empty shared_ptr, not an empty optional, so the slot counts
        // as filled. Callers must therefore test the returned pointer.
        loaded.catalogue = result ? *result.value : nullptr;
    }
    return *loaded.catalogue;
}

const std::vector<GameModePtr>& AuthoredContent::Modes(engine::World& world) {
    Loaded& loaded = For(world);
    if (!loaded.modes) {
        auto result = GameModeCatalogue::LoadDefault();
        if (!result) DebugNew::LogError("The game modes did not load: " + result.error);
        loaded.modes = result ? std::move(*result.value) : std::vector<GameModePtr>{};
    }
    // The reference points into the world's record. A filled slot is not assigned again, so it
    // holds as long as that record does.
    return *loaded.modes;
}

const engine::AnimationCurve& AuthoredContent::LevelCurve(engine::World& world) {
    Loaded& loaded = For(world);
    if (!loaded.levels) {
        auto result = LoadLevelCurve(services::content::ContentHost::DefaultFolder() / LEVELS_FILE);
        if (!result) DebugNew::LogError("The level curve did not load: " + result.error);
        loaded.levels = result ? std::move(*result.value) : engine::AnimationCurve{};
    }
    return *loaded.levels;
}

services::content::ParseResult<engine::AnimationCurve> AuthoredContent::LoadLevelCurve(const std::filesystem::path& file) {
    return RecordReader::ReadFile<engine::AnimationCurve>(file, [](const RecordReader& top) {
        top.AllowOnly({"_description", "levelCurve"});
        if (top.Count("levelCurve") == 0) top.Refuse("levelCurve", "expected at least one level");
        const std::vector<int> totals = top.IntArray("levelCurve", 1, kMaxLevelTotal);
        std::vector<engine::Keyframe> keys;
        for (std::size_t i = 0; i < totals.size(); ++i) {
            // Equal totals are refused as well: 100, 250, 250 fails at the third entry, with 250
            // named as the total to exceed.
            if (i > 0 && totals[i] <= totals[i - 1])
                throw RecordReader::Error(services::content::JsonFieldReader::ItemPath("levelCurve", i) +
                                          ": expected more than the level before, " + std::to_string(totals[i - 1]));
            // Totals 100 and 250 become keys (1, 100) and (2, 250). The tangents start at zero and
            // are filled in below, once both neighbours exist.
            keys.push_back({static_cast<float>(i + 1), static_cast<float>(totals[i]), 0, 0});
        }
        // Straight between keys, so the curve never dips between two levels.
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            // Keys are exactly one level apart, so the difference in value already is the slope.
            // With 100, 250, 450 the middle key gets 150 coming in and 200 going out.
            const float slope = keys[i + 1].value - keys[i].value;
            keys[i].outTangent = slope;
            keys[i + 1].inTangent = slope;
        }
        return engine::AnimationCurve(std::move(keys));
    });
}

} // namespace zarn
