/*
 * Runs two simulated clients in one match and checks what harms Ann: fire zones, the area outside
 * the safe zone, and lava, together with the parkour finish trigger. The tests put tagged boxes
 * over her in her own world, step frames so the contact is noticed, then read her controller's
 * state and measure lost health through Drops. A mode manager has to be in the scene when Ann's
 * player starts, so tests that need one create it inside RespawnAnn. Several worlds live side by
 * side here, so the right one is made current before objects are created or static functions are
 * called.
 */
#include "player/PlayerController.h"

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/Health.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/Player.h"
#include "services/realtime/RealtimeClient.h"
#include "support/GameClients.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarn {
namespace {

using engine::Vector3;
using test::GamePlayer;

// Ann and Ben in one match; Ann's client is the one that burns.
struct HazardFixture : test::GameClientsFixture {
    GamePlayer* ann = nullptr;
    GamePlayer* ben = nullptr;

    void SetUp() override {
        ann = &Add("ann", {test::TestMode(0, "Free For All", 600)});
        ben = &Add("ben", {test::TestMode(0, "Free For All", 600)});
        HostAndJoin({ann, ben});
        // The player object appears some frames after joining. The helpers below dereference
        // MyPlayer() without a check, so no test may begin before it exists.
        ASSERT_TRUE(FramesUntil([&] { return ann->MyPlayer() != nullptr; }));
    }

    // Ann's player object made again after `between`, so its start sees the scene as it is then.
    template <class Between> void RespawnAnn(Between between) {
        Health& health = OwnHealth();
        // Spawn protection has to be off first, or the killing damage below could be refused and
        // the old player would stay.
        health.spawnTime = Health::NEVER_PROTECTED;
        health.cam = nullptr; // no death camera: the test brings Ann back
        health.TakeHealth(false, 1000, "", nullptr, nullptr, {});
        // Death takes effect over the following frames, so `health` must not be used past this
        // point.
        Frames(2);
        ASSERT_EQ(ann->MyPlayer(), nullptr);
        ann->World().MakeCurrent();
        between();
        ann->Net().Respawn();
        ASSERT_TRUE(FramesUntil([&] { return ann->MyPlayer() != nullptr; }));
        Frames(2); // past the start, which begins the spawn protection
        // The component is fetched again because the one held in `health` belonged to the player
        // that died.
        OwnHealth().spawnTime = Health::NEVER_PROTECTED;
    }

    // Needs a living Ann. The reference is good until her player object goes, so callers fetch it
    // anew instead of keeping it across a respawn.
    Health& OwnHealth() { return *ann->MyPlayer()->GetComponent<Health>(); }
    PlayerController& OwnController() { return *ann->MyPlayer()->GetComponent<PlayerController>(); }
    Vector3 AnnPosition() { return ann->MyPlayer()->transform().position(); }
    int BenActor() { return ben->Rooms().LocalPlayer()->ActorNumber(); }

    // A trigger over Ann, in her world.
    engine::GameObject& TriggerOverAnn(const std::string& name, const std::string& tag) {
        Vector3 at = AnnPosition();
        ann->World().MakeCurrent();
        auto& obj = ann->World().CreateGameObject(name);
        obj.SetTag(tag);
        // The box is 6 units wide and its object sits one unit above Ann's position, so she is
        // well inside it and a small movement does not take her out.
        obj.transform().SetPosition(at + Vector3{0, 1, 0});
        auto& box = obj.AddComponent<engine::BoxCollider>();
        box.size = {6, 6, 6};
        box.isTrigger = true;
        return obj;
    }
    // Moving the box ends the overlap while the object stays alive, so a test sees a real exit and
    // can bring the same zone back later.
    void MoveAway(engine::GameObject& obj) { obj.transform().SetPosition({500, 500, 500}); }

    // The hit points Ann loses at each drop over `seconds`, with the times of the drops.
    std::vector<int> Drops(float seconds, std::vector<float>* times = nullptr) {
        std::vector<int> drops;
        // Counts 60 frames to the second and cuts off the rest: 0.5 gives 30 frames, 3.5 gives
        // 210.
        int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            // Health is compared around a single frame, so two hits in the same frame count as one
            // larger drop. Ann must survive the whole span, since her component is looked up twice
            // per frame.
            int before = OwnHealth().currentHealth;
            Frames(1);
            int after = OwnHealth().currentHealth;
            if (after < before) {
                drops.push_back(before - after);
                if (times) times->push_back(ann->World().time().time);
            }
        }
        return drops;
    }
    void Heal() { OwnHealth().currentHealth = OwnHealth().GetMaxHealth(); }
};

TEST_F(HazardFixture, FireZonesBurnByTheLastZoneEnteredUntilLeftOrBurntOut) {
    SearchAndDestroyManager* rounds = nullptr;
    // The manager is created between death and respawn, so the new player's start finds it.
    RespawnAnn([&] { rounds = &ann->World().CreateGameObject("Rounds").AddComponent<SearchAndDestroyManager>(); });
    SearchAndDestroyManager& bomb = *rounds;
    bomb.currentGameState = SearchAndDestroyManager::GameState::BuyPhase;

    // The zone's name carries the actor number of its thrower, and the controller keeps that
    // number in insideMolotovZone while Ann burns.
    engine::GameObject& bensFire = TriggerOverAnn(std::to_string(BenActor()), "MolotovZone");
    Frames(3);
    EXPECT_EQ(OwnController().insideMolotovZone, BenActor());
    EXPECT_TRUE(Drops(1).empty()) << "fire does not hurt in the buy phase";

    bomb.currentGameState = SearchAndDestroyManager::GameState::ActionPhase;
    std::vector<int> drops = Drops(1);
    // The count is a range because the second may begin at any point between two burn ticks.
    ASSERT_GE(drops.size(), 2u);
    ASSERT_LE(drops.size(), 4u);
    for (int d : drops) {
        EXPECT_GE(d, 14);
        EXPECT_LE(d, 21);
    }
    EXPECT_EQ(OwnHealth().myKillerName, Health::DisplayName(ann->Room().GetPlayer(BenActor()), BenActor())) << "the thrower is the attacker";

    Heal();
    ann->World().MakeCurrent();
    // A name that matches no zone must leave the fire burning, which the drops in the next half
    // second show.
    PlayerController::OnMolotovEnded("not a zone");
    EXPECT_FALSE(Drops(0.5f).empty());
    ann->World().MakeCurrent();
    PlayerController::OnMolotovEnded(bensFire.name());
    EXPECT_EQ(OwnController().insideMolotovZone, PlayerController::kNoMolotovZone);
    EXPECT_TRUE(Drops(1).empty()) << "a burnt-out zone stops burning without a trigger exit";
    // The old box still overlaps Ann and has the same name as the next zone, so it is removed
    // before that one is made.
    ann->World().Destroy(bensFire);
    Frames(3);

    // Two overlapping zones: the last one entered counts, and leaving either stops the fire.
    engine::GameObject& first = TriggerOverAnn(std::to_string(BenActor()), "MolotovZone");
    Frames(3);
    // 4242 differs from Ben's number, so the field tells which of the two zones was entered last.
    engine::GameObject& second = TriggerOverAnn("4242", "MolotovZone");
    Frames(3);
    EXPECT_EQ(OwnController().insideMolotovZone, 4242);
    // Leaving the second zone clears the field, and Ann gets no new enter event for the first one,
    // which she never left.
    MoveAway(second);
    Frames(3);
    Heal();
    EXPECT_TRUE(Drops(1).empty()) << "still inside the first zone";
    MoveAway(first);
    Frames(3);

    // A zone whose thrower has left still burns, without an attacker.
    Heal();
    // Ben's number is read while he is still in the room, because BenActor() goes through his
    // room's local player.
    std::string fireName = std::to_string(BenActor());
    ben->World().MakeCurrent();
    ASSERT_TRUE(ben->Rooms().LeaveRoom());
    // Ann's client hears of the departure some frames later; the zone must not be entered before
    // that.
    ASSERT_TRUE(FramesUntil([&] { return ann->Room().Players().size() == 1; }));
    TriggerOverAnn(fireName, "MolotovZone");
    Frames(3);
    EXPECT_FALSE(Drops(1).empty());
}

TEST_F(HazardFixture, TheStormHurtsFivePerSecondOnlyOutsideTheSafeZoneWhileTheGameRuns) {
    BattleRoyaleManager* manager = nullptr;
    RespawnAnn([&] {
        manager = &ann->World().CreateGameObject("Royale").AddComponent<BattleRoyaleManager>();
        manager->currentGameState = BattleRoyaleManager::GameState::GameRunning;
    });
    BattleRoyaleManager& royale = *manager;

    EXPECT_TRUE(Drops(2).empty()) << "no storm damage before the first exit from the safe zone";

    engine::GameObject& safeZone = TriggerOverAnn("SafeZone", "Zone");
    Frames(3);
    EXPECT_FALSE(OwnController().dealZoneDamage);
    // The exit is what switches the damage on; being outside from the start did nothing above.
    MoveAway(safeZone);
    Frames(3);
    EXPECT_TRUE(OwnController().dealZoneDamage);
    std::vector<float> times;
    // With one tick per second, 3.5 seconds hold at least three wherever the first one falls.
    std::vector<int> drops = Drops(3.5f, &times);
    ASSERT_GE(drops.size(), 3u);
    for (int d : drops) EXPECT_EQ(d, PlayerController::kZoneDamage);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 1.0f, 0.05f);

    // dealZoneDamage is still set here, so it is the manager's state alone that stops the damage.
    royale.currentGameState = BattleRoyaleManager::GameState::GameOver;
    EXPECT_TRUE(Drops(1.5f).empty()) << "only while the game runs";
    royale.currentGameState = BattleRoyaleManager::GameState::GameRunning;
    safeZone.transform().SetPosition(AnnPosition());
    Frames(3);
    EXPECT_FALSE(OwnController().dealZoneDamage);
    EXPECT_TRUE(Drops(1.5f).empty()) << "back inside the safe zone";
}

TEST_F(HazardFixture, LavaKillsAtOnceAndTheFinishLineEndsTheParkourRun) {
    TriggerOverAnn("Finish", "ParkourFinish");
    Frames(3);
    ann->World().MakeCurrent();
    EXPECT_TRUE(MapInfo::parkourGameFinished());

    OwnHealth().cam = nullptr;
    Vector3 feet = AnnPosition();
    ann->World().MakeCurrent();
    auto& lava = ann->World().CreateGameObject("Lava");
    lava.SetTag("Lava");
    lava.transform().SetPosition(feet);
    // isTrigger is left at its default, unlike in the zones above, so lava is tested as an
    // ordinary collider at Ann's feet.
    lava.AddComponent<engine::BoxCollider>().size = {4, 1, 4};
    EXPECT_TRUE(FramesUntil([&] { return ann->MyPlayer() == nullptr; }, 60)) << "the owner's copy died";
}

} // namespace
} // namespace zarn
