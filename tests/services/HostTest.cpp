/*
 * Checks the traffic between the game and the page that hosts it, with a scripted page in place of
 * a real one. Calls go to the page at once and are recorded there; its messages wait until the
 * harness steps a frame, then go to a component on the named object. Receivers write what they
 * take to one shared list, so the tests can compare order as well as content. The reply helpers,
 * which join and split a payload and an id, are tested without a world.
 */
#include "services/host/HostPage.h"

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/World.h"
#include "services/host/HostReply.h"
#include "services/host/MessageReceiver.h"
#include "services/host/ScriptedPage.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace services::host {

// GoogleTest finds PrintTo by argument-dependent lookup, so it stands in this namespace and not in
// the unnamed one below, where it would not be found.
void PrintTo(const HostCall& call, std::ostream* os) {
    *os << call.function << "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i) *os << ", ";
        // An argument can hold one of several types; the generic lambda prints whichever is there.
        std::visit([os](const auto& v) { *os << v; }, call.args[i]);
    }
    *os << ")";
}

void PrintTo(const HostReply& reply, std::ostream* os) { *os << '{' << reply.payload << " | " << reply.id << '}'; }

namespace {

using zarn::test::Harness;

// The defaulted comparison lets whole lists be compared in one check, and the stream operator
// makes a failed one readable.
struct Received {
    std::string receiver;
    std::string method;
    std::string text;
    bool operator==(const Received&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Received& r) {
        return os << r.receiver << ":" << r.method << "(" << r.text << ")";
    }
};

// Handles only the methods it is given and writes what it took to a shared list.
class Receiver : public engine::MonoBehaviour, public MessageReceiver {
public:
    Receiver(std::string label, std::set<std::string> methods, std::vector<Received>& log)
        : label(std::move(label)), methods(std::move(methods)), log(log) {}

    // Returning false tells the host that this component refused the method, so the next one gets
    // its turn. The entry is logged before the callback runs, so it is already in the list if the
    // callback calls the page.
    bool OnHostMessage(const std::string& method, const std::string& text) override {
        if (!methods.contains(method)) return false;
        log.push_back({label, method, text});
        if (onReceive) onReceive();
        return true;
    }

    std::function<void()> onReceive;

private:
    std::string label;
    std::set<std::string> methods;
    // Refers to the fixture's list, shared by all receivers, so it shows the order of arrival
    // across components.
    std::vector<Received>& log;
};

class HostTest : public ::testing::Test {
protected:
    HostTest() {
        world.MakeCurrent();
        harness.Add(world);
        auto& ui = world.CreateGameObject("AlltimeUIManager");
        // Both components know `OnNewVersionDetected` but only the second knows `OnReply`, so the
        // list shows which one was asked first and whether a refusal is passed on.
        first = &ui.AddComponent<Receiver>("first", std::set<std::string>{"OnNewVersionDetected"}, received);
        ui.AddComponent<Receiver>("second", std::set<std::string>{"OnNewVersionDetected", "OnReply"}, received);
    }

    // Returns copies, which stay valid when a test clears the log.
    std::vector<engine::LogEntry> Warnings() {
        std::vector<engine::LogEntry> out;
        for (const auto& e : world.log().Entries())
            if (e.level == engine::LogLevel::Warning) out.push_back(e);
        return out;
    }

    engine::World world;
    Harness harness;
    std::vector<Received> received;
    Receiver* first = nullptr;
    // Initialised from `world`, so it must stay declared after it.
    HostPage& host = HostPage::Of(world);
    std::shared_ptr<ScriptedPage> page = std::make_shared<ScriptedPage>();
};

// The page has a script that would answer `checkVersion`, so silence here means that the call
// never reached it.
TEST_F(HostTest, WithoutAPageCallsDoNothingAndNothingArrives) {
    page->On("checkVersion", [](const HostCall&, ScriptedPage& p) {
        p.SendMessage("AlltimeUIManager", "OnNewVersionDetected", "1.2.4");
    });
    EXPECT_FALSE(host.HasPage());
    host.Call("checkVersion", {"1.2.3"});

    // A page that was attached and detached hears nothing either.
    host.Attach(page);
    EXPECT_TRUE(host.HasPage());
    host.Detach();
    // Goes through `Current()` to show that it finds the same page state as the reference taken
    // from the world.
    EXPECT_FALSE(HostPage::Current().HasPage());
    HostPage::Current().Call("checkVersion", {"1.2.3"});

    harness.StepFrames(3);
    EXPECT_TRUE(page->Calls().empty());
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(HostTest, ScriptedPageRecordsCallsAndItsAnswerArrivesOnTheNextFrame) {
    page->On("checkVersion", [](const HostCall& call, ScriptedPage& p) {
        p.SendMessage("AlltimeUIManager", "OnNewVersionDetected", "1.2.4");
        // std::get throws if the argument is held as another type, so this also checks that the
        // literal `1.2.3` was stored as a string and not turned into a bool.
        p.SendMessage("AlltimeUIManager", "OnReply", MakeReply(std::get<std::string>(call.args[0]), "7"));
    });
    host.Attach(page);

    host.Call("gameReady");
    host.Call("checkVersion", {"1.2.3", true, 5, 0.5f});
    host.Call("gameReady");
    const std::vector<HostCall> expected = {
        {"gameReady", {}},
        {"checkVersion", {std::string("1.2.3"), true, 5, 0.5f}},
        {"gameReady", {}},
    };
    EXPECT_EQ(page->Calls(), expected);
    EXPECT_EQ(page->CallsTo("gameReady").size(), 2u);
    EXPECT_TRUE(received.empty()) << "a message must wait for the frame";

    harness.StepFrames(1);
    // The first component that handles the method takes it; the next sees only what it refused.
    const std::vector<Received> arrived = {
        {"first", "OnNewVersionDetected", "1.2.4"},
        {"second", "OnReply", "1.2.3&7"},
    };
    EXPECT_EQ(received, arrived);
    // More frames must change nothing; a message left in the queue would arrive again here.
    harness.StepFrames(2);
    EXPECT_EQ(received, arrived) << "each message is delivered once";
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(HostTest, MessageGoesToTheFirstActiveObjectOfThatName) {
    // The inactive object is created first, so it would win if only the name counted. The third
    // object accepts the method as well but must get nothing.
    auto& hidden = world.CreateGameObject("Shop");
    hidden.AddComponent<Receiver>("hidden", std::set<std::string>{"OnBought"}, received);
    hidden.SetActive(false);
    world.CreateGameObject("Shop").AddComponent<Receiver>("active", std::set<std::string>{"OnBought"}, received);
    world.CreateGameObject("Shop").AddComponent<Receiver>("later", std::set<std::string>{"OnBought"}, received);
    host.Attach(page);

    page->SendMessage("Shop", "OnBought", "sword");
    harness.StepFrames(1);
    EXPECT_EQ(received, (std::vector<Received>{{"active", "OnBought", "sword"}}));
}

TEST_F(HostTest, MessageSentWhileDeliveringWaitsForTheNextFrame) {
    // The game answers the page from inside a message, and the page answers back:
    // a ping-pong that must take a frame per round instead of spinning in one.
    page->On("pong", [](const HostCall&, ScriptedPage& p) {
        p.SendMessage("AlltimeUIManager", "OnNewVersionDetected", "again");
    });
    // The callback runs in the middle of a delivery: it calls the page, whose script sends the
    // next message at once.
    first->onReceive = [this] { host.Call("pong"); };
    host.Attach(page);
    page->SendMessage("AlltimeUIManager", "OnNewVersionDetected", "start");

    for (std::size_t frame = 1; frame <= 3; ++frame) {
        harness.StepFrames(1);
        // Each frame adds one message and one call, so after frame 3 there are three of each.
        // Delivering the new message in the same frame would start an endless loop.
        EXPECT_EQ(received.size(), frame);
        EXPECT_EQ(page->Calls().size(), frame);
    }
}

// Covers three ways to miss: no object of that name, an object that was destroyed, and an object
// whose components all refuse the method.
TEST_F(HostTest, UndeliverableMessageWarnsAndIsDropped) {
    struct Case {
        std::string object;
        std::string method;
    };
    auto& gone = world.CreateGameObject("Gone");
    gone.AddComponent<Receiver>("gone", std::set<std::string>{"OnPing"}, received);
    world.Destroy(gone);
    // Passes a frame after Destroy, so the test does not depend on whether the object goes at once
    // or at the end of the frame.
    harness.StepFrames(1);

    const Case cases[] = {
        {"Nobody", "OnPing"},
        {"Gone", "OnPing"},
        {"AlltimeUIManager", "OnUnknownThing"},
    };
    host.Attach(page);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object + "." + c.method);
        // Drops warnings from the previous case, so the count of one belongs to this message
        // alone.
        world.log().Clear();
        page->SendMessage(c.object, c.method, "x");
        // A good message behind the bad one still arrives.
        page->SendMessage("AlltimeUIManager", "OnReply", "after");
        harness.StepFrames(1);

        auto warnings = Warnings();
        // Stops the test if there is no warning, as the next lines read the first one.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].message.find(c.object), std::string::npos) << warnings[0].message;
        EXPECT_NE(warnings[0].message.find(c.method), std::string::npos) << warnings[0].message;
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(received.back(), (Received{"second", "OnReply", "after"}));
        // Empties the list for the next case and for the final check that nothing came in late.
        received.clear();

        harness.StepFrames(1);
        EXPECT_EQ(Warnings().size(), 1u) << "a dropped message is not tried again";
    }
    EXPECT_TRUE(received.empty());
}

// The text is split at the first `&`, and the id ends at the next: `a&b&c` gives `a` and `b`, and
// the rest is lost. Without an `&` everything is payload and the id is empty.
TEST(HostReplyTest, SplitsPayloadAndId) {
    const std::pair<std::string, HostReply> cases[] = {
        {"5&ABC", {"5", "ABC"}}, {"payload", {"payload", ""}}, {"a&b&c", {"a", "b"}},
        {"&id", {"", "id"}},     {"", {"", ""}},               {"x&", {"x", ""}},
    };
    for (const auto& [text, reply] : cases) {
        EXPECT_EQ(SplitReply(text), reply) << '"' << text << '"';
    }
    EXPECT_EQ(MakeReply("12", "req-3"), "12&req-3");
    // The round trip works for parts without an `&`; a payload containing one would be split
    // there.
    EXPECT_EQ(SplitReply(MakeReply("12", "req-3")), (HostReply{"12", "req-3"}));
}

} // namespace
} // namespace services::host
