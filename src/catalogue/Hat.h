#pragma once

#include "catalogue/Item.h"

#include <string>

namespace zarn {

// A hat worn in place of the character's own head. Either path may be empty.
// The equipped hat is its catalogue index under "hat"; -1 is no hat.
class Hat : public Item {
public:
    std::string meshPath;    // content name of the mesh bundle
    std::string texturePath; // content name of the picture
    float showOffset = 0;    // height of the hat in previews

    const char* TypeName() const override { return "Hat"; }

    std::string HasItKey() const override { return KeyWithIndex("hat", CatalogueIndex()); }
    std::string IsCurrentKey() const override { return "hat"; }
};

} // namespace zarn
