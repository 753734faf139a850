/*
 * Answers GET requests with files from below one root folder. Attach registers the same function
 * for the base address and the stream prefix; Serve then picks the subfolder by the start of the
 * path, and ServeFile checks the rest of the path and reads the file.
 */
#include "services/content/ContentHost.h"

#include "engine/WebRequestRouter.h"
#include "services/content/ContentPath.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace services::content {

namespace {

constexpr std::string_view BundlesPath = "/bundles/";

bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

engine::WebResponse Text(long status, std::string body) {
    return {status, {{"Content-Type", "text/plain"}}, std::move(body)};
}

} // namespace

ContentHost::ContentHost(std::filesystem::path folder, std::string address)
    : root(std::move(folder)), baseAddress(std::move(address)) {}

std::filesystem::path ContentHost::DefaultFolder() { return ZARN_CONTENT_DIR; }

void ContentHost::Attach(engine::WebRequestRouter& router) const {
    auto serve = [host = *this](const engine::WebRequestMessage& m) { return host.Serve(m); };
    router.Register(baseAddress, serve);
    router.Register(StreamPrefix, serve);
}

engine::WebResponse ContentHost::Serve(const engine::WebRequestMessage& request) const {
    if (request.method != "GET") return Text(405, "Only GET is served here");
    const std::string path = request.path();
    // The added slash keeps "/content/streams/a.png" from matching, and cuts
    // "/content/stream/ui/a.png" down to "ui/a.png"; a leading slash left on the name would be
    // refused by ContentPath as absolute.
    const std::string stream = std::string(StreamPrefix) + "/";
    if (path.starts_with(BundlesPath))
        return ServeFile(path.substr(BundlesPath.size()), "bundles", "", "application/octet-stream");
    if (path.starts_with(stream)) return ServeFile(path.substr(stream.size()), "stream", ".png", "image/png");
    return Text(404, "Not found: " + path);
}

engine::WebResponse ContentHost::ServeFile(const std::string& encodedName, const char* subfolder,
                                           std::string_view extension, const char* contentType) const {
    // encodedName still holds its percent escapes. From here on only the checked value is used,
    // which is decoded and lower-cased, so "A.PNG" passes the extension test and looks for "a.png"
    // on disk.
    auto name = ContentPath::Check(encodedName);
    if (!name) return Text(400, "Bad content path: " + name.error);
    // Bundles pass an empty extension, which each name ends with, so they may have any ending.
    if (!EndsWith(*name.value, extension))
        return Text(400, "Bad content path: expected a " + std::string(extension) + " file");
    const std::string shown = std::string(subfolder) + "/" + *name.value;
    std::filesystem::path file = root / subfolder / *name.value;
    std::error_code ec;
    // With the error_code overload a file system error gives false, and so a 404, where the other
    // overload would throw. A folder is answered with 404 too.
    if (!std::filesystem::is_regular_file(file, ec)) return Text(404, "Not found: " + shown);
    std::ifstream in(file, std::ios::binary);
    if (!in) return Text(404, "Not found: " + shown);
    std::ostringstream body;
    body << in.rdbuf();
    return {200, {{"Content-Type", contentType}}, body.str()};
}

} // namespace services::content
