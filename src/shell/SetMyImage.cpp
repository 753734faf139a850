/*
 * Puts downloaded pictures into UI images. Both SetImageLoad forms first run StartPlaceholder,
 * then ask TextureLoader for the texture; its callback kills the pulse by id, resets the colour to
 * white and sets the picture. SetSpriteLoad goes through the same loader but leaves the colour and
 * the pulse alone. The callbacks hold engine::Ref handles, because an image can be destroyed
 * before its download answers.
 */
#include "shell/SetMyImage.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RawImage.h"
#include "services/tween/Sequence.h"
#include "services/tween/Tweens.h"
#include "shell/TextHelpers.h"
#include "shell/Texture2DExtensions.h"
#include "shell/TextureLoader.h"

namespace zarn {

namespace {

using services::tween::Ease;
using services::tween::Tweens;

// Stops the earlier pulse, hides the picture and, with `animate`, pulses it as
// a placeholder. Returns the id of the pulse.
template <class Shown> std::string StartPlaceholder(Shown& image, bool animate) {
    // The id carries the image's instance id, so killing it ends this image's pulse and leaves the
    // others running. With `animate`, alpha climbs from 0 to 0.55 in 0.35 s and falls back in
    // another 0.35 s, looping every 0.7 s until something kills the id.
    image.color.a = 0;
    std::string id = SetMyImage::SEQUENCE_ID_PREFIX + std::to_string(image.GetInstanceID());
    Tweens::Kill(id);
    if (!animate) return id;
    engine::Ref<Shown> target(image);
    auto getAlpha = [target] { return target ? target->color.a : 0.0f; };
    auto setAlpha = [target](float a) {
        if (target) target->color.a = a;
    };
    Tweens::NewSequence()
        .Append(Tweens::To(getAlpha, setAlpha, SetMyImage::PLACEHOLDER_ALPHA, SetMyImage::PULSE_SECONDS)
                    .SetEase(Ease::InQuad))
        .Append(Tweens::To(getAlpha, setAlpha, 0.0f, SetMyImage::PULSE_SECONDS).SetEase(Ease::OutQuad))
        .SetLoops(services::tween::Tween::kInfiniteLoops)
        .SetId(id)
        .SetTarget(image);
    return id;
}

} // namespace

void SetMyImage::SetImageLoad(const std::string& name, engine::Image* image, engine::FilterMode filterMode,
                              int customSize, bool animate) {
    if (!image) return;
    std::string id = StartPlaceholder(*image, animate);
    // A blank name ends here with the placeholder still in place: pulsing with `animate`,
    // invisible without it.
    if (TextHelpers::IsBlank(name)) return;
    image->color.a = 0;
    image->sprite = nullptr;
    engine::Ref<engine::Image> target(image);
    TextureLoader::GetTexture2DOf(
        true, name,
        [target, id](std::shared_ptr<engine::Texture2D> texture) {
            if (!target) return;
            // Runs for a failed load too. The pulse must end before the colour is set, or its next
            // step would write alpha again. With no texture ToSprite gives nullptr, so the image
            // ends up opaque white without a sprite.
            Tweens::Kill(id);
            target->color = engine::Color::white();
            target->sprite = Texture2DExtensions::ToSprite(std::move(texture));
        },
        filterMode, customSize, -1);
}

void SetMyImage::SetSpriteLoad(const std::string& name, engine::Image* image, engine::FilterMode filterMode) {
    if (!image) return;
    engine::Ref<engine::Image> target(image);
    TextureLoader::GetTexture2DOf(
        true, name,
        [target](std::shared_ptr<engine::Texture2D> texture) {
            if (target) target->sprite = texture ? Texture2DExtensions::ToSprite(std::move(texture)) : nullptr;
        },
        filterMode);
}

// The address is fetched exactly as given: `customSize` is passed on, but GetTexture2DOfURL does
// not use it.
void SetMyImage::SetImageLoad(const std::string& fullURL, engine::RawImage* image, engine::FilterMode filterMode,
                              int customSize, bool animate) {
    if (!image) return;
    std::string id = StartPlaceholder(*image, animate);
    if (TextHelpers::IsBlank(fullURL)) return;
    image->color.a = 0;
    image->texture = nullptr;
    engine::Ref<engine::RawImage> target(image);
    TextureLoader::GetTexture2DOfURL(
        true, fullURL,
        [target, id](std::shared_ptr<engine::Texture2D> texture) {
            if (!target) return;
            Tweens::Kill(id);
            target->color = engine::Color::white();
            target->texture = std::move(texture);
        },
        filterMode, customSize, -1);
}

void SetMyImage::Start() {
    if (TextHelpers::IsBlank(iconPath)) return;
    if (auto* image = GetComponent<engine::Image>()) SetImageLoad(iconPath, image, engine::FilterMode::Bilinear, -1, true);
}

} // namespace zarn
