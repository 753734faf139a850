/*
 * Carries calls from the game to the attached page, and the page's messages to components. Of
 * hooks the page into its world once; at each Dispatch phase the hook empties the page's outbox
 * and Deliver offers each message to the components of the named object until one accepts it.
 */
#include "services/host/HostPage.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "services/host/MessageReceiver.h"

#include <utility>

namespace services::host {

HostPage& HostPage::Current() { return Of(engine::World::Require()); }

HostPage& HostPage::Of(engine::World& world) {
    auto& host = world.Statics<HostPage>();
    // The flag keeps later lookups from adding a second hook, which would run Dispatch twice a
    // frame.
    if (!host.hooked) {
        host.hooked = true;
        world.AddHook(engine::World::Phase::Dispatch, [&world, &host] { host.Dispatch(world); });
    }
    return host;
}

void HostPage::Call(const std::string& function, std::vector<HostArg> args) {
    if (page) page->Receive({function, std::move(args)});
}

void HostPage::Dispatch(engine::World& world) {
    if (!page) return;
    // Held for the whole batch: a receiver may detach the page.
    auto sender = page;
    for (const auto& message : sender->TakeMessages()) Deliver(world, message);
}

void HostPage::Deliver(engine::World& world, const HostMessage& message) {
    // Looked up for each message, so an earlier message in the batch can change which object is
    // found.
    engine::GameObject* target = world.Find(message.objectName);
    if (!target) {
        engine::Debug::LogWarning("Host message " + message.methodName + " dropped: no active object named " +
                                  message.objectName);
        return;
    }
    // Handles, not the list itself: a receiver may add or destroy components.
    std::vector<engine::Ref<engine::Component>> components;
    for (const auto& c : target->Components()) components.emplace_back(c.get());
    for (const auto& ref : components) {
        // A cast from null gives null, so an empty handle is skipped like a component that
        // receives no messages.
        auto receiver = dynamic_cast<MessageReceiver*>(ref.get());
        if (receiver && receiver->OnHostMessage(message.methodName, message.text)) return;
    }
    engine::Debug::LogWarning("Host message " + message.methodName + " dropped: nothing on " + message.objectName +
                              " handles it");
}

} // namespace services::host
