#include "shell/BottomImageFxOpacityBasedOffColor.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cctype>

namespace zarn {

namespace {

constexpr float shownAlpha = 0.45f;

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

void BottomImageFxOpacityBasedOffColor::Update() {
    if (!sp) return;
    bool labelShows = refText && refText->gameObject().activeInHierarchy() && !IsBlank(refText->text);
    sp->color.a = labelShows ? shownAlpha : 0.0f;
}

} // namespace zarn
