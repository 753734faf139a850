#include "player/CrosshairReticle.h"

#include "engine/Image.h"
#include "engine/PlayerPrefs.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/Texture2D.h"
#include "engine/WebRequest.h"
#include "services/realtime/NetworkView.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DebugNew.h"
#include "shell/TextHelpers.h"

#include <cctype>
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

// "scheme://host...", with no blanks; the scheme in lower case, or "" when the link is not such an address.
std::string AbsoluteUrlScheme(const std::string& url) {
    std::size_t end = url.find("://");
    if (end == std::string::npos || end == 0 || end + 3 >= url.size() || url[end + 3] == '/') return "";
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return "";
    std::string scheme;
    for (std::size_t i = 0; i < end; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
        scheme += static_cast<char>(std::tolower(c));
    }
    for (char c : url)
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) return "";
    return scheme;
}

} // namespace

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
    std::string scheme = AbsoluteUrlScheme(link);
    if (scheme.empty()) {
        ErrorNotification("URL NOT FORMED!");
        ShowBuiltIn(true);
        return;
    }
    if (scheme != "http" && scheme != "https") {
        DebugNew::LogWarning("CrosshairReticle: refused a crosshair picture from a " + scheme + " link");
        ShowBuiltIn(true);
        return;
    }
    ShowBuiltIn(false);
    if (rawImage) rawImage->color = engine::Color::clear();
    if (gameObject().activeInHierarchy()) pictureRoutine = StartCoroutine(IenuLoadPicture(link));
}

engine::Routine CrosshairReticle::IenuLoadPicture(std::string link) {
    engine::WebRequest request = engine::WebRequest::Get(link);
    co_await request.Send();
    if (rawImage) rawImage->color = engine::Color::white();
    auto picture = std::make_shared<engine::Texture2D>();
    if (request.result() == engine::WebRequestResult::Success && picture->LoadImage(request.text())) {
        if (rawImage) rawImage->texture = picture;
        shownPictureLink = link;
        co_return;
    }
    ErrorNotification("INVALID URL!");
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
        if (i == kCenterDot) rect->sizeDelta = {static_cast<float>(centerPointWidth), static_cast<float>(centerPointWidth)};
        else if (i < 2) rect->sizeDelta = {static_cast<float>(width), static_cast<float>(height)};
        else rect->sizeDelta = {static_cast<float>(height), static_cast<float>(width)};
    }
    if (sprites[kCenterDot]) sprites[kCenterDot]->gameObject().SetActive(centerPoint);
}

} // namespace zarn
