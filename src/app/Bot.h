#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}

namespace zarn {

class MobileGameButton;

/*
  A scripted player for bot matches: it feeds its client's input each frame
  the way a person on a phone would, one finger on the move stick, one on
  the right half of the screen turning the view and one on the shoot button,
  and the game never knows.
  Between fights it taps the panels a person taps: a team on the team choice
  (or it lets the panel's countdown pick) and a map on the next-match vote.
  Rule: the bot only touches the screen and the UI's objects; of the game it
  reads only what a person sees on the screen: where the controls are, where
  its own player got to, the other players in plain sight, the panels' texts,
  the slot in hand and how the weapon in it fires, as a person holding it knows.
*/
class Bot {
public:
    // `likedModes`: the mode names it votes for first, in order.
    Bot(engine::World& world, std::uint32_t seed, std::vector<std::string> likedModes = {});
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Taps the active object of that name in the bot's world; false when none is on screen.
    static bool Tap(engine::World& world, const std::string& objectName);

    // What the bot last tapped on the vote ("Map\r\nMode\r\n... Votes" as shown), and the team button.
    const std::string& LastVote() const { return lastVote; }
    const std::string& LastTeamButton() const { return lastTeamButton; }
    // What the bot bought on the buy menu since the last call, by the names the menu shows.
    std::vector<std::string> TakePurchases();

private:
    static constexpr int MOVE_FINGER = 1;
    static constexpr int LOOK_FINGER = 2;
    static constexpr int SHOOT_FINGER = 3;
    static constexpr int SLOT_FINGER = 4;

    void Think();
    void Steer(engine::Vector3 at);
    // Turns and tilts the view towards the enemy nearest the crosshair, pulling
    // against the kick, and works the trigger the way the held weapon fires.
    bool Aim(engine::GameObject& player, class MobileControls& controls);
    void Trigger(class Shooter& shooter, bool seen, float error, bool onTarget);
    void Release();
    // The slot the bot wants in hand: the first, the grenade for a throw now and
    // then, the pistol when a launcher's target is too close to fire at.
    void ChooseSlot(MobileControls& controls, bool seen, float distance);
    // Now and then, with nobody in sight, a short emote: the bot stands still for it and
    // goes on when it is over or an opponent shows up. True while it stands still.
    bool ThinkOfDance(MobileControls& controls, bool opponentInSight);
    // Carrying the bomb, the bot heads for the nearest bomb site it sees and plants there.
    void ThinkOfPlant(engine::GameObject& player, MobileControls& controls);
    // With the buy menu open: the dearest rifle it can afford, else the lighter armour; then it closes the menu.
    void ThinkOfBuying();
    void TapSlot(MobileGameButton* button);
    void LiftSlotFinger();
    // The team choice and the vote, when their panels are open.
    void TapPanels();
    void ChooseTeam();
    void Vote();
    // The pause menu (opened by an ad or a lost focus) is left through its resume button.
    void Resume();

    engine::World& world;
    engine::Random random;
    engine::Random danceRandom; // its own dice, so dancing leaves the other draws as they were
    float nextDanceAt = -1;     // game time of the next emote; -1: not yet drawn
    float danceUntil = -1;      // game time the bot stands still until; -1: not dancing
    float lastOpponentAt = -1;  // game time an opponent was last in sight
    int hook = 0;
    bool moving = false;
    bool shooting = false;
    engine::Vector2 stickAt;   // where the move finger went down
    engine::Vector2 lookAt{1400, 500};
    float nextTurnAt = 0;
    float turnSpeed = 0; // screen pixels a frame
    engine::Vector3 lastCheckedAt;
    float raiseSpeed = 0; // screen pixels a frame, upwards
    bool fighting = false; // an enemy in sight: the bot strafes instead of running on
    float strafe = 0;
    float nextStrafeAt = 0;
    float pressedAt = 0; // game time the shoot finger went down
    float nextPressAt = 0; // a weapon that fires on release is pressed again after its bolt
    float nextGrenadeAt = -1; // game time the bot may next draw its grenade; -1: not yet drawn
    float grenadeUntil = -1; // game time the grenade goes back unthrown; -1: no throw planned
    float nextSlotTapAt = 0;
    bool planting = false; // in a bomb site with the bomb: the bomb in hand and the trigger held
    engine::Ref<MobileGameButton> slotPressed; // the slot button the slot finger is on, lifted next frame
    // The controls the fingers are on; a new player (the next map) brings new ones.
    engine::Ref<engine::GameObject> touching;

    std::vector<std::string> likedModes;
    bool waitsForAutoPick = false;
    float teamTapAt = -1; // real time of the next tap on the open team panel; -1: none open
    int teamTaps = 0;
    bool lookLifted = false; // the look finger is up for a frame before it comes down again
    float resumeAt = -1; // real time of the tap on the open pause menu; -1: none open
    float voteAt = -1;    // real time of the vote on the open results; -1: none open
    engine::Ref<engine::GameObject> votedOn; // the results already voted on; empty once they close
    std::string lastVote;
    std::string lastTeamButton;
    std::vector<std::string> purchases;
};

} // namespace zarn
