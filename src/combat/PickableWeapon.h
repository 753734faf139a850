#pragma once

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "modes/BRCaseItemData.h"
#include "services/realtime/RealtimeCallbacks.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace zarn {

class Shooter;

/*
  A weapon lying on the ground as a hologram. Looking at it and pressing E
  raises the pick event to every client, the picker included; every client
  resolves the picks in the order the service delivers them, so all agree on
  who got the pickup: into the first empty slot, or in exchange for the weapon
  in hand, which then lies here with its magazine.
  Rule: a resolution reads only the event (its sender, its service time and its
  values) and state every client shares, never this client's own clock, so one
  pick is accepted or refused the same way everywhere.
*/
class PickableWeapon : public engine::MonoBehaviour, public services::realtime::RealtimeCallbacks {
public:
    static constexpr std::uint8_t pickEventCode = 7;
    static constexpr const char* TEMPLATE_NAME = "PickableWeapon";
    // No second pick is accepted this soon after the last one, by service time.
    static constexpr double kPickWindow = 0.6;
    static constexpr int kNoReplace = -1;

    int id = -1; // the chest's id; events name the pickup by it

    struct Statics {
        engine::Ref<PickableWeapon> current; // the pickup the local player looks at
        bool isPickPending = false;          // this client's own pick has not come back yet
        // Service time of the last pick this client accepted.
        double lastPickTime = std::numeric_limits<float>::lowest();
        int enabledPickups = 0;
    };
    static engine::Ref<PickableWeapon>& current() { return engine::World::CurrentStatics<Statics>().current; }
    static bool& isPickPending() { return engine::World::CurrentStatics<Statics>().isPickPending; }
    static double& lastPickTime() { return engine::World::CurrentStatics<Statics>().lastPickTime; }

    engine::Ref<engine::GameObject> myCanvas;
    engine::Ref<engine::Image> toColor;
    std::vector<engine::Ref<engine::Image>> toColorUI;
    engine::Ref<engine::Text> weaponNameTxt;
    engine::Ref<engine::Text> weaponAmmoTxt;
    engine::Ref<engine::Text> weaponMiniTitleTxt;
    engine::Ref<engine::Transform> weaponParent;
    std::shared_ptr<const engine::Material> hologramMaterial = std::make_shared<engine::Material>();
    bool picked = false;
    BRCaseItemData myData;

    // Shows the weapon and magazine of `data`.
    void Init(const BRCaseItemData& data);
    void OnLookedAt(bool beingLookedAt) {
        if (myCanvas) myCanvas->SetActive(beingLookedAt);
    }
    void TryPickCurrent();
    void OnEvent(const services::realtime::EventData& event) override;

    // The copy of hologramMaterial the model shows; none before Init.
    const std::shared_ptr<engine::Material>& HologramCopy() const { return hologram; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Why the event cannot be a real pick; empty when it can.
    std::string Refusal(const services::realtime::EventData& event, int viewId, int replaceWith, int ammo) const;
    void TryPick(int viewId, int replaceWith, int ammo, double atTime);
    void ApplyHologram(engine::GameObject& object) const;

    std::shared_ptr<engine::Material> hologram;
};

} // namespace zarn
