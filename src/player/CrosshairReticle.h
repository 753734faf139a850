#pragma once

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Texture2D.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class RawImage;
class RectTransform;
} // namespace engine

namespace zarn {

/*
  The HUD crosshair of the local player: the built-in one in its styles, or a
  picture from a web address the player set. The movement model widens it by
  writing `size` each frame.
  Rule: a link is fetched only over http or https; any link that cannot be
  used leaves the built-in crosshair shown, so the player is never left
  without one.
*/
class CrosshairReticle : public engine::MonoBehaviour {
public:
    enum class CrosshairStyle { Regular = 0, Shotgun = 1, Circular = 2, Hidden = 3, Rocket = 4 };
    static constexpr int kLines = 4;
    static constexpr int kCenterDot = 4;

    engine::Ref<engine::RectTransform> reticle;
    engine::Ref<engine::GameObject> regularCrosshair;
    engine::Ref<engine::RawImage> rawImage;
    std::vector<engine::Ref<engine::GameObject>> regularImages;
    std::vector<engine::Ref<engine::GameObject>> shotgunImages;
    engine::Ref<engine::GameObject> circularImage;
    engine::Ref<engine::GameObject> rocketImage;
    std::array<engine::Ref<engine::Image>, kLines + 1> sprites; // the four lines, then the centre dot
    float size = 45;
    int width = 2;
    int height = 10;
    bool centerPoint = true;
    int centerPointWidth = 4;
    engine::Color color = engine::Color::white();

    int style = static_cast<int>(CrosshairStyle::Regular);
    std::string crosshairLink; // the link last asked for

    // Hidden, and any number outside the styles, shows no part.
    void SetCrosshairStyle(int newStyle);
    void OnCrosshairLink(const std::string& link);

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void OnPicture(const std::string& link, std::shared_ptr<engine::Texture2D> picture);
    bool IsLocalCopy() const;
    void ShowBuiltIn(bool builtIn);
    // What a blank link shows.
    void ShowNoPicture();

    engine::RoutineHandle pictureRoutine;
    std::string shownPictureLink; // the link whose picture the slot holds
};

} // namespace zarn
