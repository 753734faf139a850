#pragma once

#include "services/host/HostCall.h"
#include "services/host/ScriptedPage.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace services::host {

/*
  The web page that hosts the game, as one client sees it. In the browser build
  the game calls the page's script by function name and the page answers with
  one-string messages to named game objects. This client has no page, so calls
  do nothing and no message comes, unless a test attaches a scripted page.
  Rule: messages are delivered only at the world's Dispatch phase, once per
  frame, in the order sent; one sent while others are delivered waits a frame.
*/
class HostPage {
public:
    HostPage() = default;
    HostPage(const HostPage&) = delete;
    HostPage& operator=(const HostPage&) = delete;

    static HostPage& Current();
    // The page of `world`, hooked into its frame on first use.
    static HostPage& Of(engine::World& world);

    bool HasPage() const { return page != nullptr; }
    void Attach(std::shared_ptr<ScriptedPage> scripted) { page = std::move(scripted); }
    // Messages the page has not delivered yet stay with it.
    void Detach() { page.reset(); }

    void Call(const std::string& function, std::vector<HostArg> args = {});

private:
    void Dispatch(engine::World& world);
    static void Deliver(engine::World& world, const HostMessage& message);

    std::shared_ptr<ScriptedPage> page;
    bool hooked = false;
};

} // namespace services::host
