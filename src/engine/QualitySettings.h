#pragma once

#include "engine/World.h"

namespace engine {

// The renderer's quality level and graphics tier of the current client. Nothing
// draws, so they are only kept for whoever reads them back.
class QualitySettings {
public:
    static int GetQualityLevel() { return Current().level; }
    static void SetQualityLevel(int value) { Current().level = value; }
    static int activeTier() { return Current().tier; }
    static void SetActiveTier(int value) { Current().tier = value; }

private:
    static QualitySettings& Current() { return World::CurrentStatics<QualitySettings>(); }

    int level = 0;
    int tier = 0;
};

} // namespace engine
