#pragma once

#include "engine/MonoBehaviour.h"
#include "engine/Texture2D.h"

#include <string>

namespace engine {
class Image;
class RawImage;
} // namespace engine

namespace zarn {

// Shows a remote picture in a UI image, behind a pulsing placeholder while it
// loads. A sprite image loads by content name, a raw image by full address.
class SetMyImage : public engine::MonoBehaviour {
public:
    static constexpr float PLACEHOLDER_ALPHA = 0.55f;
    static constexpr float PULSE_SECONDS = 0.35f;
    static constexpr const char* SEQUENCE_ID_PREFIX = "ImageLoadSequence_";

    std::string iconPath;
    bool force = true;

    static void SetImageLoad(const std::string& name, engine::Image* image,
                             engine::FilterMode filterMode = engine::FilterMode::Bilinear, int customSize = -1,
                             bool animate = true);
    static void SetImageLoad(const std::string& fullURL, engine::RawImage* image,
                             engine::FilterMode filterMode = engine::FilterMode::Bilinear, int customSize = -1,
                             bool animate = true);
    // Puts the named picture into the image as it is (no placeholder, colour
    // untouched); a picture that cannot be loaded leaves the image without a sprite.
    static void SetSpriteLoad(const std::string& name, engine::Image* image,
                              engine::FilterMode filterMode = engine::FilterMode::Point);

    void Start() override;
};

} // namespace zarn
