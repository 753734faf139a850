/*
 * Plays simulated game clients through the menus that can be used during a match, and checks what
 * the acting client shows and what other clients come to see of it. A test adds clients, brings
 * them into a room, acts on the match object and then lets frames or seconds pass, because timers,
 * replies and room updates take effect later. Store, settings and cursor are reached through
 * static calls, so a client's world is made current before they are used. Rows of a table mostly
 * share one client, so what one row leaves behind meets the next. The texture tests at the end
 * need no clients and work in a bare world.
 */
#include "rooms/MapInfo.h"

#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponClass.h"
#include "combat/Shooter.h"
#include "data/PlayerDataStore.h"
#include "data/User.h"
#include "economy/MissionSlot.h"
#include "economy/PressYToGetSkinPanel.h"
#include "engine/Camera.h"
#include "engine/Clipboard.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/Texture2D.h"
#include "engine/Toggle.h"
#include "engine/World.h"
#include "front/SettingsPanel.h"
#include "modes/MidgameReward.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/CursorController.h"
#include "player/Setup.h"
#include "player/SpectateCamera.h"
#include "rooms/LobbyPlayer.h"
#include "rooms/NetworkManager.h"
#include "services/host/HostPage.h"
#include "services/host/ScriptedPage.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/Player.h"
#include "shell/AlltimeUIManager.h"
#include "shell/PlatformDetector.h"
#include "shell/Popup.h"
#include "shell/SdkManager.h"
#include "shell/TextHelpers.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::host::HostCall;
using services::host::ScriptedPage;
using test::GamePlayer;

struct MenusFixture : test::GameClientsFixture {
    // Hides the base Add so that each client of these tests gets the same mode list. The 600 comes
    // back in the console test, as room property C2 and as 10:00 on the match clock.
    GamePlayer& Add(const std::string& name) { return GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600)}); }
    // The pointer lock is lost on a computer: the pause menu opens.
    static void Pause(GamePlayer& p) {
        // The static calls below name no client, so the world made current here is what ties them
        // to `p`. The mobile flag is cleared before the escape, since the pause wanted here is the
        // one a computer gives.
        p.World().MakeCurrent();
        PlatformDetector::flags().isMobile = false;
        CursorController::StaticOnEscape();
    }
    static bool Paused(GamePlayer& p) { return p.Match().gamePausedPanel->activeSelf(); }
    // Null has two meanings here: the client owns no object at the moment, or it owns one that is
    // not a spectator camera. Tests that must tell them apart look at MyPlayer() as well.
    static SpectateCamera* Spectating(GamePlayer& p) {
        engine::GameObject* mine = p.MyPlayer();
        return mine ? mine->GetComponent<SpectateCamera>() : nullptr;
    }
    // Signs the store in with `values` as the account's record, then raises the user change.
    static void SignIn(GamePlayer& p, const std::string& name, std::map<std::string, std::string> values) {
        p.World().MakeCurrent();
        // The id and the record are in place before the event is raised, so a listener that reads
        // the store finds the new account. Assigning the whole map also drops the keys of an
        // earlier sign-in, which lets rows of a table sign in again without inheriting a badge or
        // clan.
        PlayerDataStore::MYUID() = "uid-" + name;
        PlayerDataStore::localUserData() = std::move(values);
        PlayerDataStore::OnUserChanged().Invoke(User{name, name + "@test.io", "", "uid-" + name}, false);
    }
    // Looks the player up by actor number in the viewer's own picture of the room, so the result
    // is what has reached that viewer and not what `of` has set. A player the viewer does not know
    // gives an empty name.
    std::string NickNameOn(GamePlayer& viewer, GamePlayer& of) {
        const services::realtime::Player* player = viewer.Room().GetPlayer(of.Rooms().LocalPlayer()->ActorNumber());
        return player ? player->NickName() : "";
    }
};

// ---- Pausing and resuming ----

TEST_F(MenusFixture, AnUnforcedResumeWaitsOutTheLockTimerAndAForcedOneDoesNot) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    ASSERT_TRUE(FramesUntil([&] { return ann.MyPlayer() != nullptr; }));
    Pause(ann);
    ASSERT_TRUE(Paused(ann));

    // The wait lies between the two attempts: one second after the pause a resume is ignored, 1.6
    // seconds after it one succeeds. The spectating test waits 1.6 seconds before its resumes for
    // the same reason.
    Seconds(1);
    ann.Match().ResumeGamePressed();
    EXPECT_TRUE(Paused(ann)) << "the key that released the pointer must not resume at once";
    Seconds(0.6f);
    ann.Match().ResumeGamePressed();
    EXPECT_FALSE(Paused(ann));
    EXPECT_TRUE(CursorController::isCursorLocked());
    EXPECT_FALSE(ann.Match().defaultCamera->gameObject().activeSelf());

    // No time passes between this pause and the resume, so the lock timer cannot have run out and
    // the forced resume must have gone past it. Unlike the plain resume above, this one leaves the
    // default camera on.
    Pause(ann);
    ann.Match().ResumeGame(true, true);
    EXPECT_FALSE(Paused(ann)) << "a team choice resumes at any time";
    EXPECT_TRUE(ann.Match().defaultCamera->gameObject().activeSelf());
}

TEST_F(MenusFixture, ThePauseMenuShowsThePlayerAndHidesTheMissionsRowWithoutMissions) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    ASSERT_TRUE(FramesUntil([&] { return ann.MyPlayer() != nullptr; }));
    ann.World().MakeCurrent();
    // Stored before the menu opens, so that the coin label has a value with a thousands separator
    // to show.
    PlayerDataStore::SetInt("coins", 12345);
    Pause(ann);
    MapInfo& match = ann.Match();
    EXPECT_EQ(match.usernameTxt->text, ann.Rooms().NickName());
    EXPECT_EQ(match.coinTxts[0]->text, "12,345");
    EXPECT_FALSE(match.defaultCamera->gameObject().activeSelf()) << "the player's own camera shows";
    ASSERT_TRUE(match.lobbyPlayer);
    // Passed to GetCurrentClass by reference as its argument; the test itself needs just the
    // returned class, whose first weapon index the menu's character must carry.
    int classIndex = 0;
    const WeaponClass* current = WeaponCarrier::instance()->GetCurrentClass(classIndex);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(match.lobbyPlayer->weaponIndex, current->finalWeaponIndexes().front()) << "the menu's character holds the class's first weapon";
    ASSERT_FALSE(match.missionSlots.empty());
    // The slot's parent is the row itself, so this checks that the whole row is hidden and not
    // just one slot.
    EXPECT_FALSE(match.missionSlots[0]->transform().parent()->gameObject().activeSelf());

    // The page name does two jobs: in capitals it titles the leave panel, and as given it is kept
    // as the window to open in the lobby. Closing the panel must clear the second as well.
    match.OnLeftNavButtonPressed("shop");
    EXPECT_EQ(match.leavePanelTopText->text, "SHOP PAGE");
    EXPECT_EQ(MapInfo::lobbyRequestWindow(), "shop");
    EXPECT_TRUE(match.leavePanel->gameObject().activeSelf());
    match.CloseLeavePanel();
    EXPECT_EQ(MapInfo::lobbyRequestWindow(), "") << "a cancelled leave opens no window later";

    // Opened again so that the end of the match has a panel to close. The closing is waited for
    // over frames, as it need not happen within OnGameEnded.
    match.OnLeftNavButtonPressed("clans");
    match.OnGameEnded(0);
    EXPECT_TRUE(FramesUntil([&] { return !match.leavePanel->gameObject().activeSelf(); }))
        << "the end of the match closes the leave panel";
}

TEST_F(MenusFixture, ThePauseCharacterIsDrawnIntoThePictureBySizeOfTheScreenEachTick) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    MapInfo& match = ann.Match();
    ASSERT_TRUE(match.lobbyRenderCamera);
    engine::Camera& camera = *match.lobbyRenderCamera;
    EXPECT_TRUE(camera.orthographic);
    EXPECT_EQ(camera.targetTexture, match.playerRT);
    // Being a child of the character, the camera moves with it and keeps it in the picture.
    EXPECT_TRUE(camera.transform().IsChildOf(match.lobbyPlayer->transform()));
    Pause(ann);
    ASSERT_TRUE(camera.gameObject().activeInHierarchy());
    EXPECT_NE(engine::Camera::FindAnyCamera(), &camera) << "what faces the view must not face the picture";

    struct Case {
        const char* name;
        int width, height;
        bool bombDefuse;
        float renderScale;
        float size;
    };
    // Half the resolution gives half the size: 1.0625 becomes 0.53125. With bomb defuse the size
    // is divided by the render scale, 1.0625 / 0.5 = 2.125, while the rows without it ignore their
    // 0.9. A scale of zero cannot be divided by and leaves the size at 1.0625.
    const Case cases[] = {
        {"full HD", 1920, 1080, false, 0.9f, 1.0625f},
        {"a small window", 960, 540, false, 0.9f, 0.53125f},
        {"bomb defuse makes up for the render scale", 1920, 1080, true, 0.5f, 2.125f},
        {"a render scale of zero is none", 1920, 1080, true, 0, 1.0625f},
    };
    // Created at the first bomb defuse row and kept from then on, so rows without bomb defuse have
    // to come before it in the table.
    engine::Ref<SearchAndDestroyManager> bomb;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ann.World().MakeCurrent();
        engine::Screen::SetResolution(c.width, c.height);
        SettingsPanel::CurrentRenderScaleWeb() = c.renderScale;
        if (c.bombDefuse && !bomb) bomb = ann.World().CreateGameObject("Bomb").AddComponent<SearchAndDestroyManager>();
        // The size is worked out on a tick and not when the resolution changes, so the test waits
        // a little over a second before reading it.
        Seconds(1.1f);
        EXPECT_FLOAT_EQ(camera.orthographicSize, c.size);
    }
}

TEST_F(MenusFixture, SpectatingReplacesThePlayerForEveryoneAndResumingAgainRespawns) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    // Noted before the swap, because MyViewId() names the camera's view afterwards and the old
    // number is needed to see the player's copy vanish on ben.
    const int playerView = ann.MyViewId();

    Pause(ann);
    ann.Match().spectateToggle->SetIsOn(true);
    Seconds(1.6f);
    ann.Match().ResumeGamePressed();
    // The old object goes first and the new one follows later: three frames after the resume ann
    // owns nothing, and on the fourth the camera is there. Code that asks for the player's object
    // during a swap has to cope with null.
    Frames(3);
    EXPECT_EQ(ann.MyPlayer(), nullptr) << "the player is gone before the camera comes";
    Frames(1);
    ASSERT_NE(Spectating(ann), nullptr);
    EXPECT_FALSE(Paused(ann));
    const int cameraView = ann.MyViewId();
    // Both halves must hold at once on ben: the new copy has arrived and the old one is gone.
    // Waiting for the arrival alone would miss a player left standing beside the camera.
    EXPECT_TRUE(FramesUntil([&] {
        return ben.CopyOf<SpectateCamera>(cameraView) && !ben.CopyOf<services::realtime::NetworkView>(playerView);
    }));

    Pause(ann);
    ann.Match().spectateToggle->SetIsOn(false);
    Seconds(1.6f);
    ann.Match().ResumeGamePressed();
    // The way back has the same gap of frames as the way into spectating, and again ends with a
    // new view id and not the one the player had at the start.
    Frames(3);
    EXPECT_EQ(ann.MyPlayer(), nullptr);
    Frames(1);
    ASSERT_NE(ann.MyPlayer(), nullptr);
    EXPECT_NE(ann.MyPlayer()->GetComponent<Shooter>(), nullptr);
    const int respawned = ann.MyViewId();
    EXPECT_TRUE(FramesUntil([&] {
        return ben.CopyOf<Shooter>(respawned) && !ben.CopyOf<services::realtime::NetworkView>(cameraView);
    }));
}

TEST_F(MenusFixture, AClassChangeShowsInThePauseMenuAndReachesThePlayerEverywhere) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    PlayTogether({&ann, &ben});
    ann.World().MakeCurrent();
    // Picks a class that differs from the current one, so the change can be seen: from 1 it goes
    // to 2, from any other to 1.
    const int next = WeaponCarrier::currentClassIndex() == 1 ? 2 : 1;
    ann.Match().ChangeClassTo(next);
    ann.World().MakeCurrent();
    EXPECT_EQ(WeaponCarrier::currentClassIndex(), next);
    EXPECT_EQ(ann.Match().currentClassTxt->text, WeaponCarrier::instance()->data->classes.at(static_cast<std::size_t>(next))->name);
    const int view = ann.MyViewId();
    // The copy is null until it exists on ben, hence the check before its class is read. The class
    // index has to travel through the room, so it is polled.
    EXPECT_TRUE(FramesUntil([&] {
        Shooter* copy = ben.CopyOf<Shooter>(view);
        return copy && copy->myClassIndex == next;
    }));
}

// ---- The name tag ----

TEST_F(MenusFixture, TheNameTagCarriesTheFirstBadgeOnlyWhenSignedIn) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    HostAndJoin({&ann, &ben});
    struct Case {
        std::map<std::string, std::string> record;
        bool signedIn;
        std::string nick;
    };
    // The badges have a fixed order: verified gives sprite 0, verifiedyellow sprite 1 and
    // verifiedgreen sprite 2, and the first one set wins. In the second row yellow and green are
    // both set and yellow shows. A stored "0" counts as not set.
    const Case cases[] = {
        {{{"verified", "1"}, {"verifiedgreen", "1"}}, true, "<sprite=0>ann"},
        {{{"verifiedyellow", "1"}, {"verifiedgreen", "1"}}, true, "<sprite=1>ann"},
        {{{"verifiedgreen", "1"}}, true, "<sprite=2>ann"},
        {{{"verified", "0"}}, true, "ann"},
        {{{"verified", "1"}}, false, "ann"},
    };
    for (const Case& c : cases) {
        if (c.signedIn) {
            SignIn(ann, "ann", c.record);
        } else {
            // The signed-out row has no account, so its value goes into the device's preferences,
            // as a number where the account record holds text. The verified flag found there must
            // not earn a badge.
            ann.World().MakeCurrent();
            PlayerDataStore::MYUID().clear();
            for (const auto& [key, value] : c.record) ann.World().prefs().SetInt(key, std::stoi(value));
            PlayerDataStore::OnUserChanged().Invoke(User{"ann", "", "", ""}, false);
        }
        EXPECT_EQ(ann.Match().usernameTxt->text, c.nick);
        EXPECT_TRUE(FramesUntil([&] { return NickNameOn(ben, ann) == c.nick; })) << c.nick << " on ben: " << NickNameOn(ben, ann);
    }
    ann.World().MakeCurrent();
    // Checked after the last two rows, which show no badge: the flag remembers that one was seen
    // earlier and is not taken back.
    EXPECT_TRUE(SdkManager::verifiedEverDetected());
    EXPECT_EQ(SdkManager::currentBannerState1(), BannerState::Hidden);
}

TEST_F(MenusFixture, TheClanRecordAddsTheTagOrClearsAClanThatIsGone) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    HostAndJoin({&ann, &ben});
    auto page = std::make_shared<ScriptedPage>();
    services::host::HostPage::Of(ann.World()).Attach(page);
    // Captured by reference in the handler below, so each row can change the answer without
    // registering a new handler.
    std::string reply;
    page->On("getDataRaw", [&](const HostCall& call, ScriptedPage& p) {
        // The last argument of the read identifies the waiting request. It goes back after the
        // "&", and that is how the store matches an answer to its question.
        p.SendMessage(PlayerDataStore::HOST_OBJECT_NAME, "OnGotData", reply + "&" + std::get<std::string>(call.args.back()));
    });
    struct Case {
        std::string tag, reply;
        std::string nick, storedTagAfter;
        bool fetched;
    };
    // An answer of "null" or nothing means the clan is gone, and the stored tag is emptied. An
    // answer that cannot be parsed proves nothing, so the tag stays stored and is merely left out
    // of the name. Colours of six and of eight hex digits are both taken. With a colour that is
    // not plain hex the tag still shows, uncoloured; with markup in the clan's name the tag is
    // dropped altogether.
    const Case cases[] = {
        {"ABC", R"({"name":"ABC","color":"FF8800FF","leader":"u9"})", "<sprite=0><color=#FF8800FF>[ABC] </color>ann", "ABC", true},
        {"ABC", "\"null\"", "<sprite=0>ann", "", true},
        {"ABC", "", "<sprite=0>ann", "", true},
        {"ABC", "not json", "<sprite=0>ann", "ABC", true},
        // A tag that would read another record is never looked up.
        {"../users/uid-ben", "", "<sprite=0>ann", "../users/uid-ben", false},
        // A colour or tag that would write tags into the name is left out of it.
        {"ABC", R"({"name":"ABC","color":"FFFFFF00><sprite=1></color><color=#FF0000FF","leader":"u9"})",
         "<sprite=0>[ABC] ann", "ABC", true},
        {"ABC", R"({"name":"AB</color><sprite=2>","color":"FF8800","leader":"u9"})", "<sprite=0>ann", "ABC", true},
        {"ABC", R"({"name":"ABC","color":"FF8800","leader":"u9"})", "<sprite=0><color=#FF8800>[ABC] </color>ann", "ABC", true},
    };
    for (const Case& c : cases) {
        reply = c.reply;
        // The page keeps the calls of all rows, so a read made by this row shows as growth over
        // the count taken here.
        const std::size_t asked = page->CallsTo("getDataRaw").size();
        // Signing in afresh puts the tag back that an earlier row may have had emptied.
        SignIn(ann, "ann", {{"verified", "1"}, {"clan", c.tag}});
        Frames(2);
        ann.World().MakeCurrent();
        const auto calls = page->CallsTo("getDataRaw");
        EXPECT_EQ(calls.size() > asked, c.fetched) << c.tag;
        if (c.fetched) {
            EXPECT_EQ(calls.back().args[1], services::host::HostArg{std::string("clans/") + c.tag});
        }
        // The default "?" tells a missing key from an emptied one: a cleared clan must still be
        // stored, as an empty text.
        EXPECT_EQ(PlayerDataStore::GetString("clan", "?"), c.storedTagAfter) << c.reply;
        EXPECT_EQ(ann.Match().usernameTxt->text, c.nick) << c.reply;
        EXPECT_TRUE(FramesUntil([&] { return NickNameOn(ben, ann) == c.nick; })) << c.reply;
    }
}

// A client that sends its nickname straight to the rooms service, past the
// game's cleaning: one too large for the service is refused to it alone, and a
// long one that gets through is cleaned on the way into every other client.
TEST_F(MenusFixture, TheRoomsServiceRefusesAHugeNicknameAndALongOneIsCleanedWhereItArrives) {
    GamePlayer& ann = Add("ann");
    GamePlayer& ben = Add("ben");
    GamePlayer& cat = Add("cat");
    // 40001 characters, far below the service's limit of 524288 bytes, so it gets through. The
    // opening "<" is never closed and therefore forms no tag that stripping could remove.
    const std::string opened = "<" + std::string(40000, 'a');
    ben.World().MakeCurrent();
    ben.Rooms().SetNickName(opened);
    PlayTogether({&ann, &ben});

    ann.World().MakeCurrent();
    EXPECT_EQ(NickNameOn(ann, ben), opened) << "below the limit, it is passed on";
    // The label is looked up on ann's copy of ben's player, inactive children included, because
    // the cleaning under test happens on the receiving side. The room itself still holds the full
    // name.
    auto* label = ann.CopyOf<services::realtime::NetworkView>(ben.MyViewId())->GetComponentInChildren<zarn::Setup>(true);
    ASSERT_TRUE(label && label->nickNameTxt);
    // The cleaned label keeps the "<" and 64 of the 40000 letters.
    EXPECT_EQ(label->nickNameTxt->text, "<" + std::string(64, 'a'));

    // 1 << 20 is 1048576 characters. The logged size of 1048578 bytes is two more than that and
    // about twice the limit.
    const std::string huge(1 << 20, 'x');
    ben.World().MakeCurrent();
    ben.Rooms().SetNickName(huge);
    Frames(5);
    EXPECT_EQ(NickNameOn(ann, ben), opened) << "the refused name never reaches the room";
    EXPECT_EQ(ben.LogCount("Player properties not set: property #255 is 1048578 bytes, above the limit of 524288"), 1);
    EXPECT_TRUE(ann.Rooms().InRoom());

    // Nor does a client join with one.
    cat.World().MakeCurrent();
    cat.Rooms().SetNickName(huge);
    bool canPlay = false;
    cat.Net().PlayCustomJoin("arena", canPlay);
    // A refused join leaves no event to wait for, so a fixed second passes before the room is
    // checked. The count of two then shows that ben, too, stayed in after his refusal.
    Seconds(1);
    EXPECT_FALSE(cat.Rooms().InRoom());
    EXPECT_EQ(ann.Room().PlayerCount(), 2);
}

TEST_F(MenusFixture, SetNicknameCleansTheNameAndRefusesBlankOnes) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    struct Case {
        std::string given, nick;
    };
    // Tags are stripped and their content kept. 63 characters pass unchanged, while 64 are
    // replaced by "ZarnLover". The rows depend on their order: the blank one expects the name left
    // by the row before it. "Guest" ends as an empty name.
    const Case cases[] = {
        {"<b>Bold</b>Bob", "BoldBob"},
        {std::string(63, 'x'), std::string(63, 'x')},
        {std::string(64, 'x'), "ZarnLover"},
        {"   ", "ZarnLover"}, // blank: the last name stays
        {"Guest", ""},
    };
    for (const Case& c : cases) {
        ann.Match().SetNickname(c.given);
        EXPECT_EQ(ann.Rooms().NickName(), c.nick) << c.given;
        // The name must reach the rooms service and the saved preferences alike, or the next start
        // would bring back another one.
        EXPECT_EQ(ann.World().prefs().GetString("nickname"), c.nick) << c.given;
    }
}

// ---- Invite ----

TEST_F(MenusFixture, TheInviteCopiesTheRoomOnPhonesAndTheLabelComesBackAfterTheLastPress) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    MapInfo& match = ann.Match();
    match.InviteFriend();
    ann.World().MakeCurrent();
    EXPECT_EQ(engine::Clipboard::Get(), "I'm playing Zarn.io! Join room " + ann.Room().Name() + " on region: " +
                                            TextHelpers::ToUpper(NetworkManager::CloudRegion()) + " to play with me!");
    EXPECT_TRUE(match.invitePopup->gameObject().activeSelf());
    EXPECT_EQ(match.inviteTxt->text, "<size=28px>Copied!");
    // With presses at 0 and 1 second, the label still reads "Copied!" at 2 and is back at 2.5, so
    // the reset comes more than 1 and at most 1.5 seconds after a press. The first press's reset
    // would have been due before the 2 second mark.
    Seconds(1);
    match.InviteFriend();
    Seconds(1);
    EXPECT_EQ(match.inviteTxt->text, "<size=28px>Copied!") << "the first press's reset was cancelled";
    Seconds(0.5f);
    EXPECT_EQ(match.inviteTxt->text, "Invite");
}

// ---- Mid-match reward ----

TEST_F(MenusFixture, TheMidMatchOfferNeedsFortySecondsLeftAndAQualifyingOffer) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    MapInfo& match = ann.Match();
    // The rows are measured against these three values: 500 coins, 3600 of playtime and a
    // "gotTheHat" that is not zero.
    PlayerDataStore::SetInt("coins", 500);
    PlayerDataStore::SetInt("playtime", 3600);
    PlayerDataStore::SetInt("gotTheHat", 1);
    struct Case {
        const char* name;
        double secondsLeft;
        std::function<void(MidgameReward&)> tweak;
        bool offered;
    };
    // The limits include their own value in spite of "more" and "less" in the names: 3600 passes
    // showIfPlaytimeIsMoreThan = 3600 and 500 passes showIfZPIsLessThan = 500. One step further
    // fails, as with 3599 and 501. A key that was never set counts as zero.
    const Case cases[] = {
        {"39 s left", 39, nullptr, false},
        {"40 s left", 40, nullptr, true},
        {"excluded channel", 100, [](MidgameReward& r) { r.excludeSdkTypes = {SdkType::Android}; }, false},
        {"value not zero", 100, [](MidgameReward& r) { r.prefsValueMustBeZeroOn = "gotTheHat"; }, false},
        {"value zero", 100, [](MidgameReward& r) { r.prefsValueMustBeZeroOn = "neverSet"; }, true},
        {"played too long", 100, [](MidgameReward& r) { r.showIfPlaytimeIsLessThan = 3599; }, false},
        {"bounds included", 100, [](MidgameReward& r) { r.showIfPlaytimeIsMoreThan = 3600; r.showIfZPIsLessThan = 500; }, true},
        {"too poor", 100, [](MidgameReward& r) { r.showIfZPIsMoreThan = 501; }, false},
    };
    for (const Case& c : cases) {
        // A new object for each row keeps one row's tweak out of the next and lets the panel's
        // offer be recognised by its pointer.
        auto offer = std::make_shared<MidgameReward>();
        offer->showIfZPIsLessThan = 1000000;
        if (c.tweak) c.tweak(*offer);
        match.midgameRewards = {offer};
        match.pressYToGetSkinPanel->Init(0, nullptr, nullptr);
        // A row that made an offer ends with the next check scheduled. Without this cancel, the
        // IsInvoking test of the following row would see that leftover.
        match.CancelInvoke(MapInfo::CHECK_FOR_MIDGAME_REWARD);
        // Written directly in place of waiting for the match clock. No frame runs before the
        // check, so the value is still the row's when it is read.
        match.lastKnownTimerInSeconds = c.secondsLeft;

        match.CheckForMidgameReward();
        EXPECT_EQ(match.pressYToGetSkinPanel->midgameReward == offer, c.offered) << c.name;
        EXPECT_FALSE(match.IsInvoking(MapInfo::CHECK_FOR_MIDGAME_REWARD)) << c.name << ": nothing more is scheduled";
        if (c.offered) {
            // Called by hand as if the player had dealt with the offer; this callback is what
            // schedules the next check.
            match.pressYToGetSkinPanel->onClaimedOrClosed();
            EXPECT_TRUE(match.IsInvoking(MapInfo::CHECK_FOR_MIDGAME_REWARD)) << c.name << ": the next check follows the offer";
        }
    }
}

// ---- Console ----

TEST_F(MenusFixture, ConsoleCommandsTellWhoThisIsAndReadRoomProperties) {
    GamePlayer& ann = Add("ann");
    auto run = [&](const std::string& line) { return ann.game->RunConsoleLine(line, 1.0f / 60).output; };
    EXPECT_EQ(run("checkRoomProp C2"), "room-is-null!");
    EXPECT_EQ(run("whoami").find("matchinfo"), std::string::npos) << "no match outside a room";

    HostAndJoin({&ann});
    EXPECT_EQ(run("checkRoomProp C2"), "600");
    EXPECT_EQ(run("checkRoomProp nothingHere"), "value for this key doesn't exist!");
    const std::string me = run("whoami");
    // rfind with position 0 can match at the very start alone, which makes this a starts-with
    // test. The uid line looked for next is empty because nobody has signed in.
    EXPECT_EQ(me.rfind("NickName: " + ann.Rooms().NickName() + "\nTeam: none\n", 0), 0u) << me;
    EXPECT_NE(me.find("  -uid: \n"), std::string::npos) << me;
    const std::string matchInfo = "matchinfo: Free For All_" + AlltimeUIManager::SceneNameFromBuildIndex(1) + "\n10:00\n";
    EXPECT_TRUE(me.ends_with(matchInfo)) << me;
}

TEST_F(MenusFixture, FreeZPWithoutAWatchedAdGivesNothingAndAsksToDisableTheBlocker) {
    GamePlayer& ann = Add("ann");
    HostAndJoin({&ann});
    ann.World().MakeCurrent();
    PlayerDataStore::SetInt("coins", 40);
    ann.game->RunConsoleLine("FreeZP", 1.0f / 60);
    // Gives the command time to run its course, so that unchanged coins mean a refusal and not a
    // reward still on its way.
    Frames(2);
    EXPECT_EQ(PlayerDataStore::GetInt("coins", 0), 40);
    const std::vector<std::string> shown = ann.ShownErrors();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Disable Your AdBlocker!"), shown.end());
}

// ---- Low-texture mode ----

struct LowTextureFixture : ::testing::Test {
    engine::World world;
    MapInfo* map = nullptr;
    void SetUp() override {
        world.MakeCurrent();
        map = &world.CreateGameObject("Map").AddComponent<MapInfo>();
    }
    // The default argument is evaluated at each call, so renderers made without a material get one
    // each and do not share it.
    engine::MeshRenderer& Renderer(std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>()) {
        auto& renderer = world.CreateGameObject("Box").AddComponent<engine::MeshRenderer>();
        renderer.material = std::move(material);
        return renderer;
    }
    // Counts the renderers already converted, inactive ones included, by their shader name. It
    // relies on a fresh material not being called "Standard".
    int Plain() const {
        int count = 0;
        for (auto* renderer : world.FindObjectsOfType<engine::MeshRenderer>(true)) count += renderer->material->shader == "Standard";
        return count;
    }
};

// Builds a texture n pixels wide and one high, so the index given to `pixel` is also the x
// position.
std::shared_ptr<engine::Texture2D> Filled(int n, std::function<engine::Color(int)> pixel, bool readable = true) {
    auto texture = std::make_shared<engine::Texture2D>(n, 1);
    for (int i = 0; i < n; ++i) texture->pixels.push_back(pixel(i));
    texture->isReadable = readable;
    return texture;
}

TEST_F(LowTextureFixture, TenRenderersAFrameUntilTheLast) {
    for (int i = 0; i < 25; ++i) Renderer();
    map->StartRemovingTextures();
    // The first batch is converted within the call itself and each step takes ten more: 10, 20,
    // then the remaining 5 of 25.
    EXPECT_EQ(Plain(), 10);
    world.Step(1.0f / 60);
    EXPECT_EQ(Plain(), 20);
    world.Step(1.0f / 60);
    EXPECT_EQ(Plain(), 25);
}

TEST_F(LowTextureFixture, EachMaterialBecomesItsAverageColourDimmedWhenBright) {
    const engine::Color blue{0.2f, 0.4f, 0.6f, 1};
    struct Case {
        const char* name;
        std::function<void(engine::Material&)> build;
        engine::Color expected;
    };
    // Bright colours are halved in r, g and b while alpha stays: (1, 0.8, 0.2) becomes (0.5, 0.4,
    // 0.1); blue is dark enough to stay as it is. In the 200 pixel row the even pixels are black
    // and the odd ones white, so a step of two meets black alone where a full average would be
    // grey. A texture name that is present but holds null gives its own dark green, unlike a
    // material with no texture, which turns black.
    const Case cases[] = {
        {"main texture", [&](engine::Material& m) { m.mainTexture = Filled(50, [&](int) { return blue; }); }, blue},
        {"bright is halved", [](engine::Material& m) { m.mainTexture = Filled(4, [](int) { return engine::Color{1, 0.8f, 0.2f, 1}; }); },
         {0.5f, 0.4f, 0.1f, 1}},
        {"grid before the main texture",
         [&](engine::Material& m) {
             m.mainTexture = Filled(4, [](int) { return engine::Color::white(); });
             m.textures["Grid"] = Filled(4, [&](int) { return blue; });
         },
         blue},
        {"every second of 200 pixels sampled",
         [](engine::Material& m) {
             m.mainTexture = Filled(200, [](int i) { return i % 2 ? engine::Color::white() : engine::Color::black(); });
         },
         engine::Color::black()},
        {"unreadable is read through a copy", [&](engine::Material& m) { m.mainTexture = Filled(8, [&](int) { return blue; }, false); }, blue},
        {"no texture", [](engine::Material&) {}, engine::Color::black()},
        {"no pixels", [](engine::Material& m) { m.mainTexture = std::make_shared<engine::Texture2D>(4, 4); }, engine::Color::black()},
        {"named texture missing", [](engine::Material& m) { m.textures["_MainTex"] = nullptr; }, {0, 0.5f, 0, 1}},
    };
    std::vector<engine::MeshRenderer*> renderers;
    for (const Case& c : cases) {
        auto material = std::make_shared<engine::Material>();
        material->shader = "Custom/Toon";
        c.build(*material);
        renderers.push_back(&Renderer(material));
    }
    // One call is enough, as the eight rows fit into the first batch of ten. More than ten rows
    // would need a world step before the checks.
    map->StartRemovingTextures();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        // Read again through the renderer, so the check holds whether its material was replaced or
        // changed in place.
        const engine::Material& plain = *renderers[i]->material;
        EXPECT_EQ(plain.shader, "Standard") << cases[i].name;
        EXPECT_EQ(plain.mainTexture, nullptr) << cases[i].name;
        EXPECT_NEAR(plain.color.r, cases[i].expected.r, 1e-5) << cases[i].name;
        EXPECT_NEAR(plain.color.g, cases[i].expected.g, 1e-5) << cases[i].name;
        EXPECT_NEAR(plain.color.b, cases[i].expected.b, 1e-5) << cases[i].name;
        EXPECT_NEAR(plain.color.a, cases[i].expected.a, 1e-5) << cases[i].name;
    }
}

} // namespace
} // namespace zarn
