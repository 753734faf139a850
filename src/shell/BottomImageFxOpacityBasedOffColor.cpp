/*
 * Sets the backing's alpha anew each frame; a missing label, an inactive one or blank text all
 * give 0, and without a backing nothing happens.
 */
#include "shell/BottomImageFxOpacityBasedOffColor.h"

#include "engine/GameObject.h"
#include "shell/TextHelpers.h"

#include <algorithm>
#include <cctype>

namespace zarn {

namespace {

constexpr float shownAlpha = 0.45f;


} // namespace

void BottomImageFxOpacityBasedOffColor::Update() {
    if (!sp) return;
    bool labelShows = refText && refText->gameObject().activeInHierarchy() && !TextHelpers::IsBlank(refText->text);
    sp->color.a = labelShows ? shownAlpha : 0.0f;
}

} // namespace zarn
