#pragma once

#include "data/PlayerDataStore.h"
#include "engine/AnimationCurve.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/World.h"

#include <cmath>

namespace zarn {

/*
  The player level, worked out from the experience total "totalScore" and never
  stored. floor(levelCurve(n)) is the total at which level n is left; the curve
  holds its last key's value beyond it, and the first threshold that does not
  rise stops the climb one level back, so the last key's time is the top level.
  One per scene that asks for levels; the last one to start is the instance.
*/
class LevelManager : public engine::MonoBehaviour {
public:
    engine::AnimationCurve levelCurve;

    struct LevelStatics {
        engine::Ref<LevelManager> instance;
    };
    static LevelManager* instance() { return engine::World::CurrentStatics<LevelStatics>().instance.get(); }

    void Awake() override {
        if (!instance()) TakeInstance();
    }
    void Start() override { TakeInstance(); }

    // The level (1 or more), the experience from its start to the next
    // level's, and the experience gained within it.
    void GetLevelAndRemainingXP(int totalXP, int& level, int& deltaXpBetweenForCurrentLevelAndNextLevel,
                                int& xpSoFar) const {
        Climb(levelCurve, totalXP, level, deltaXpBetweenForCurrentLevelAndNextLevel, xpSoFar);
    }
    int GetLevelFromXP(int totalXP) const {
        int level = 1, span = 0, gained = 0;
        GetLevelAndRemainingXP(totalXP, level, span, gained);
        return level;
    }

    // The level of the stored "totalScore"; 1 in a scene without a level curve.
    static int GetLevel() {
        int remaining = 0;
        return GetLevelAndRemainingXP(StoredTotal(), remaining);
    }
    // The level of a total and the experience still missing to the next level
    // (0 at the top), through the scene's curve.
    static int GetLevelAndRemainingXP(int totalXP, int& remainingXP) {
        const engine::AnimationCurve none;
        LevelManager* manager = instance();
        int level = 1, span = 0, gained = 0;
        Climb(manager ? manager->levelCurve : none, totalXP, level, span, gained);
        remainingXP = span > gained ? span - gained : 0;
        return level;
    }

private:
    void TakeInstance() { engine::World::CurrentStatics<LevelStatics>().instance = this; }

    static int StoredTotal() { return PlayerDataStore::GetInt("totalScore", 0); }

    static int Threshold(const engine::AnimationCurve& curve, float level) {
        return static_cast<int>(std::floor(curve.Evaluate(level)));
    }

    static void Climb(const engine::AnimationCurve& curve, int totalXP, int& level, int& span, int& xpSoFar) {
        // Read far past the last key: the top threshold bounds the steps.
        int budget = Threshold(curve, 2147483648.0f) - 1;
        level = 1;
        int previous = 0;
        int next = Threshold(curve, 1);
        while (next <= totalXP && budget > 0) {
            if (next == previous) {
                --level;
                budget = 0;
            } else {
                ++level;
                --budget;
            }
            previous = next;
            next = Threshold(curve, static_cast<float>(level));
        }
        span = next - previous;
        xpSoFar = totalXP - previous;
    }
};

} // namespace zarn
