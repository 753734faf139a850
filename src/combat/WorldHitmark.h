#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Text.h"

#include <array>
#include <string>

namespace engine {
class Camera;
class GameObject;
class Transform;
} // namespace engine

namespace zarn {

/*
  A damage number that pops up in the world where a hit landed, up to three
  glyphs, yellow for a headshot. It faces the shooter, grows with distance so
  it stays readable, and steps aside when a wall would hide it.
  Rule: a marker taken again from the pool drops its earlier animation first.
*/
class WorldHitmark : public engine::MonoBehaviour {
public:
    static constexpr float duration = 1.9f;
    static constexpr float animOutDuration = 0.2f;
    static constexpr int kGlyphs = 3;

    int obstacleLayerMask = 0;
    engine::Ref<engine::GameObject> damageTxt; // holder of the number
    std::array<engine::Ref<engine::Text>, kGlyphs> damageTxts;
    std::array<engine::Ref<engine::GameObject>, kGlyphs> damageTxtParents;

    void Init(const engine::Camera* cam, const std::string& damageText, bool isHeadshot, bool targetIsDead,
              const engine::Transform& who, const engine::Transform& myPlayer);
    // Ends the number at once: the glyphs fly out and fade now.
    void FastTransitionEnd();
    static float GetScaleMultiplier(float distance, float originalDistance, float originalScale);

    static engine::Color HeadshotColor() { return engine::Color(245 / 255.0f, 245 / 255.0f, 0); }
    static engine::Color BodyColor() { return engine::Color(200 / 255.0f, 0, 0); }

private:
    void AnimateOut(float delay);
};

} // namespace zarn
