#include "menus/HostPageCalls.h"

#include "engine/Application.h"
#include "engine/World.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::host::HostArg;
using services::host::HostCall;

struct Row {
    std::function<void()> call;
    HostCall expected;
};

std::vector<Row> Table() {
    const std::string me = "uid-me";
    const std::string mate = "uid-mate";
    return {
        {[] { HostPageCalls::CheckIfAdmin(); }, {"checkIfAdmin", {}}},
        {[] { HostPageCalls::PromoteUserToAdmin("neo@z.io"); }, {"promoteUserToAdmin", {std::string("neo@z.io")}}},
        {[] { HostPageCalls::DeleteAccount("neo@z.io"); }, {"deleteAccount", {std::string("neo@z.io")}}},
        {[mate] { HostPageCalls::AddCc(mate); }, {"addcc", {mate}}},
        {[me] { HostPageCalls::DeleteAllAccounts(me); }, {"deleteAllAccounts", {me}}},
        {[mate] { HostPageCalls::DeleteUID(mate); }, {"deleteUID", {mate}}},
        {[] { HostPageCalls::CheckPsgpb(); }, {"checkpsgpb", {}}},
        {[me] { HostPageCalls::GetAndListenForFriends(me); }, {"getAndListenForFriends", {me}}},
        {[me] { HostPageCalls::ListenForInvites(me); }, {"listenForInvites", {me}}},
        {[me] { HostPageCalls::SetUserEmail(me, "a.b@mail.example.com", true); },
         {"setUserEmail", {me, std::string("a-b@mail-example-com"), std::string("true")}}},
        {[me] { HostPageCalls::SetUserEmail(me, "x@y", false); }, {"setUserEmail", {me, std::string("x@y"), std::string("false")}}},
        {[me] { HostPageCalls::StartListeningForClanChanges(me, ""); }, {"startListeningForClanChanges", {me, std::string()}}},
        {[mate] { HostPageCalls::ListenForFriendPresence(mate); }, {"listenForFriendPresence", {mate}}},
        {[mate] { HostPageCalls::RemoveListenerForFriendPresence(mate); }, {"removeListenerForFriendPresence", {mate}}},
        {[me, mate] { HostPageCalls::SendInvite(me, mate, "abcde3"); }, {"sendInvite", {me, mate, std::string("abcde3")}}},
        {[me, mate] { HostPageCalls::RemoveFriend(me, mate); }, {"removeFriend", {me, mate}}},
        {[me] { HostPageCalls::AcceptAllInvites(me); }, {"acceptAllInvites", {me}}},
        {[] { HostPageCalls::SaveMap("{\"objects\":[]}"); }, {"saveMap", {std::string("{\"objects\":[]}")}}},
        {[] { HostPageCalls::LoadMap(); }, {"loadMap", {}}},
        {[] { HostPageCalls::ProcessCustomMapImage(); }, {"processCustomMapImage", {}}},
    };
}

TEST(HostPageCalls, EveryCallReachesThePageByNameWithItsArgumentsOnlyInTheBrowserBuild) {
    engine::World world;
    world.MakeCurrent();
    auto page = std::make_shared<services::host::ScriptedPage>();
    services::host::HostPage::Of(world).Attach(page);

    world.application().platform = engine::RuntimePlatform::WebGLPlayer;
    const std::vector<Row> rows = Table();
    for (const Row& row : rows) {
        std::size_t before = page->Calls().size();
        row.call();
        ASSERT_EQ(page->Calls().size(), before + 1) << row.expected.function;
        EXPECT_EQ(page->Calls().back(), row.expected) << row.expected.function;
    }

    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer}) {
        world.application().platform = platform;
        std::size_t before = page->Calls().size();
        for (const Row& row : rows) row.call();
        EXPECT_EQ(page->Calls().size(), before) << "a phone has no page to call";
    }
}

} // namespace
} // namespace zarn
