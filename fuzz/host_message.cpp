// Messages from the hosting page to the player data, the way the page sends
// them: a method name and one text the page (or whoever drives it) chose.
#include "FuzzInput.h"
#include "data/PlayerDataStore.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "services/host/HostReply.h"

#include <iterator>

using zarn::PlayerDataStore;

namespace {

constexpr const char* kMethods[] = {"OnGotData", "OnSetData", "OnSetDataNew", "OnGoogleLogin", "OnLoggedInGoogle",
                                    "OnLoggedOutGoogle", "OnGetPromoCode", "OnAddedPoints", "OnGotLeaderboard",
                                    "OnFriendsUpdate", "OnFriendRequestsUpdate", "OnFriendError", "OnGotUserUID",
                                    "OnSentFriendRequest", "OnInvite", "OnSessionError", "ond", "onc"};

struct Page {
    engine::World world;
    PlayerDataStore* store = nullptr;
    Page() {
        world.MakeCurrent();
        store = &world.CreateGameObject(PlayerDataStore::HOST_OBJECT_NAME).AddComponent<PlayerDataStore>();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Page page;
    page.world.MakeCurrent();
    fuzz::Input in(data, size);
    while (!in.empty()) {
        const std::uint8_t pick = in.Byte();
        const std::string text = in.Piece('\0');
        const std::string method = pick < std::size(kMethods) ? kMethods[pick] : text.substr(0, 24);
        page.store->OnHostMessage(method, text);
        (void)services::host::SplitReply(text);
    }
    page.world.Step(1.0f / 60);
    return 0;
}
