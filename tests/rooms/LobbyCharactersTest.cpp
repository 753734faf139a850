/*
 * Runs several game clients side by side and checks how a lobby character's look, weapon and dance
 * travel from its owner to the party cards of the others. A change made on one client's own
 * character goes out as player properties or as a dance event, and a few frames later the tests
 * read the card on another client. Singletons are looked up in the current world, so that world
 * has to be switched before a client's menu, catalogue or key bindings are used. Further tests
 * cover the dance key, the weapons that modes force, the delayed end-of-match dance and the click
 * on a card.
 */
#include "rooms/LobbyPlayer.h"

#include "catalogue/RoomProperties.h"
#include "catalogue/WeaponCarrier.h"
#include "combat/Weapon.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/PlayerPrefs.h"
#include "engine/RawImage.h"
#include "engine/World.h"
#include "menus/LobbyPlayerUI.h"
#include "menus/UIManager.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/CharacterSkinManager.h"
#include "player/KeybindManager.h"
#include "rooms/NetworkManager.h"
#include "rooms/PartyPlayer.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/SdkManager.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace zarn {
namespace {

using services::realtime::Hashtable;
using services::realtime::Value;
using test::GamePlayer;

struct LobbyCharacters : test::GameClientsFixture {
    GamePlayer& Add(const std::string& name) {
        return GameClientsFixture::Add(name, {test::TestMode(0, "Free For All", 600)});
    }

    // The singleton lookup takes no world, so p's world is made current first. It stays current
    // afterwards, also for callers of Own and CardOf, which go through here.
    static UIManager& Menu(GamePlayer& p) {
        p.World().MakeCurrent();
        return *UIManager::TryGetInstance();
    }
    static LobbyPlayer& Own(GamePlayer& p) { return *Menu(p).lobbyPlayer->gameObject().GetComponent<LobbyPlayer>(); }
    static const WeaponCarrierData& Catalogue(GamePlayer& p) {
        p.World().MakeCurrent();
        return *WeaponCarrier::instance()->data;
    }
    static int Actor(GamePlayer& p) { return p.Rooms().LocalPlayer()->ActorNumber(); }
    // The shown card of `p` that tracks `actor`; null when none does.
    static LobbyPlayerUI* CardOf(GamePlayer& p, int actor) {
        for (const auto& card : Menu(p).lobbyPlayerUIs)
            if (card && card->gameObject().activeSelf() && card->trackActorNumber == actor) return card.get();
        return nullptr;
    }
    // The actor number is read on the shown player's client but searched among p's cards, so both
    // must be in the same room.
    static LobbyPlayerUI* CardOf(GamePlayer& p, GamePlayer& shown) { return CardOf(p, Actor(shown)); }
    static int Weapon(GamePlayer& p, const std::string& name) {
        return WeaponCarrier::FindIndexByName(Catalogue(p).allWeapons, name);
    }
    // A null card or one without a character counts as not dancing. A false answer alone therefore
    // doesn't prove that the card exists.
    static bool Dancing(const LobbyPlayerUI* card) { return card && card->myLobbyPlayer && card->myLobbyPlayer->IsDancing(); }

    // `leader` opens a party, the others join it, and every card is filled.
    void Party(GamePlayer& leader, std::initializer_list<GamePlayer*> members) {
        ASSERT_FALSE(OpenPartyWith(leader, members).empty());
        Frames(10);
    }
    // The key is taken from the current bindings rather than written out, and one frame is run so
    // that the tap is seen.
    void PressDance(GamePlayer& p) {
        p.World().MakeCurrent();
        p.World().input().TapKey(KeybindManager::currentKeys()[KeybindManager::kDance]);
        Frames(1);
    }
};

TEST_F(LobbyCharacters, TheOwnLookIsPublishedAndShownOnTheOtherMembersCards) {
    GamePlayer& ann = Add("ann");
    GamePlayer& bob = Add("bob");
    Party(ann, {&bob});
    const int ak = Weapon(ann, "AK47");
    // A weapon skin index is a position in allWeaponSkins, a list of its own, and not a position
    // within the weapon's skins.
    const int vulcan = WeaponCarrier::FindIndexByName(Catalogue(ann).allWeaponSkins, "AK47 Vulcan");
    ASSERT_GE(ak, 0);
    ASSERT_GE(vulcan, 0);
    LobbyPlayer& own = Own(ann);
    own.SetWeapon(ak, vulcan);
    own.RefreshSkin(5, 3);
    Frames(5);

    // The properties are read from bob's copy of the room, so the values compared have really
    // crossed the network and are not ann's local state.
    const services::realtime::Player* annSeenByBob = bob.Room().GetPlayer(Actor(ann));
    ASSERT_NE(annSeenByBob, nullptr);
    const Hashtable& published = annSeenByBob->CustomProperties();
    EXPECT_EQ(RoomProperties::GetInt(published, "weaponIndex"), ak);
    EXPECT_EQ(RoomProperties::GetInt(published, "weaponSkinIndex"), vulcan);
    EXPECT_EQ(RoomProperties::GetInt(published, "characterSkinIndex"), 5);
    EXPECT_EQ(RoomProperties::GetInt(published, "hatIndex"), 3);

    LobbyPlayerUI* card = CardOf(bob, ann);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->playerNameTxt->text, ann.Rooms().NickName());
    // A missing level turns into "-1" here, so the comparison reports a mismatch instead of
    // reading an empty optional.
    EXPECT_EQ(card->levelTxt->text, std::to_string(RoomProperties::GetInt(published, "level").value_or(-1)));
    EXPECT_TRUE(card->crownLeaderIcon->activeSelf()) << "ann leads the party";
    ASSERT_NE(card->myLobbyPlayer, nullptr);
    LobbyPlayer& shown = *card->myLobbyPlayer;
    EXPECT_TRUE(shown.isPartyPlayer);
    EXPECT_EQ(shown.skinIndex, 5);
    EXPECT_EQ(shown.hatIndex, 3);
    EXPECT_EQ(shown.characterSkinManager->currentUpdatedInstantCharacterSkinIndex, 5);
    EXPECT_EQ(shown.weaponIndex, ak);
    ASSERT_NE(shown.currentGlobalWeapon, nullptr);
    EXPECT_EQ(shown.currentGlobalWeapon->gameObject().name(), "AK47");
    EXPECT_EQ(shown.currentGlobalWeapon->RequestedSkinTexture(), "weapon-skins/texture/ak47-vulcan");
    EXPECT_FALSE(shown.currentGlobalWeapon->isLocal);
    EXPECT_EQ(shown.currentGlobalWeapon->gameObject().layer(), LobbyPlayer::CHARACTER_LAYER);
    // The card's image and the character's camera share one texture: the camera renders into it
    // and the card displays it.
    EXPECT_EQ(card->partyPlayer->lobbyRendererCamera->targetTexture, card->GetComponent<engine::RawImage>()->texture);
    // Card characters are stacked downwards by card index, so that no two stand on the same spot:
    // index 0 is at y = -100, index 1 at y = -200.
    EXPECT_FLOAT_EQ(card->partyPlayer->transform().localPosition().y, -100.f * card->myIndex - 100.f);

    LobbyPlayerUI* bobOnAnn = CardOf(ann, bob);
    ASSERT_NE(bobOnAnn, nullptr);
    EXPECT_FALSE(bobOnAnn->crownLeaderIcon->activeSelf());

    // The automatic refresh shows the stored look and keeps the held weapon.
    ann.World().prefs().SetInt("skin", 7);
    ann.World().prefs().SetInt("hat", 4);
    Own(ann).RefreshSkinAuto();
    Frames(5);
    // `shown` was taken before the refresh, so this also proves that the card updates the
    // character it has instead of swapping it for another.
    EXPECT_EQ(shown.skinIndex, 7);
    EXPECT_EQ(shown.hatIndex, 4);
    EXPECT_EQ(shown.weaponIndex, ak);
    EXPECT_EQ(shown.weaponSkinIndex, vulcan);

    // Another key of the player leaves the look as it was.
    ann.World().MakeCurrent();
    // This update carries the level alone. A card that took absent look keys as zero would lose
    // skin 7 and the weapon here.
    ann.Rooms().LocalPlayer()->SetCustomProperties({{"level", 42}});
    Frames(5);
    EXPECT_EQ(shown.skinIndex, 7);
    EXPECT_EQ(shown.weaponIndex, ak);
    EXPECT_EQ(shown.weaponSkinIndex, vulcan);

    // A card's own character has no stored look to apply and publishes nothing.
    bob.World().MakeCurrent();
    shown.RefreshSkin(9, 1);
    shown.RefreshSkinAuto();
    // The direct call still changes the character on this screen. The automatic refresh after it
    // must not replace 9 with bob's stored skin.
    EXPECT_EQ(shown.skinIndex, 9);
    Frames(5);
    // The look would be published under bob, since the card lives on his client. An absent key
    // passes as well, because an empty optional differs from 9.
    EXPECT_NE(RoomProperties::GetInt(bob.Rooms().LocalPlayer()->CustomProperties(), "characterSkinIndex"), 9);
}

// Follows one dance from the key press to the other screens and to its end, then sends malformed
// events from a client that runs no game code. Both halves check the cards of uninvolved players
// too, as a dance must move only the card of the player who sent it.
TEST_F(LobbyCharacters, ADanceReachesOnlyTheCardsOfTheDancerAndForgedEventsAreIgnored) {
    GamePlayer& ann = Add("ann");
    GamePlayer& bob = Add("bob");
    GamePlayer& cat = Add("cat");
    Party(ann, {&bob, &cat});
    const auto& emotes = Catalogue(ann).emotes;
    ASSERT_GT(emotes.size(), 2u);
    const Emote& floss = *emotes[2];
    // The stored value is a position in the catalogue's emote list, so the dance key plays
    // emotes[2], the third one. The size check above keeps that position valid.
    ann.World().prefs().SetInt("emote", 2);

    PressDance(ann);
    Frames(3);
    LobbyPlayer& own = Own(ann);
    ASSERT_TRUE(own.IsDancing());
    EXPECT_EQ(own.lobbyAnimator->runtimeAnimatorController, own.danceController);
    EXPECT_EQ(own.lobbyAnimator->GetCurrentStateName(), floss.name);
    EXPECT_FLOAT_EQ(own.lobbyAnimator->GetLayerWeight(LobbyPlayer::DANCE_LAYER), 1);
    auto* music = own.GetComponent<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, floss.clip);
    // The emote's own volume is scaled by 0.4; an audioVolume of 0.5, for example, would play at
    // 0.2.
    EXPECT_FLOAT_EQ(music->volume, 0.4f * floss.audioVolume);

    for (GamePlayer* watcher : {&bob, &cat}) {
        LobbyPlayerUI* card = CardOf(*watcher, ann);
        ASSERT_TRUE(Dancing(card)) << watcher->World().name();
        EXPECT_EQ(card->myLobbyPlayer->lobbyAnimator->GetCurrentStateName(), floss.name);
    }
    EXPECT_FALSE(Dancing(CardOf(bob, cat)));

    // A dance lasts for its clip plus the emote's added time. The extra 0.1 s puts the checks just
    // past that end.
    Seconds(floss.animationClip.length + floss.animationTimeAdd + 0.1f);
    EXPECT_FALSE(own.IsDancing());
    EXPECT_EQ(own.lobbyAnimator->runtimeAnimatorController, "LobbyCharacter");
    EXPECT_EQ(own.GetComponent<engine::AudioSource>(), nullptr) << "the dance's music went with it";
    EXPECT_FALSE(Dancing(CardOf(bob, ann)));

    // A plain rooms client in the party sends what a broken or lying client could.
    services::realtime::RealtimeClient& stranger = Bare();
    ASSERT_TRUE(stranger.JoinRoom(ann.Room().Name()));
    ASSERT_TRUE(FramesUntil([&] { return stranger.InRoom(); }));
    Frames(5);
    const int strangerActor = stranger.LocalPlayer()->ActorNumber();
    ASSERT_NE(CardOf(bob, strangerActor), nullptr);
    struct Row {
        const char* what;
        std::uint8_t code;
        Value content;
    };
    // The first row has good content under a different code; the others keep the dance code and
    // spoil the content. The last row is well formed but names ann while the stranger sends it, so
    // a receiver has to compare the named actor with the sender.
    const std::vector<Row> ignored{
        {"another code", 4, LobbyPlayerUI::DanceEventContent(floss.name, strangerActor)},
        {"not a list", 3, Value(floss.name)},
        {"one field", 3, Value(Value::Array{floss.name})},
        {"fields of the wrong type", 3, Value(Value::Array{2, floss.name})},
        {"a dance nobody has", 3, LobbyPlayerUI::DanceEventContent("Moonwalk", strangerActor)},
        {"another player's dance", 3, LobbyPlayerUI::DanceEventContent(floss.name, Actor(ann))},
    };
    for (const Row& row : ignored) {
        ASSERT_TRUE(stranger.RaiseEvent(row.code, row.content));
        Frames(3);
        EXPECT_FALSE(Dancing(CardOf(bob, strangerActor))) << row.what;
        // Ann's card is checked as well, since a receiver that believed the named actor would make
        // her dance in the last row.
        EXPECT_FALSE(Dancing(CardOf(bob, ann))) << row.what;
    }
    // The same sender now raises a proper event and it works. That shows the rows above were
    // refused for what they held and not because the stranger's events fail to arrive.
    ASSERT_TRUE(stranger.RaiseEvent(LobbyPlayerUI::danceEventCode, LobbyPlayerUI::DanceEventContent(floss.name, strangerActor)));
    Frames(3);
    EXPECT_TRUE(Dancing(CardOf(bob, strangerActor)));
    EXPECT_FALSE(Dancing(CardOf(bob, ann)));
}

// Drives a single client through the ways a dance can start, be refused or be cut short. The waits
// between the steps matter, because a dance asked for within a second of the last one is dropped
// and would make a later check fail.
TEST_F(LobbyCharacters, TheDanceKeyDancesOnceAndStopsCleanly) {
    GamePlayer& ann = Add("ann");
    Frames(5);
    LobbyPlayer& own = Own(ann);
    const int ak = Weapon(ann, "AK47");
    own.SetWeapon(ak, -1);
    Frames(3);
    ASSERT_FALSE(ann.Rooms().InRoom());

    PressDance(ann);
    ASSERT_TRUE(own.IsDancing()) << "outside a party the own character still dances";
    // The weapon object is only switched off, not destroyed, so that it can be shown again after
    // the dance.
    EXPECT_FALSE(own.currentGlobalWeapon->gameObject().activeSelf()) << "the weapon is put away";
    Frames(20);
    // A different emote is asked for, so the refusal can't rest on the name being the same. A
    // second audio source would reveal that the dance had started over.
    own.Dance(Catalogue(ann).emotes[1]->name);
    EXPECT_EQ(own.gameObject().GetComponents<engine::AudioSource>().size(), 1u) << "a second dance within a second is ignored";

    // A new weapon ends the dance in the next frame, music included.
    own.SetWeapon(ak, -1);
    // The weapon set is the one already held, so setting it must end the dance even when the index
    // doesn't change.
    Frames(3);
    EXPECT_FALSE(own.IsDancing());
    EXPECT_TRUE(own.currentGlobalWeapon->gameObject().activeSelf());
    EXPECT_EQ(own.GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_EQ(own.lobbyAnimator->GetCurrentStateName(), Catalogue(ann).allWeapons[ak]->lobbyAnimatorPlayAnimationName);

    // Hidden mid-dance, the character comes back able to dance.
    Seconds(1.1f);
    PressDance(ann);
    ASSERT_TRUE(own.IsDancing());
    own.gameObject().SetActive(false);
    Frames(2);
    own.gameObject().SetActive(true);
    // No frame runs after the character is shown again, so the dance must already be over by then
    // and not end in some later update.
    EXPECT_FALSE(own.IsDancing());
    Seconds(1.1f);
    PressDance(ann);
    EXPECT_TRUE(own.IsDancing());
    // Gives the last dance time to finish and the limit time to pass, so that only the selected
    // field can explain the missing dance below.
    Seconds(5);

    // Typing into a field is not dancing.
    ann.World().MakeCurrent();
    engine::GameObject& field = ann.World().CreateGameObject("ChatField");
    field.AddComponent<engine::InputField>();
    engine::EventSystem::Current().SetSelectedGameObject(&field);
    PressDance(ann);
    EXPECT_FALSE(own.IsDancing());
}

// Asks for the AK47 under each mode or edition and checks which weapon ends up in the hands. Every
// row switches its condition on and gives back a function that switches it off, so no row affects
// the next one.
TEST_F(LobbyCharacters, TheBombModeAndTheBattleRoyaleHoldTheirOwnWeapon) {
    GamePlayer& ann = Add("ann");
    Frames(3);
    const int ak = Weapon(ann, "AK47");
    const auto& weapons = Catalogue(ann).allWeapons;
    struct Row {
        const char* what;
        std::function<std::function<void()>()> setUp; // gives back its undo
        int held;
    };
    auto edition = [&](GameType type) {
        // The type is captured by value because the returned function runs after this call has
        // ended; a reference to the parameter would dangle by then.
        return [&ann, type]() -> std::function<void()> {
            ann.World().MakeCurrent();
            SdkManager::Instance()->gameType = type;
            return [&ann] { ann.World().MakeCurrent(); SdkManager::Instance()->gameType = GameType::Zarn; };
        };
    };
    // T appears in no parameter and can't be deduced, which is why the rows call operator() with
    // the type spelled out.
    auto manager = [&]<class T>() {
        return [&ann]() -> std::function<void()> {
            engine::GameObject& object = ann.World().CreateGameObject("Mode");
            object.AddComponent<T>();
            return [&ann, &object] { ann.World().Destroy(object); };
        };
    };
    const std::vector<Row> rows{
        {"bomb-defuse rounds", manager.operator()<SearchAndDestroyManager>(), LobbyPlayer::BOMB_MODE_WEAPON},
        {"the strike edition", edition(GameType::VozaDaruzi), LobbyPlayer::BOMB_MODE_WEAPON},
        {"battle royale", manager.operator()<BattleRoyaleManager>(), LobbyPlayer::BATTLE_ROYALE_WEAPON},
        {"the zone edition", edition(GameType::ZarnZone), LobbyPlayer::BATTLE_ROYALE_WEAPON},
        {"a plain match", [] { return std::function<void()>([] {}); }, ak},
    };
    // The plain match comes last on purpose: it leaves the AK47 in the hands, and the checks after
    // the loop rely on that.
    for (const Row& row : rows) {
        ann.World().MakeCurrent();
        std::function<void()> undo = row.setUp();
        LobbyPlayer& own = Own(ann);
        own.SetWeapon(ak, -1);
        EXPECT_EQ(own.weaponIndex, row.held) << row.what;
        ASSERT_NE(own.currentGlobalWeapon, nullptr);
        EXPECT_EQ(own.currentGlobalWeapon->gameObject().name(), weapons[static_cast<size_t>(row.held)]->name) << row.what;
        undo();
        // Destroy, unlike DestroyImmediate, may take effect later, so frames are run before the
        // next row is set up.
        Frames(2);
    }

    // A weapon the catalogue lacks (from a peer's properties) leaves the hands as they were.
    LobbyPlayer& own = Own(ann);
    engine::GameObject* before = &own.currentGlobalWeapon->gameObject();
    // One index lies past the end of the list and one below zero, so both bounds are tried. The
    // unchanged object address shows that the weapon wasn't rebuilt either.
    own.SetWeapon(static_cast<int>(weapons.size()) + 5, -1);
    own.SetWeapon(-3, -1);
    EXPECT_EQ(&own.currentGlobalWeapon->gameObject(), before);
    EXPECT_EQ(own.weaponIndex, ak);
}

TEST_F(LobbyCharacters, AnEndOfMatchCardDancesTheFirstEmoteAfterItsRealSeconds) {
    GamePlayer& ann = Add("ann");
    GamePlayer& bob = Add("bob");
    Party(ann, {&bob});
    LobbyPlayerUI* card = CardOf(bob, ann);
    ASSERT_NE(card, nullptr);
    bob.World().time().timeScale = 0.25f; // the results slow the game down; the wait is in real time
    card->ForceEmoteIn(2);
    // The two waits bracket the two seconds: at 1.9 s nothing has happened, at 2.1 s the dance
    // runs. In game time slowed to a quarter, 2.1 s would count as only 0.525 s, so a wait on
    // scaled time would fail here.
    Seconds(1.9f);
    EXPECT_FALSE(Dancing(card));
    Seconds(0.2f);
    ASSERT_TRUE(Dancing(card));
    EXPECT_EQ(card->myLobbyPlayer->lobbyAnimator->GetCurrentStateName(), Catalogue(bob).emotes.front()->name);
}

TEST_F(LobbyCharacters, ClickingACardOpensThePlayersProfileOrSaysItCannot) {
    GamePlayer& ann = Add("ann");
    GamePlayer& bob = Add("bob");
    Party(ann, {&bob});
    ann.World().MakeCurrent();
    // A uid of one space stands for a player without a usable account: it is present and not
    // empty, yet must be refused like a missing one.
    ann.Rooms().LocalPlayer()->SetCustomProperties({{"uid", " "}});
    Frames(3);
    LobbyPlayerUI* card = CardOf(bob, ann);
    ASSERT_NE(card, nullptr);
    // The click goes to the event system of the current world. CardOf has just made bob's world
    // current, so no switch is needed here.
    engine::EventSystem::Current().Click(card->gameObject());
    Frames(2);
    std::vector<std::string> errors = bob.ShownErrors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Internal Error: Can't view profile!"), errors.end());
    EXPECT_EQ(Menu(bob).shownOtherUserProfileUid, "");

    ann.World().MakeCurrent();
    ann.Rooms().LocalPlayer()->SetCustomProperties({{"uid", "acct-ann"}});
    Frames(3);
    // Setting ann's properties made her world current, so bob's has to be chosen again before the
    // click.
    bob.World().MakeCurrent();
    engine::EventSystem::Current().Click(card->gameObject());
    // No frame is run in between: the profile is requested within the click itself.
    EXPECT_EQ(Menu(bob).shownOtherUserProfileUid, "acct-ann");
}

} // namespace
} // namespace zarn
