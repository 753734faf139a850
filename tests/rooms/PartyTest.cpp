/*
 * Runs whole game clients side by side on one shared realtime backend and checks how a party is
 * opened, joined, led and turned into a match. A party is an ordinary realtime room told apart by
 * its properties, so the tests act through the game's calls or write room properties directly, let
 * frames run, and then compare what the clients see. NetworkManager's static calls answer for
 * whichever world is current, which is why MakeCurrent comes before them. Where a test expects
 * nothing to happen, the wait before the check gives the unwanted reaction its chance to show.
 */
#include "rooms/NetworkManager.h"

#include "app/Client.h"
#include "catalogue/RoomProperties.h"
#include "engine/Clipboard.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "rooms/CopyPasteButton.h"
#include "rooms/HostPanel.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "services/realtime/Backend.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/ClipboardReader.h"
#include "shell/DebugNew.h"
#include "shell/TextHelpers.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::realtime::ClientState;
using test::GamePlayer;

// The two modes differ in id and in the last number, which ends up in the room as "C2". A match
// started with mode 3 therefore carries C0 = 3 and C2 = 303, and the first test can tell that
// neither value was left from mode 0.
std::vector<GameModePtr> Modes() { return {test::TestMode(0, "Free For All", 300), test::TestMode(3, "Gun Game", 303)}; }

struct PartyFixture : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) { return GameClientsFixture::Add(name, Modes()); }

    // A client whose page was opened at `address`, before its first frame.
    GamePlayer& StartAt(const std::string& address) {
        Client::Options options;
        // Name and seed come from the number of clients so far: with one already there, this one
        // is "linked1" with seed 2. The push_back below raises the count, so the next call gets
        // another pair.
        options.name = "linked" + std::to_string(players.size());
        options.rooms = &backend;
        options.seed = static_cast<uint32_t>(players.size() + 1);
        auto player = std::make_unique<GamePlayer>();
        player->game = std::make_unique<Client>(options);
        player->World().application().absoluteURL = address;
        harness.Add(player->World());
        players.push_back(std::move(player));
        // `player` is empty after the move, so the result is read from the vector. It refers to
        // the heap object and stays valid when the vector grows, which lets tests hold several
        // clients by reference.
        return *players.back();
    }

    // Counts the notices that start with a coloured part and end in `suffix`. What stands inside
    // the colour is not compared, so tests learn how many such notices there are, not whom they
    // name. The suffix must match to the last character, hence "left." with its full stop in a
    // later test.
    static int Shown(GamePlayer& p, const std::string& suffix) {
        std::vector<std::string> shown = p.ShownErrors();
        return static_cast<int>(std::count_if(shown.begin(), shown.end(), [&](const std::string& s) {
            return s.starts_with("<color=#83DE72>") && s.ends_with("</color> " + suffix);
        }));
    }
};

TEST_F(PartyFixture, FriendsJoinByLinkAndByNameAndFollowTheLeaderIntoTheMatch) {
    GamePlayer& leader = Add("ann");
    leader.World().MakeCurrent();
    const std::string party = leader.Net().OpenParty("");
    EXPECT_EQ(party.size(), 5u) << party;
    EXPECT_TRUE(std::all_of(party.begin(), party.end(), [](char c) { return c >= '0' && c <= '9'; })) << party;
    EXPECT_EQ(party.back(), '3') << "the region digit of us";
    ASSERT_TRUE(InRoomNamed(leader, party));
    {
        const services::realtime::Room& room = leader.Room();
        EXPECT_FALSE(room.IsVisible());
        EXPECT_TRUE(room.IsOpen());
        EXPECT_EQ(room.MaxPlayers(), 4);
        EXPECT_TRUE(room.PublishUserId());
        EXPECT_TRUE(room.Lobby().IsDefault()) << "not among the match rooms";
        EXPECT_EQ(room.PropertiesListedInLobby(), (std::vector<std::string>{"C0", "C1"}));
        EXPECT_EQ(RoomProperties::GetBool(leader.RoomTable(), "Lobby"), true);
        leader.World().MakeCurrent();
        EXPECT_EQ(NetworkManager::CurrentPartyLeaderId(), leader.Rooms().UserId());
        EXPECT_EQ(leader.Scene(), "Lobby") << "a party waits in the menu";
    }

    GamePlayer& linked = StartAt("https://zarn.io/#" + TextHelpers::ToUpper(party) + "/");
    ASSERT_TRUE(InRoomNamed(linked, party));
    // StartAt gives a client no modes, unlike Add, so they are supplied here, before the leader
    // starts the match.
    linked.Net().gameModes = Modes();
    GamePlayer& named = Add("cat");
    named.World().MakeCurrent();
    named.Net().JoinParty(party);
    ASSERT_TRUE(InRoomNamed(named, party));
    Frames(3);
    EXPECT_EQ(Shown(leader, "joined"), 2);
    for (GamePlayer* p : {&leader, &linked, &named}) EXPECT_EQ(p->Scene(), "Lobby");

    named.World().MakeCurrent();
    EXPECT_FALSE(named.Play());
    std::vector<std::string> errors = named.ShownErrors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), "You are not the party leader!"), errors.end());

    leader.World().MakeCurrent();
    // The mode is picked before Play, since the match takes its C0, C2 and player limit from the
    // chosen mode.
    leader.Net().SetCurrentGameMode(3);
    ASSERT_TRUE(leader.Play());
    // Nobody changes rooms: the name is still the party's, but the room no longer counts as a
    // party and its leader reads "none". The static answers belong to one client, so each world is
    // made current in turn.
    for (GamePlayer* p : {&leader, &linked, &named}) {
        ASSERT_TRUE(InMatch(*p)) << p->World().name();
        EXPECT_EQ(p->Room().Name(), party);
        p->World().MakeCurrent();
        EXPECT_FALSE(NetworkManager::CurrentRoomIsParty());
        EXPECT_EQ(NetworkManager::CurrentPartyLeaderId(), "none");
    }
    const services::realtime::Room& room = leader.Room();
    // The party room has been opened up to strangers: it is visible now, and its limit has gone
    // from 4 to 8 while the three friends stay inside.
    EXPECT_TRUE(room.IsVisible());
    EXPECT_TRUE(room.IsOpen());
    EXPECT_EQ(room.MaxPlayers(), 8) << "the mode's limit";
    EXPECT_EQ(RoomProperties::GetInt(room.CustomProperties(), "C0"), 3);
    EXPECT_EQ(RoomProperties::GetInt(room.CustomProperties(), "C2"), 303);
    EXPECT_EQ(room.PlayerCount(), 3);
}

TEST_F(PartyFixture, ConsoleCommandsOpenJoinAndLeaveAPartyAndTheLeaderIsTold) {
    GamePlayer& leader = Add("ann");
    GamePlayer& friendly = Add("ben");
    const std::string party = leader.game->RunConsoleLine("open-party", 0.02f).output;
    ASSERT_TRUE(InRoomNamed(leader, party)) << party;

    ASSERT_TRUE(friendly.game->RunConsoleLine("join-party " + party, 0.02f).success);
    ASSERT_TRUE(InRoomNamed(friendly, party));
    Frames(3);
    EXPECT_EQ(Shown(leader, "joined"), 1);

    ASSERT_TRUE(friendly.game->RunConsoleLine("leave-party", 0.02f).success);
    // Being back on the master server means the leave is finished; the extra frames then let the
    // notice reach the leader.
    ASSERT_TRUE(FramesUntil([&] { return friendly.Rooms().State() == ClientState::ConnectedToMasterServer; }));
    Frames(3);
    EXPECT_EQ(Shown(leader, "left."), 1);
    EXPECT_EQ(leader.Room().PlayerCount(), 1);

    // Leaving is for parties only: a match room stays.
    HostAndJoin({&friendly});
    friendly.World().MakeCurrent();
    friendly.Net().LeaveParty();
    Frames(5);
    EXPECT_TRUE(InMatch(friendly));
}

TEST_F(PartyFixture, NoPartyIsOpenedFromInsideARoomAndItsInviteIsDropped) {
    GamePlayer& a = GameClientsFixture::Add("ann", Modes(), true);
    HostAndJoin({&a});
    a.World().MakeCurrent();
    // The refusal shows in the empty name returned, in one log line and in the cleared invite,
    // which is static state and would otherwise outlive the call.
    EXPECT_EQ(a.Net().OpenParty("friend-uid"), "");
    EXPECT_EQ(a.LogCount("Cannot open lobby while in a room!"), 1);
    EXPECT_EQ(NetworkManager::inviteUidOnPartyJoined(), "") << "a later party must not invite this friend";
    EXPECT_EQ(a.Room().Name(), "arena");
}

TEST_F(PartyFixture, TheLeadersRedirectTakesTheWholePartyToTheNamedRoom) {
    // The name ends in 3, the region digit that the party names of these clients carry too, so
    // following the redirect needs no change of region.
    FillRoom("target3", 1, {{"C0", 0}, {"C1", 2}, {"C2", 600}});
    GamePlayer& leader = Add("ann");
    GamePlayer& member = Add("ben");
    const std::string party = OpenPartyWith(leader, {&member});
    ASSERT_FALSE(party.empty());

    leader.SetRoom({{"redirect", std::string("target3")}});
    for (GamePlayer* p : {&leader, &member}) {
        ASSERT_TRUE(InMatch(*p)) << p->World().name();
        EXPECT_EQ(p->Room().Name(), "target3");
        p->World().MakeCurrent();
        EXPECT_EQ(NetworkManager::urlRoomNameRequest(), "") << "joined, so nothing is pending";
    }
    // Leaving the match goes back to the menu, not into the redirect's room again.
    member.Rooms().LeaveRoom();
    // The first wait sees the leave through, and the two seconds after it give a leftover room
    // request time to act. A request that was still set would pull the member back into the room.
    ASSERT_TRUE(FramesUntil([&] { return member.Rooms().State() == ClientState::ConnectedToMasterServer; }));
    Seconds(2);
    EXPECT_FALSE(member.Rooms().InRoom());
}

// Any member can write any room key; the party keys count only from the leader.
TEST_F(PartyFixture, OnlyTheLeadersLeaderAndRedirectAreObeyed) {
    FillRoom("target3", 1, {{"C0", 0}, {"C1", 2}, {"C2", 600}});
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    const std::string party = OpenPartyWith(ann, {&ben, &cat});
    ASSERT_FALSE(party.empty());
    const std::vector<GamePlayer*> all{&ann, &ben, &cat};
    auto leaderSeenBy = [](GamePlayer& p) {
        p.World().MakeCurrent();
        return NetworkManager::CurrentPartyLeaderId();
    };
    // `ignored` is the running total of refused writes in one client's log, not the number since
    // the last call. It goes 2, 2, 3: the member's "Leader" and "redirect" make two, the accepted
    // handover adds none, and the former leader's redirect is the third.
    auto expectEveryone = [&](const std::string& leader, int ignored) {
        for (GamePlayer* p : all) {
            EXPECT_EQ(p->Room().Name(), party) << p->World().name();
            EXPECT_EQ(leaderSeenBy(*p), leader) << p->World().name();
            EXPECT_EQ(p->LogCount("Party keys ignored: player "), ignored) << p->World().name();
        }
    };
    const std::string annId = ann.Rooms().UserId();
    const std::string catId = cat.Rooms().UserId();

    ben.SetRoom({{"Leader", ben.Rooms().UserId()}});
    Frames(3);
    ben.SetRoom({{"redirect", std::string("target3")}});
    Seconds(2);
    expectEveryone(annId, 2);
    ben.World().MakeCurrent();
    EXPECT_FALSE(ben.Play()) << "still no leader";

    // The leader hands over; from then on its own redirect is a member's.
    ann.SetRoom({{"Leader", catId}});
    Frames(3);
    expectEveryone(catId, 2);
    ann.SetRoom({{"redirect", std::string("target3")}});
    Seconds(2);
    expectEveryone(catId, 3);

    // The new leader's redirect: it leaves the party at once, and the others still follow it.
    cat.SetRoom({{"redirect", std::string("target3")}});
    for (GamePlayer* p : all) {
        ASSERT_TRUE(InMatch(*p)) << p->World().name();
        EXPECT_EQ(p->Room().Name(), "target3");
    }
}

// The leader writes "Leader" back over a forged one, so a member who joins
// later reads the real leader from the room too.
TEST_F(PartyFixture, AForgedLeaderIsWrittenBackForThoseWhoJoinLater) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& dan = Add("dan");
    const std::string party = OpenPartyWith(ann, {&ben});
    ASSERT_FALSE(party.empty());
    const std::string annId = ann.Rooms().UserId();
    ben.SetRoom({{"Leader", ben.Rooms().UserId()}});
    // These frames let the leader's correction reach the room before the next client joins. That
    // client was not there for the forged write, so it has just the stored property to go by.
    Frames(5);

    dan.World().MakeCurrent();
    dan.Net().JoinParty(party);
    ASSERT_TRUE(InRoomNamed(dan, party));
    Frames(3);
    for (GamePlayer* p : {&ann, &ben, &dan}) {
        p->World().MakeCurrent();
        EXPECT_EQ(NetworkManager::CurrentPartyLeaderId(), annId) << p->World().name();
    }
    EXPECT_FALSE(dan.Play()) << "the joiner does not lead";
}

// Leadership does not pass on when the leader leaves: "Leader" still names the
// leader's account, and nobody takes it by writing it meanwhile.
TEST_F(PartyFixture, WithTheLeaderGoneNoMemberTakesTheLeadOrMovesTheParty) {
    FillRoom("target3", 1, {{"C0", 0}, {"C1", 2}, {"C2", 600}});
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    const std::string party = OpenPartyWith(ann, {&ben, &cat});
    ASSERT_FALSE(party.empty());
    const std::string annId = ann.Rooms().UserId();
    ann.World().MakeCurrent();
    ann.Net().LeaveParty();
    ASSERT_TRUE(FramesUntil([&] { return ann.Rooms().State() == ClientState::ConnectedToMasterServer; }));
    Frames(3);

    ben.SetRoom({{"Leader", ben.Rooms().UserId()}});
    Frames(3);
    ben.SetRoom({{"redirect", std::string("target3")}});
    Seconds(2);
    for (GamePlayer* p : {&ben, &cat}) {
        p->World().MakeCurrent();
        EXPECT_EQ(NetworkManager::CurrentPartyLeaderId(), annId) << p->World().name();
        EXPECT_EQ(p->Room().Name(), party) << p->World().name();
        // One refusal for "Leader" and one for "redirect". The writer's own client is checked
        // along with the other, since it too must not obey what it wrote.
        EXPECT_EQ(p->LogCount("Party keys ignored: player "), 2) << p->World().name();
    }
    ben.World().MakeCurrent();
    EXPECT_FALSE(ben.Play());
}

TEST_F(PartyFixture, JoinByNameRefusesBlankAndDigitlessNamesAndTheRoomOneIsIn) {
    GamePlayer& a = Add("ann");
    a.World().MakeCurrent();
    services::realtime::Hashtable hosted{{"C0", 0}, {"C1", 1}, {"C2", 600}};
    ASSERT_TRUE(a.Net().CreateCustom("abcde3", 8, false, &hosted));
    ASSERT_TRUE(InMatch(a));
    struct Row {
        std::string name;
        std::string error;
    };
    // "abcde" lacks the region digit at its end. The last two rows differ in case alone and get
    // the same upper-cased message, although the room's real name is lower case, so the comparison
    // with the current room ignores case.
    for (const Row& row : {Row{"", "Please enter a name!"}, Row{"  ", "Please enter a name!"},
                           Row{"abcde", "Invalid Room Name!"}, Row{"ABCDE3", "Already in room ABCDE3!"},
                           Row{"abcde3", "Already in room ABCDE3!"}}) {
        a.World().MakeCurrent();
        HostPanel::JoinCustomRoom(row.name);
        Frames(2);
        std::vector<std::string> errors = a.ShownErrors();
        EXPECT_NE(std::find(errors.begin(), errors.end(), row.error), errors.end()) << "'" << row.name << "'";
        EXPECT_TRUE(a.Rooms().InRoom());
        EXPECT_EQ(a.Room().Name(), "abcde3");
    }
}

TEST_F(PartyFixture, JoinByNameFromTheMenuJoinsInThisRegionAndSwitchesForAnother) {
    FillRoom("near3", 1, {{"C0", 0}, {"C1", 1}, {"C2", 600}});
    GamePlayer& a = Add("ann");
    a.World().MakeCurrent();
    HostPanel::JoinCustomRoom("NEAR3");
    ASSERT_TRUE(InMatch(a));
    EXPECT_EQ(a.Room().Name(), "near3");

    // A bare realtime client with its own world plays the host in another region. It needs no
    // game, but it has to join the harness so that its connection advances with the frames.
    engine::World farWorld;
    auto& far = backend.Attach(farWorld);
    farWorld.MakeCurrent();
    ASSERT_TRUE(far.ConnectUsingSettings("eu", farWorld.application().version));
    harness.Add(farWorld);
    ASSERT_TRUE(FramesUntil([&] { return far.State() == ClientState::ConnectedToMasterServer; }));
    services::realtime::RoomOptions options;
    options.customRoomProperties = {{"C0", 0}, {"C1", 1}, {"C2", 600}};
    ASSERT_TRUE(far.CreateRoom("far1", options, NetworkManager::staticSqlLobby()));
    ASSERT_TRUE(FramesUntil([&] { return far.InRoom(); }));

    GamePlayer& b = Add("ben");
    b.World().MakeCurrent();
    HostPanel::JoinCustomRoom("far1");
    ASSERT_TRUE(InMatch(b));
    b.World().MakeCurrent();
    EXPECT_EQ(NetworkManager::CloudRegion(), "eu");
    EXPECT_EQ(b.Room().Name(), "far1");
    // Joining in another region goes through a callback that waits for the new master server. An
    // id of 0 means no such callback is left, so a later connect will not join this room again.
    EXPECT_EQ(engine::World::CurrentStatics<HostPanel::Statics>().connectedToMasterId, 0)
        << "the continuation ran once and unsubscribed";
}

TEST_F(PartyFixture, ThePageAddressNamesTheRoomToJoinAndItsRegion) {
    struct Row {
        std::string address;
        std::string room;
        std::string region;
        bool malformed;
    };
    // The name is lower-cased and its last digit picks the region: 1 eu, 2 asia, 3 us, 4 sa. A
    // name after '#' ends at a slash or a second '#'. A '#' with nothing behind it still keeps the
    // query from being used, so "?room=abcde3#" gives no room. "ABCDEF" has no digit: it is kept
    // as a request, falls to us and is reported as malformed.
    const std::vector<Row> rows{
        {"https://zarn.io/", "", "", false},
        {"https://zarn.io/#", "", "", false},
        {"https://zarn.io/#/", "", "", false},
        {"https://zarn.io/#ABCDE1/", "abcde1", "eu", false},
        {"https://zarn.io/#abcde2#later", "abcde2", "asia", false},
        {"https://zarn.io/?room=abcde3", "abcde3", "us", false},
        {"https://zarn.io/?a=1&room=abcde4&b=2", "abcde4", "sa", false},
        {"https://zarn.io/?x=1&room", "", "", false},
        {"https://zarn.io/?room= ", "", "", false},
        {"https://zarn.io/?room=abcde3#", "", "", false},
        {"https://zarn.io/#ABCDEF", "abcdef", "us", true},
    };
    for (const Row& row : rows) {
        GamePlayer& p = StartAt(row.address);
        // One frame is enough for the address to be parsed. The request is cleared once its room
        // is joined, so it is read before more frames run.
        Frames(1);
        p.World().MakeCurrent();
        EXPECT_EQ(NetworkManager::urlRoomNameRequest(), row.room) << row.address;
        EXPECT_EQ(NetworkManager::urlRegionRequest(), row.region) << row.address;
        std::vector<std::string> errors = p.ShownErrors();
        EXPECT_EQ(std::find(errors.begin(), errors.end(), "Malformed URL!") != errors.end(), row.malformed)
            << row.address;
    }
}

TEST_F(PartyFixture, CopyAndPasteButtonsMoveALinkWithoutItsWhitespace) {
    GamePlayer& a = Add("ann");
    a.World().MakeCurrent();
    auto& field = a.World().CreateGameObject("JoinField").AddComponent<engine::InputField>();
    auto& paste = a.World().CreateGameObject("Paste").AddComponent<CopyPasteButton>();
    paste.isPaste = true;
    paste.inputFieldRef = &field;
    // Whitespace goes from the middle as well as the ends: the space in "AB CD", the line break
    // before 3 and the tab all vanish.
    engine::Clipboard::Set(" https://zarn.io/#AB CD\n3\t");
    paste.OnClicked();
    EXPECT_EQ(field.text(), "https://zarn.io/#ABCD3");
    engine::Clipboard::Set(" \n ");
    paste.OnClicked();
    EXPECT_EQ(field.text(), "https://zarn.io/#ABCD3") << "a blank clipboard pastes nothing";

    auto& label = a.World().CreateGameObject("RoomName").AddComponent<engine::Text>();
    auto& copied = a.World().CreateGameObject("CopyLabel").AddComponent<engine::Text>();
    label.text = "AB CD3\r\n";
    auto& copy = a.World().CreateGameObject("Copy").AddComponent<CopyPasteButton>();
    copy.textRef = &label;
    copy.inputFieldRef = &field;
    copy.showCopiedTxtOptional = &copied;
    copy.OnClicked();
    a.World().MakeCurrent();
    EXPECT_EQ(engine::Clipboard::Get(), "ABCD3") << "the label comes before the field";
    std::vector<std::string> shown = a.ShownErrors();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Copied!"), shown.end());
    EXPECT_EQ(copied.text, "Copied!");
    // With clicks at 0 and 0.6 seconds the text is due back at 1.6. The check at 1.2 would already
    // read "Copy" if the second click had not restarted the time, and the one at 1.8 is past the
    // end.
    Seconds(0.6f);
    copy.OnClicked(); // starts the second again
    Seconds(0.6f);
    EXPECT_EQ(copied.text, "Copied!");
    Seconds(0.6f);
    EXPECT_EQ(copied.text, "Copy");
}

TEST_F(PartyFixture, APastedLinkReachesTheFieldButNotTheLog) {
    GamePlayer& a = Add("ann");
    a.World().MakeCurrent();
    DebugNew::debugOverrideEnable() = true;
    auto page = std::make_shared<services::host::ScriptedPage>();
    services::host::HostPage::Of(a.World()).Attach(page);
    auto& field = a.World().CreateGameObject("JoinField").AddComponent<engine::InputField>();
    auto& paste = a.World().CreateGameObject("Paste").AddComponent<CopyPasteButton>();
    paste.isPaste = true;
    paste.inputFieldRef = &field;

    // Read at once from the system clipboard, and delivered later by the page.
    engine::Clipboard::Set("https://zarn.io/#PRIVATE3");
    paste.OnClicked();
    EXPECT_EQ(field.text(), "https://zarn.io/#PRIVATE3");
    // This callback is what the page's delivery ends in. It captures `field` by reference and
    // replaces the whole text, so the second link takes the place of the first instead of being
    // added to it.
    ClipboardReader::currentCallback() = [&](const std::string& text) { field.SetText(text); };
    page->SendMessage("AlltimeUIManager", "OnGotClipboard", "https://zarn.io/#SECRET4");
    Frames(2);
    a.World().MakeCurrent();
    EXPECT_EQ(field.text(), "https://zarn.io/#SECRET4");

    // Two matching lines prove that logging was on during both reads. Without that, the two zero
    // counts below would also hold if nothing had been logged.
    EXPECT_EQ(a.LogCount("OnGotClipboard:"), 2) << "each read is still logged";
    EXPECT_EQ(a.LogCount("PRIVATE3"), 0);
    EXPECT_EQ(a.LogCount("SECRET4"), 0);
}

} // namespace
} // namespace zarn
