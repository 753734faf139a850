#pragma once

#include "engine/Object.h"
#include "player/SpectatingDeadCamera.h"

#include <string>

namespace zarn {

class BattleRoyaleBackInCanvas;

// The battle-royale death view: the dead player spectates the survivors until
// the match ends; a death while players still gather respawns at once.
class BattleRoyaleDeadCamera : public SpectatingDeadCamera {
public:
    static constexpr const char* DAMAGE_KEY = "damage";
    static constexpr const char* KILLS_KEY = "kills";

    engine::Ref<BattleRoyaleBackInCanvas> backInCanvas;

protected:
    void InitScreen(engine::GameObject& screen, services::realtime::Player* killerPlayer, const std::string& killerName,
                    int classUsed) override;
    bool HasScreen() const override;
    void ShowSpectating(const std::string& nickName, services::realtime::NetworkView& view) override;
    engine::Text* DamageText() const override;
    const char* DamageKey() const override { return DAMAGE_KEY; }
    const char* KillsKey() const override { return KILLS_KEY; }
    bool BeforeTheFight() const override;
    engine::Transform* FallbackOrientation() const override;
    void FollowOnMinimap(const engine::Transform& watched) override;
};

} // namespace zarn
