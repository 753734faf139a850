#pragma once

#include "services/host/HostCall.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace services::host {

// A one-string message from the page to a named game object.
struct HostMessage {
    std::string objectName;
    std::string methodName;
    std::string text;

    bool operator==(const HostMessage&) const = default;
};

/*
  A hosting page played by a test, so the browser paths run without a browser.
  It records every call the game makes, in order, and answers the functions it
  has a responder for; its messages wait here until the game's next Dispatch
  phase takes them.
*/
class ScriptedPage {
public:
    using Responder = std::function<void(const HostCall& call, ScriptedPage& page)>;

    // Replaces any responder already set for `function`.
    void On(const std::string& function, Responder responder);
    void SendMessage(std::string objectName, std::string methodName, std::string text = {});

    const std::vector<HostCall>& Calls() const { return calls; }
    // The recorded calls of one function, in order.
    std::vector<HostCall> CallsTo(const std::string& function) const;

private:
    friend class HostPage;

    void Receive(HostCall call);
    std::vector<HostMessage> TakeMessages();

    std::vector<HostCall> calls;
    std::map<std::string, Responder, std::less<>> responders;
    std::vector<HostMessage> outbox;
};

} // namespace services::host
