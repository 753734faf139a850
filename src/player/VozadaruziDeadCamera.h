#pragma once

#include "engine/Object.h"
#include "player/SpectatingDeadCamera.h"

#include <string>

namespace zarn {

class VozadaruziBackInCanvas;

// The bomb-defuse death view: the dead player spectates until the round machine
// ends it; a death while waiting or buying respawns at once. Escape pauses, the
// right mouse button also goes back, and with nobody teamed the planted bomb
// (or where it was last seen) is watched.
class VozadaruziDeadCamera : public SpectatingDeadCamera {
public:
    static constexpr const char* DAMAGE_KEY = "zarnstrikedamage";
    static constexpr const char* KILLS_KEY = "zarnstrikekills";
    static constexpr float BOMB_VIEW_HEIGHT = 8;

    engine::Ref<VozadaruziBackInCanvas> backInCanvas;

protected:
    void InitScreen(engine::GameObject& screen, services::realtime::Player* killerPlayer, const std::string& killerName,
                    int classUsed) override;
    bool HasScreen() const override;
    void ShowSpectating(const std::string& nickName, services::realtime::NetworkView& view) override;
    engine::Text* DamageText() const override;
    const char* DamageKey() const override { return DAMAGE_KEY; }
    const char* KillsKey() const override { return KILLS_KEY; }
    bool BeforeTheFight() const override;
    bool ShowRoundEnded() override;
    bool IsBombMode() const override { return true; }
    bool WatchTheBomb() override;
    engine::Transform* FallbackOrientation() const override;
    void FollowOnMinimap(const engine::Transform& watched) override;
    void Warn(const std::string& message) override;
};

} // namespace zarn
