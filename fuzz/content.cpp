// Scene and bundle text downloaded from a content host, and the content paths
// that name files on it: the parsers refuse what is bad, and no path reaches a
// file outside the host's folder.
#include "FuzzInput.h"
#include "engine/World.h"
#include "services/content/BundleDescription.h"
#include "services/content/ContentHost.h"
#include "services/content/ContentPath.h"
#include "services/content/SceneDescription.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace services::content;

namespace {

constexpr const char* kSecret = "outside the content folder";

// A content folder inside a scratch folder that also holds a file it must not serve.
const ContentHost& Host() {
    static const ContentHost* host = [] {
        const auto scratch = std::filesystem::temp_directory_path() / ("zarn-fuzz-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch / "root" / "bundles");
        std::filesystem::create_directories(scratch / "root" / "stream");
        std::ofstream(scratch / "secret") << kSecret;
        std::ofstream(scratch / "secret.png") << kSecret;
        std::ofstream(scratch / "root" / "bundles" / "map2mobile") << R"({"name":"map2mobile","scenes":[]})";
        static const struct Cleanup {
            std::filesystem::path folder;
            ~Cleanup() { std::filesystem::remove_all(folder); }
        } cleanup{scratch};
        static const ContentHost h(scratch / "root", "http://content.test");
        return &h;
    }();
    return *host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t which = in.Byte();
    const std::string text = in.Rest();
    switch (which % 4) {
    case 0:
        if (auto scene = SceneDescription::Parse(text)) {
            engine::World world;
            world.MakeCurrent();
            scene.value->Build(world);
        } else {
            FUZZ_CHECK(!scene.error.empty());
        }
        break;
    case 1:
        if (auto bundle = BundleDescription::Parse(text)) {
            for (const auto& scene : bundle.value->scenes) FUZZ_CHECK(bundle.value->FindScene(scene.name) != nullptr);
        } else {
            FUZZ_CHECK(!bundle.error.empty());
        }
        break;
    case 2:
        if (auto path = ContentPath::Check(text)) {
            FUZZ_CHECK(path.value->size() <= ContentPath::MaxLength);
            FUZZ_CHECK(path.value->find("..") == std::string::npos && path.value->front() != '/');
        }
        break;
    default: {
        engine::WebRequestMessage request;
        request.url = text;
        const auto response = Host().Serve(request);
        // A refusal may echo the path, so only a path that does not spell the text itself counts.
        if (text.find(kSecret) == std::string::npos) FUZZ_CHECK(response.body.find(kSecret) == std::string::npos);
        break;
    }
    }
    return 0;
}
