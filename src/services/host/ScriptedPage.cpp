/*
 * Records the game's calls, runs the matching responder at once, inside Receive, and collects
 * messages in an outbox that TakeMessages empties.
 */
#include "services/host/ScriptedPage.h"

#include <utility>

namespace services::host {

void ScriptedPage::On(const std::string& function, Responder responder) {
    responders[function] = std::move(responder);
}

void ScriptedPage::SendMessage(std::string objectName, std::string methodName, std::string text) {
    outbox.push_back({std::move(objectName), std::move(methodName), std::move(text)});
}

std::vector<HostCall> ScriptedPage::CallsTo(const std::string& function) const {
    std::vector<HostCall> out;
    for (const auto& call : calls)
        if (call.function == function) out.push_back(call);
    return out;
}

void ScriptedPage::Receive(HostCall call) {
    // Recorded before the responder runs, so a responder that reads Calls finds its own call
    // there.
    calls.push_back(call);
    auto it = responders.find(call.function);
    if (it == responders.end()) return;
    // A copy: the responder may replace itself.
    Responder responder = it->second;
    responder(call, *this);
}

// The exchange leaves an empty outbox, so each message is taken once.
std::vector<HostMessage> ScriptedPage::TakeMessages() { return std::exchange(outbox, {}); }

} // namespace services::host
