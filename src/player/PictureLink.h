#pragma once

#include "engine/Routine.h"
#include "engine/Texture2D.h"

#include <functional>
#include <memory>
#include <string>

namespace zarn {

/*
  A picture the player names by a web address: the crosshair and the sniper
  scope. One way to read the link and one way to fetch and decode it.
  Rule: only http and https links are fetched; a link that names anything else
  (a file, a data address) is never requested.
*/
class PictureLink {
public:
    using PictureCallback = std::function<void(std::shared_ptr<engine::Texture2D>)>;

    // "scheme://host...", with no blanks or control characters: the scheme in
    // lower case, or "" when the link is not such an address.
    static std::string Scheme(const std::string& link);
    static bool IsFetched(const std::string& scheme) { return scheme == "http" || scheme == "https"; }
    // Requests the picture and answers once: the decoded picture, or null when
    // the request failed or the reply is not a picture.
    static engine::Routine IenuFetch(std::string link, PictureCallback then);
};

} // namespace zarn
