/*
 * Pointer events become short tweens on the button's scale, its images and its labels, all kept in
 * one list so that the next event can kill what still runs before adding its own. Enabling starts
 * a coroutine that, a frame later, finds the images, records their resting colours and puts
 * everything at rest. Exit and release tween back to those recorded colours, so they rely on that
 * set-up having run. Sounds play whether or not the animation is skipped.
 */
#include "shell/AnimatedButton.h"

#include "engine/GameObject.h"
#include "engine/Text.h"
#include "services/tween/Tweens.h"
#include "shell/AudioManager.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <cctype>

namespace zarn {

using services::tween::Ease;
using services::tween::Tweens;

namespace {

constexpr float kDuration = 0.05f;
// What a tween eases with unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Targets the graphic, so a button destroyed mid-tween is never touched.
template <class Graphic>
services::tween::Tween ColorTween(Graphic& graphic, engine::Color end, Ease ease) {
    // The lambdas outlive this call, so they copy this Ref instead of capturing the parameter.
    engine::Ref<Graphic> g(graphic);
    return Tweens::To([g] { return g->color; }, [g](engine::Color c) { g->color = c; }, end, kDuration)
        .SetEase(ease)
        .SetTarget(graphic);
}

} // namespace

void AnimatedButton::OnEnable() { StartCoroutine(IenuSetUp()); }

engine::Routine AnimatedButton::IenuSetUp() {
    // A frame later, so the colours read are the ones the panel ended up with.
    co_await engine::NextFrame{};
    if (ignoreAnimations) co_return;
    // A tween left from before the button was disabled would otherwise overwrite the resting state
    // set below.
    StopAnimations();
    if (!img) img = GetComponent<engine::Image>();
    engine::Transform& t = transform();
    if (!img2 && t.childCount() > 1 && t.GetChild(0)->gameObject().name().find("fx") != std::string::npos)
        img2 = t.GetChild(0)->GetComponent<engine::Image>();
    // White stands for "not recorded yet". A colour set beforehand or kept from an earlier enable
    // is therefore not replaced by one read from the image.
    if (originalColor == engine::Color::white() && img) originalColor = img->color;
    if (originalColor2 == engine::Color::white() && img2) originalColor2 = img2->color;
    if (img) img->color = originalColor;
    if (img2) img2->color = originalColor2;
    t.SetLocalScale(engine::Vector3::one());
    for (engine::Text* text : gameObject().GetComponentsInChildren<engine::Text>()) {
        text->color = engine::Color::white();
        text->transform().SetLocalScale(engine::Vector3::one());
    }
}

void AnimatedButton::OnPointerEnter(const engine::PointerEventData&) {
    pointerInside = true;
    if (!SkipsPressAnimations()) {
        StopAnimations();
        ScaleTo(1.02f, Ease::InExpo);
    }
    Play("button-pointer-enter");
}

// Tests only ignoreAnimations, so inputs and sliders do run this settling animation.
void AnimatedButton::OnPointerExit(const engine::PointerEventData&) {
    pointerInside = false;
    if (!ignoreAnimations) {
        StopAnimations();
        ImagesTo(originalColor, originalColor2, Ease::InQuad);
        TextsTo(engine::Color::white(), 1, Ease::InQuad);
        ScaleTo(1, kDefaultEase);
    }
    Play("button-pointer-exit");
}

void AnimatedButton::OnPointerDown(const engine::PointerEventData&) {
    if (!SkipsPressAnimations()) {
        StopAnimations();
        ImagesTo(engine::Color::white(), engine::Color::white(), Ease::InExpo);
        // Scales multiply down the hierarchy: a label directly under the button ends at 0.94 * 1.1
        // = 1.034 of its resting size while the button itself shrinks.
        ScaleTo(0.94f, kDefaultEase);
        TextsTo(engine::Color::black(), 1.1f, Ease::InExpo);
    }
    Play("button-pointer-down");
}

// On a release outside, the exit handler kills the tweens just added here and starts its own, and
// the exit sound is requested before the up sound.
void AnimatedButton::OnPointerUp(const engine::PointerEventData& eventData) {
    if (!SkipsPressAnimations()) {
        StopAnimations();
        ImagesTo(originalColor, originalColor2, Ease::InExpo);
        ScaleTo(1.02f, kDefaultEase);
        TextsTo(engine::Color::white(), 1, Ease::InExpo);
    }
    // Released outside: settle back as if the pointer had just left.
    if (!pointerInside) OnPointerExit(eventData);
    Play("button-pointer-up");
}

// Matches anywhere in the lower-cased object name, so "EmailInput" counts as an input; renaming an
// object can change its feedback.
bool AnimatedButton::SkipsPressAnimations() const {
    if (ignoreAnimations) return true;
    std::string lower = gameObject().name();
    lower = TextHelpers::ToLower(lower);
    return lower.find("input") != std::string::npos || lower.find("slider") != std::string::npos;
}

void AnimatedButton::StopAnimations() {
    // The new animation takes over from wherever the last one had got to.
    for (auto& tween : animations) tween.Kill();
    animations.clear();
}

void AnimatedButton::ScaleTo(float scale, Ease ease) {
    animations.push_back(Tweens::Scale(transform(), scale, kDuration).SetEase(ease));
}

void AnimatedButton::ImagesTo(engine::Color first, engine::Color second, Ease ease) {
    if (img) animations.push_back(ColorTween(*img, first, ease));
    if (img2) animations.push_back(ColorTween(*img2, second, ease));
}

// Labels are looked up on each call, and each one adds two tweens, colour and scale, to the shared
// list.
void AnimatedButton::TextsTo(engine::Color color, float scale, Ease ease) {
    for (engine::Text* text : gameObject().GetComponentsInChildren<engine::Text>()) {
        animations.push_back(ColorTween(*text, color, ease));
        animations.push_back(Tweens::Scale(text->transform(), scale, kDuration).SetEase(ease));
    }
}

void AnimatedButton::Play(const std::string& sound) {
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(sound);
}

} // namespace zarn
