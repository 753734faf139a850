/*
 * Checks that a link has the form of a web address, and downloads and decodes a picture.
 */
#include "player/PictureLink.h"

#include "engine/WebRequest.h"

#include <cctype>

namespace zarn {

std::string PictureLink::Scheme(const std::string& link) {
    std::size_t end = link.find("://");
    if (end == std::string::npos || end == 0 || end + 3 >= link.size() || link[end + 3] == '/') return "";
    if (!std::isalpha(static_cast<unsigned char>(link[0]))) return "";
    std::string scheme;
    for (std::size_t i = 0; i < end; ++i) {
        unsigned char c = static_cast<unsigned char>(link[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
        scheme += static_cast<char>(std::tolower(c));
    }
    for (char c : link)
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c))) return "";
    return scheme;
}

engine::Routine PictureLink::IenuFetch(std::string link, PictureCallback then) {
    engine::WebRequest request = engine::WebRequest::Get(link);
    co_await request.Send();
    auto picture = std::make_shared<engine::Texture2D>();
    // The reply is decoded only after a successful request; a failure at either step hands the
    // callback null.
    if (request.result() != engine::WebRequestResult::Success || !picture->LoadImage(request.text())) picture.reset();
    then(std::move(picture));
}

} // namespace zarn
