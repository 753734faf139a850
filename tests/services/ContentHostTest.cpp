/*
 * Sends web requests to a content host that serves a temporary folder, and checks the status, body
 * and error text of the answers. Setup writes the files, makes a world current and attaches the
 * host to the router; a fetch then sends a request and steps the world once. One file lies in the
 * root, outside both served folders, as a real target for paths that try to climb out.
 */
#include "engine/WebRequest.h"
#include "engine/WebRequestRouter.h"
#include "engine/World.h"
#include "services/content/ContentHost.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;
using services::content::ContentHost;

namespace {

struct ContentHostTest : ::testing::Test {
    // The process id keeps test processes that run side by side apart. Tests within one process
    // share the folder name, so TearDown has to remove it.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zarn-content-" + std::to_string(::getpid()));
    World world;

    void SetUp() override {
        // An ofstream does not create directories, so both must exist before the first Write.
        std::filesystem::create_directories(folder / "bundles");
        std::filesystem::create_directories(folder / "stream");
        Write("bundles/havana", R"({"name":"havana"})");
        Write("stream/flag.png", "\x89PNG-bytes");
        Write("secret", "outside the served folders");
        // The router is looked up through `Current()`, so the world is made current first.
        world.MakeCurrent();
        // The host object is a temporary and gone after this line, while requests come later; what
        // Attach leaves on the router must not depend on it.
        ContentHost(folder).Attach(WebRequestRouter::Current());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before a request asks for them.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    WebRequest Fetch(const std::string& url) {
        WebRequest request = WebRequest::Get(url);
        request.Send();
        // One step must be enough to finish the request, as callers read the result straight away.
        world.Step(0.1f);
        return request;
    }
};

} // namespace

// The file on disk is `havana`, so `Havana?v=42` is found only if the name is lowered and the
// query dropped. The 404 text shows the path after both.
TEST_F(ContentHostTest, ServesBundlesByLowerCaseNameWithTheVersionIgnored) {
    for (const char* url : {"https://content.zarn.io/bundles/havana", "https://content.zarn.io/bundles/Havana?v=42"}) {
        WebRequest request = Fetch(url);
        EXPECT_EQ(request.result(), WebRequest::Result::Success) << url << ": " << request.text();
        EXPECT_EQ(request.text(), R"({"name":"havana"})") << url;
    }
    WebRequest missing = Fetch("https://content.zarn.io/bundles/tokyo?v=1");
    EXPECT_EQ(missing.result(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(missing.responseCode(), 404);
    EXPECT_EQ(missing.text(), "Not found: bundles/tokyo");
}

TEST_F(ContentHostTest, ServesStreamedTexturesWhenPresent) {
    WebRequest flag = Fetch("/content/stream/flag.png?size=128");
    EXPECT_EQ(flag.responseCode(), 200);
    EXPECT_EQ(flag.text(), "\x89PNG-bytes");
    EXPECT_EQ(flag.GetResponseHeader("Content-Type"), "image/png");
    EXPECT_EQ(Fetch("https://content.zarn.io/content/stream/flag.png").responseCode(), 200);
    EXPECT_EQ(Fetch("/content/stream/banner.png").responseCode(), 404);

    // names with blanks arrive percent-encoded
    Write("stream/usp orion.png", "\x89PNG-orion");
    // `USP%20Orion.png` is decoded and lowered to `usp orion.png`. That file was written after the
    // host was attached, so files are looked up per request.
    WebRequest orion = Fetch("https://content.zarn.io/content/stream/USP%20Orion.png?size=256x256");
    EXPECT_EQ(orion.responseCode(), 200) << orion.text();
    EXPECT_EQ(orion.text(), "\x89PNG-orion");
}

// These paths get 400, not the 404 of a missing file. Checks run on the decoded path, and decoding
// happens once: `%252e` becomes `%2e`, whose percent sign is then refused as a character.
TEST_F(ContentHostTest, RefusesPathsThatCouldLeaveTheFolder) {
    const std::string base = "https://content.zarn.io/bundles/";
    struct Case {
        std::string url;
        const char* reason;
    } cases[] = {
        {base + "../secret", "'..' is not allowed"},
        {base + "../etc/passwd", "'..' is not allowed"},
        {base + "%2e%2e/secret", "'..' is not allowed"},
        {base + "%2E%2E%2Fsecret", "'..' is not allowed"},
        {base + "/etc/passwd", "absolute paths are not allowed"},
        {base + "%2fetc%2fpasswd", "absolute paths are not allowed"},
        {base + "havana%00.txt", "NUL is not allowed"},
        {base + std::string(200, 'a'), "too long (at most 128 characters)"},
        {base + std::string(1000, 'a'), "too long (at most 128 characters)"},
        {base + "ha%zzvana", "malformed % escape"},
        {base + "%2e%2e%2fsecret", "'..' is not allowed"},
        {base + "maps/%2e%2e/%2E%2e/secret", "'..' is not allowed"},
        {base + ".%2e/secret", "'..' is not allowed"},
        {base + "%20/../secret", "'..' is not allowed"},
        {base + "%252e%252e/secret", "only a-z, 0-9, ' ', '_', '.', '/' and '-' are allowed"},
        {base + "%2f%2e%2e/secret", "absolute paths are not allowed"},
        {base + "%00", "NUL is not allowed"},
        {base + "havana%00%2f..%2fsecret", "NUL is not allowed"},
        {base + "c:secret", "only a-z, 0-9, ' ', '_', '.', '/' and '-' are allowed"},
        {base + "..%5csecret", "only a-z, 0-9, ' ', '_', '.', '/' and '-' are allowed"},
        {"/content/stream/%2e%2e/secret.png", "'..' is not allowed"},
        {"/content/stream/../secret.png", "'..' is not allowed"},
        {"/content/stream/flag.exe", "expected a .png file"},
    };
    for (const Case& c : cases) {
        WebRequest request = Fetch(c.url);
        EXPECT_EQ(request.result(), WebRequest::Result::ProtocolError) << c.url;
        EXPECT_EQ(request.responseCode(), 400) << c.url;
        // The whole text is compared, so the order of the checks matters too:
        // `havana%00%2f..%2fsecret` has both a NUL and a `..`, and the NUL must be reported.
        EXPECT_EQ(request.text(), std::string("Bad content path: ") + c.reason) << c.url;
    }
}
