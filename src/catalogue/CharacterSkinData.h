#pragma once

namespace zarn {

// How one character model is dressed; the model's skin index is its place in
// the catalogue's list.
struct CharacterSkinData {
    static constexpr int OWN = -1;  // the skin's own head or attachment
    static constexpr int NONE = -2; // no head or no attachment

    bool isFemale = false;
    bool useTransparentMaterial = false;
    bool useStreaming = true;
    int useHatIndex = OWN;            // or the skin whose head mesh is used
    int useBodyAttachmentIndex = OWN; // or the skin whose attachment mesh is used
};

} // namespace zarn
