/*
 * Draws the local player's crosshair, either from built-in parts or from a picture the player
 * linked. Enabling the component reads the saved scale and link, and OnCrosshairLink then reuses
 * the held picture, falls back to the built-in crosshair or starts a fetch that ends in OnPicture.
 * The link of the last successful fetch is remembered so that re-enabling does not download it
 * again. Update separately writes the size, colour and centre dot settings to the sprites every
 * frame.
 */
#include "player/CrosshairReticle.h"

#include "engine/Image.h"
#include "engine/PlayerPrefs.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/Texture2D.h"
#include "player/PictureLink.h"
#include "services/realtime/NetworkView.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/TextHelpers.h"

#include <memory>

namespace zarn {

namespace {

engine::PlayerPrefs& Prefs() { return engine::PlayerPrefs::Current(); }

void ErrorNotification(const std::string& message) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(message, true);
}

void Show(engine::GameObject* part, bool on) {
    if (part) part->SetActive(on);
}

} // namespace

// Exactly the parts of the matching style are switched on; a number that matches none of the four
// hides them all.
void CrosshairReticle::SetCrosshairStyle(int newStyle) {
    style = newStyle;
    for (const auto& part : regularImages) Show(part.get(), newStyle == static_cast<int>(CrosshairStyle::Regular));
    for (const auto& part : shotgunImages) Show(part.get(), newStyle == static_cast<int>(CrosshairStyle::Shotgun));
    Show(circularImage.get(), newStyle == static_cast<int>(CrosshairStyle::Circular));
    Show(rocketImage.get(), newStyle == static_cast<int>(CrosshairStyle::Rocket));
}

void CrosshairReticle::Start() { reticle = GetComponent<engine::RectTransform>(); }

bool CrosshairReticle::IsLocalCopy() const {
    auto* view = GetComponentInParent<services::realtime::NetworkView>();
    // Without a network view above it the crosshair counts as local, so it also works outside a
    // networked player.
    return !view || view->IsMine();
}

void CrosshairReticle::OnEnable() {
    // The other players' copies lose their HUD at set-up; they fetch nothing and report nothing.
    if (!IsLocalCopy()) return;
    float scale = Prefs().GetFloat("crosshairScale", 1);
    transform().SetLocalScale({scale, scale, scale});
    OnCrosshairLink(Prefs().GetString("crosshairLink", ""));
    centerPoint = true;
}

void CrosshairReticle::ShowBuiltIn(bool builtIn) {
    Show(regularCrosshair.get(), builtIn);
    if (rawImage) rawImage->gameObject().SetActive(!builtIn);
}

void CrosshairReticle::OnCrosshairLink(const std::string& link) {
    // Ends the fetch of an earlier link first, so its picture cannot arrive after the newer choice
    // and replace it.
    StopCoroutine(pictureRoutine);
    if (TextHelpers::IsBlank(link)) {
        ShowNoPicture();
        return;
    }
    crosshairLink = link;
    // Shown again after aiming or a pause: the picture it holds stays.
    if (link == shownPictureLink && rawImage && rawImage->texture) {
        ShowBuiltIn(false);
        return;
    }
    std::string scheme = PictureLink::Scheme(link);
    if (scheme.empty()) {
        ErrorNotification("URL NOT FORMED!");
        ShowBuiltIn(true);
        return;
    }
    // Links with other schemes are never fetched; they only leave a log line and the built-in
    // crosshair.
    if (!PictureLink::IsFetched(scheme)) {
        DebugNew::LogWarning("CrosshairReticle: refused a crosshair picture from a " + scheme + " link");
        ShowBuiltIn(true);
        return;
    }
    ShowBuiltIn(false);
    // Keeps the image invisible while the fetch runs, so neither an empty square nor the previous
    // picture shows. OnPicture turns it white again.
    if (rawImage) rawImage->color = engine::Color::clear();
    // While inactive nothing is fetched; the next OnEnable reads the saved link and tries again.
    if (gameObject().activeInHierarchy())
        pictureRoutine = StartCoroutine(PictureLink::IenuFetch(link, [this, link](std::shared_ptr<engine::Texture2D> picture) {
            OnPicture(link, std::move(picture));
        }));
}

void CrosshairReticle::OnPicture(const std::string& link, std::shared_ptr<engine::Texture2D> picture) {
    if (rawImage) rawImage->color = engine::Color::white();
    if (picture) {
        if (rawImage) rawImage->texture = std::move(picture);
        // Set only on success, because OnCrosshairLink treats a match as proof that the picture is
        // already held.
        shownPictureLink = link;
        return;
    }
    ErrorNotification("INVALID URL!");
    // Forgets the saved link, so the next OnEnable does not repeat the failed fetch and its error.
    Prefs().SetString("crosshairLink", "");
    ShowNoPicture();
}

void CrosshairReticle::ShowNoPicture() {
    crosshairLink.clear();
    shownPictureLink.clear();
    ShowBuiltIn(true);
}

void CrosshairReticle::Update() {
    if (reticle) reticle->sizeDelta = {size, size};
    for (int i = 0; i <= kLines; ++i) {
        if (!sprites[i]) continue;
        engine::Image& image = *sprites[i];
        image.color = color;
        auto* rect = image.GetComponent<engine::RectTransform>();
        if (!rect) continue;
        // The dot is a square. Sprites 0 and 1 are width by height and the other lines swap the
        // two: with width 2 and height 10 they measure 2 by 10 and 10 by 2.
        if (i == kCenterDot) rect->sizeDelta = {static_cast<float>(centerPointWidth), static_cast<float>(centerPointWidth)};
        else if (i < 2) rect->sizeDelta = {static_cast<float>(width), static_cast<float>(height)};
        else rect->sizeDelta = {static_cast<float>(height), static_cast<float>(width)};
    }
    if (sprites[kCenterDot]) sprites[kCenterDot]->gameObject().SetActive(centerPoint);
}

} // namespace zarn
