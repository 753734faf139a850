#pragma once

#include "combat/Weapon.h"
#include "engine/Text.h"

namespace zarn {

/*
  The bomb-defuse mode's bomb. A press plants it: the player must stand on the
  ground inside a "PlantArea" during the round's action phase, and is held still
  for the 2.41 s of the keypad. Switching away (StopPlant) cancels the plant.
*/
class Bomb : public Weapon {
public:
    static constexpr const char* kPlantAreaLayer = "PlantArea";
    static constexpr const char* kNotInSiteMessage = "You can only plant the bomb in the bomb site";
    static constexpr const char* kNotNowMessage = "You can't plant the bomb right now.";

    bool isPlanting = false;
    engine::Ref<engine::Text> c4text;
    engine::RoutineHandle plantCoroutine;  // the keypad
    engine::RoutineHandle plantCoroutine2; // the plant sounds

    void Shoot(const std::vector<engine::Vector3>& targetPoses, const std::vector<engine::Vector3>& normalDirs,
               engine::Vector3 camForward, bool is2DSound, bool isMine) override;
    void StopPlant();
    bool IsBeingPlanted() const override { return isPlanting; }

    void OnEnable() override { StopPlant(); }
    void OnDisable() override { StopPlant(); }

private:
    engine::Routine IenuPlant();
};

} // namespace zarn
