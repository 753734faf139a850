/*
 * Places, sizes and animates one floating damage number. Init fills the glyphs and starts three
 * motions: a quick growth, a slow rise and, after a delay, the fly-out in AnimateOut.
 * FastTransitionEnd drops them and starts the fly-out at once. All tweens carry this object as
 * their target, which is how Tweens::Kill finds them.
 */
#include "combat/WorldHitmark.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "services/tween/Tweens.h"
#include "shell/DebugNew.h"

#include <algorithm>

namespace zarn {

namespace {

using services::tween::Ease;
using services::tween::Tweens;

constexpr float kReadableDistance = 9;
constexpr float kNearScale = 0.35f;
constexpr float kDeadExtraScale = 1.2f;
constexpr float kJitter = 0.4f;
constexpr std::array<engine::Vector3, WorldHitmark::kGlyphs> kOutMoves{
    engine::Vector3{0.2f, 0.2f, 0}, engine::Vector3{-0.2f, 0.2f, 0}, engine::Vector3{0, 0.2f, 0}};

engine::RectTransform* RectOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::RectTransform>() : nullptr;
}

// Holder x of each shown glyph, centred on the number.
float HolderX(size_t glyph, size_t shown) {
    // With two glyphs shown the third holder also gets 0.19, but Init has switched it off.
    if (shown == 3) return -0.42f + 0.42f * static_cast<float>(glyph);
    if (shown == 2) return glyph == 0 ? -0.19f : 0.19f;
    return 0;
}

} // namespace

// Scales in proportion to distance: 18 against an original 9 with scale 2 gives 4. The guard
// avoids a division by zero and falls back to 1.
float WorldHitmark::GetScaleMultiplier(float distance, float originalDistance, float originalScale) {
    if (originalDistance <= 0) {
        DebugNew::LogError("Original distance must be greater than 0.");
        return 1;
    }
    return distance / originalDistance * originalScale;
}

void WorldHitmark::Init(const engine::Camera* cam, const std::string& damageText, bool isHeadshot, bool targetIsDead,
                        const engine::Transform& who, const engine::Transform& myPlayer) {
    // Killing the tweens leaves their half-way values in place, so everything they change is set
    // afresh below.
    Tweens::Kill(*this);
    const float r = engine::Vector3::Distance(who.position(), myPlayer.position()) / kReadableDistance;
    // At distance 9 the scale is 1, at 0 it is 0.35, and at 18 it is 2 - 0.35 = 1.65. A dead
    // target adds 1.2 at any distance.
    const float a = r + (1 - r) * kNearScale + (targetIsDead ? kDeadExtraScale : 0);
    // The scatter grows with the number's size, 0.4 either way at distance 9, so repeated hits
    // spread alike near and far.
    const float j = kJitter * a;
    engine::Random& random = engine::Random::Current();
    const float u1 = random.Range(-j, j);
    const float u2 = random.Range(-j, j);
    transform().SetPosition(who.position() + myPlayer.right() * u1 + myPlayer.up() * u2);
    transform().SetRotation(engine::Quaternion::LookRotation(myPlayer.forward()));

    engine::GameObject* holder = damageTxt.get();
    engine::RectTransform* holderRect = RectOf(holder);
    if (holderRect) holderRect->anchoredPosition = {0, 0};
    // A wall between the camera and the number: show it on the other side.
    engine::Transform* side = holder ? holder->transform().parent() : nullptr;
    // The parent is mirrored rather than the holder, whose offset was just set to zero and has no
    // sign to flip.
    if (cam && side && engine::Physics::Linecast(cam->transform().position(), side->position(), obstacleLayerMask))
        if (engine::RectTransform* sideRect = RectOf(&side->gameObject()))
            sideRect->anchoredPosition.x = -sideRect->anchoredPosition.x;

    // Longer text is cut, not shrunk: "1234" shows as "123".
    const size_t shown = std::min(damageText.size(), static_cast<size_t>(kGlyphs));
    const engine::Color color = isHeadshot ? HeadshotColor() : BodyColor();
    // Runs over all three glyphs, not just the shown ones, so that digits from an earlier use are
    // hidden and emptied.
    for (size_t i = 0; i < static_cast<size_t>(kGlyphs); ++i) {
        engine::GameObject* glyphHolder = damageTxtParents[i].get();
        if (glyphHolder) {
            glyphHolder->SetActive(i < shown);
            if (engine::RectTransform* rect = RectOf(glyphHolder)) rect->anchoredPosition = {HolderX(i, shown), 0};
        }
        engine::Text* glyph = damageTxts[i].get();
        if (!glyph) continue;
        glyph->text = i < shown ? std::string(1, damageText[i]) : std::string();
        glyph->color = color;
        // AnimateOut leaves glyphs moved away from their holders, so they are brought back here.
        glyph->transform().SetLocalPosition({0, 0, 0});
        if (engine::RectTransform* rect = glyph->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {0, 0};
    }

    if (holder) {
        holder->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        Tweens::Scale(holder->transform(), a, 0.06f).SetEase(Ease::OutBounce).SetTarget(*this);
    }
    if (holderRect) {
        // The tween may outlive the holder, so its functions keep a Ref and look the rect up at
        // each step instead of storing a raw pointer.
        engine::Ref<engine::GameObject> held = damageTxt;
        auto rect = [held] { return RectOf(held.get()); };
        // Rises to 3.5 * j, which is 1.4 at distance 9 for a living target. The 2.1 seconds equal
        // duration plus animOutDuration, so the rise ends together with the fade.
        Tweens::To([rect] { return rect() ? rect()->anchoredPosition.y : 0.0f; },
                   [rect](float y) {
                       if (rect()) rect()->anchoredPosition.y = y;
                   },
                   3.5f * j, 2.1f)
            .SetEase(Ease::Linear)
            .SetTarget(*this);
    }
    AnimateOut(duration);
}

void WorldHitmark::FastTransitionEnd() {
    // Without this the fly-out already waiting from Init would run as well, and the rise would go
    // on.
    Tweens::Kill(*this);
    AnimateOut(0);
}

void WorldHitmark::AnimateOut(float delay) {
    for (size_t i = 0; i < static_cast<size_t>(kGlyphs); ++i) {
        engine::Text* glyph = damageTxts[i].get();
        if (!glyph) continue;
        Tweens::LocalMove(glyph->transform(), kOutMoves[i], animOutDuration)
            .SetEase(Ease::OutBack)
            .SetDelay(delay)
            .SetTarget(*this);
        engine::Ref<engine::Text> text = glyph;
        // The end colour is black with zero alpha, so a glyph darkens while it fades.
        Tweens::To([text] { return text ? text->color : engine::Color(); },
                   [text](engine::Color c) {
                       if (text) text->color = c;
                   },
                   engine::Color(0, 0, 0, 0), animOutDuration)
            .SetEase(Ease::OutBack)
            .SetDelay(delay)
            .SetTarget(*this);
    }
}

} // namespace zarn
