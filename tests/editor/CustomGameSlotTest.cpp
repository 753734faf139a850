/*
 * Pins how a map id becomes a room's options and hash, and shows that the static custom-room check
 * answers for whichever world is current.
 */
#include "editor/CustomGameSlot.h"
#include "editor/CustomMapLoader.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include "services/realtime/Types.h"
#include "services/realtime/Value.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::realtime::Hashtable;
using services::realtime::RoomOptions;

TEST(CustomGameSlotTest, PublishedMapRoomsCarryTheMapIdAndItsHash) {
    // The hash starts at 17 and takes h * 31 + unit for each unit: after "e" it is 17 * 31 + 101 =
    // 628. The last letter brings it to 18074702014, which wraps in 32 bits to 894832830.
    EXPECT_EQ(CustomGameSlot::HashStringToInt("editor"), 894832830);
    EXPECT_EQ(CustomGameSlot::HashStringToInt(""), 17);
    EXPECT_EQ(CustomGameSlot::HashStringToInt("\xC3\xA9"), 17 * 31 + 0xE9) << "counted in UTF-16 units";
    // Twenty characters is the longest id accepted; one more throws.
    EXPECT_THROW(CustomGameSlot::HashStringToInt(std::string(21, 'a')), std::invalid_argument);
    EXPECT_NO_THROW(CustomGameSlot::HashStringToInt(std::string(20, 'a')));

    RoomOptions options = CustomGameSlot::GetRoomOptions("editor");
    EXPECT_EQ(options.maxPlayers, 8);
    // The room also carries C2 and C4, but the lobby list leaves them out.
    EXPECT_EQ(options.customRoomPropertiesForLobby, (std::vector<std::string>{"C0", "C1", "C3"}));
    EXPECT_EQ(options.customRoomProperties,
              (Hashtable{{"C0", 1}, {"C1", -1}, {"C2", 600}, {"C3", 894832830}, {"C4", "editor"}}));
}

// A loader says so only in its own client's world, from when it wakes until it is destroyed.
TEST(CustomMapLoaderTest, ALoaderMakesOnlyItsOwnWorldACustomRoomWhileItLasts) {
    engine::World mine, theirs;
    mine.MakeCurrent();
    EXPECT_FALSE(CustomMapLoader::inCustomRoom());
    engine::GameObject& loader = mine.CreateGameObject("CustomMapLoader");
    loader.AddComponent<CustomMapLoader>();
    EXPECT_TRUE(CustomMapLoader::inCustomRoom());
    theirs.MakeCurrent();
    EXPECT_FALSE(CustomMapLoader::inCustomRoom()) << "another client's world";
    // Without this switch the last check would ask about the other world, which is false with or
    // without the loader.
    mine.MakeCurrent();
    mine.DestroyImmediate(loader);
    EXPECT_FALSE(CustomMapLoader::inCustomRoom());
}

} // namespace
} // namespace zarn
