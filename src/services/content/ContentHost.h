#pragma once

#include "engine/WebResponse.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class WebRequestRouter;
}

namespace services::content {

// The content server, in process: serves the files of one folder to the
// clients attached to it. Asset bundles are at "<address>/bundles/<name>"
// (lower-cased, any "?v=" version is accepted and ignored) from
// <folder>/bundles/, streamed textures at "/content/stream/<name>.png" (any
// size query ignored) from <folder>/stream/. Every path passes ContentPath
// first: a bad one is a 400 saying why, a missing file a 404.
class ContentHost {
public:
    static constexpr const char* DefaultAddress = "https://content.zarn.io";
    static constexpr const char* StreamPrefix = "/content/stream";

    explicit ContentHost(std::filesystem::path folder = DefaultFolder(), std::string address = DefaultAddress);

    // The project's content/ folder.
    static std::filesystem::path DefaultFolder();

    // Serves this host's address and the stream path for one client; the
    // router keeps its own copy of the host.
    void Attach(engine::WebRequestRouter& router) const;
    engine::WebResponse Serve(const engine::WebRequestMessage& request) const;

    const std::filesystem::path& folder() const { return root; }
    const std::string& address() const { return baseAddress; }

private:
    engine::WebResponse ServeFile(const std::string& encodedName, const char* subfolder, std::string_view extension,
                                  const char* contentType) const;

    std::filesystem::path root;
    std::string baseAddress;
};

} // namespace services::content
