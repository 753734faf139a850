/*
 * Builds the screen wipe and its rank reminder in code and checks where they stand after set
 * stretches of stepped time. ScreenTransition is reached through static calls that work on the
 * current world, so the tests make their world current before anything else. BuildWipe assembles
 * the two sliding parts and calls BuildReminder for the hidden reminder; the scene test uses it as
 * the builder of both scenes.
 */
#include "front/ScreenTransition.h"

#include "economy/RankManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"

#include "support/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zarn;

namespace {

using test::RunFor;
constexpr float kFrame = test::Harness::kFrame;

struct Wipe {
    ScreenTransition* transition;
    engine::GameObject* reminder;
};

// A null parent leaves the object at the top of the hierarchy, as the spare reminder below needs.
engine::RectTransform& UiObject(engine::World& w, const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject& go = w.CreateGameObject(name);
    if (parent) go.transform().SetParent(&parent->transform(), false);
    return go.AddComponent<engine::RectTransform>();
}

// Hidden above the screen; its first child names the rank, that child's first child is the badge.
engine::GameObject& BuildReminder(engine::World& w, engine::GameObject* parent) {
    engine::RectTransform& reminder = UiObject(w, "Reminder", parent);
    reminder.anchoredPosition = {0, 100};
    engine::RectTransform& name = UiObject(w, "RankName", &reminder.gameObject());
    name.gameObject().AddComponent<engine::Text>().text = "placeholder";
    UiObject(w, "RankBadge", &name.gameObject()).gameObject().AddComponent<engine::Image>();
    // Switched off last, once its children exist. OnPlayerSpawned is what turns it on.
    reminder.gameObject().SetActive(false);
    return reminder.gameObject();
}

Wipe BuildWipe(engine::World& w) {
    engine::GameObject& root = w.CreateGameObject("ScreenTransition");
    auto& wipe = root.AddComponent<ScreenTransition>();
    wipe.trasitionPart1 = &UiObject(w, "Part1", &root);
    wipe.trasitionPart2 = &UiObject(w, "Part2", &root);
    // The parts start 2000 units to either side. Covering the screen brings both to x = 0, and
    // uncovering must return them to these same places.
    wipe.trasitionPart1->anchoredPosition = {2000, 0};
    wipe.trasitionPart2->anchoredPosition = {-2000, 0};
    wipe.reminder = &BuildReminder(w, &root);
    return {&wipe, wipe.reminder.get()};
}

} // namespace

TEST(ScreenTransitionTest, SetWithoutAWipeCallsThenAtOnce) {
    engine::World w;
    w.MakeCurrent();
    int called = 0;
    // No ScreenTransition exists in this world, so the callback has to run inside the call, with
    // no step.
    ScreenTransition::Set(true, [&] { ++called; });
    EXPECT_EQ(called, 1);
}

TEST(ScreenTransitionTest, SetSlidesBothPartsThenCallsBack) {
    engine::World w;
    w.MakeCurrent();
    Wipe wipe = BuildWipe(w);
    w.Step(kFrame);
    int covered = 0, uncovered = 0;
    ScreenTransition::Set(true, [&] { ++covered; });
    // The callback is due between 0.2 s, where it must not have run, and 0.35 s, where it must
    // have run once.
    RunFor(w, 0.2f);
    EXPECT_EQ(covered, 0);
    RunFor(w, 0.15f);
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(wipe.transition->trasitionPart1->anchoredPosition.x, 0);
    EXPECT_EQ(wipe.transition->trasitionPart2->anchoredPosition.x, 0);

    ScreenTransition::Set(false, [&] { ++uncovered; });
    RunFor(w, 0.35f);
    EXPECT_EQ(uncovered, 1);
    EXPECT_EQ(wipe.transition->trasitionPart1->anchoredPosition.x, 2000);
    EXPECT_EQ(wipe.transition->trasitionPart2->anchoredPosition.x, -2000);
}

TEST(ScreenTransitionTest, RankReminderShowsOncePerScene) {
    engine::World w;
    w.MakeCurrent();
    auto build = [](engine::World& world) { BuildWipe(world); };
    w.scenes().SetBuildSettings({{"Havana", build}, {"Snowstorm", build}});
    w.scenes().LoadScene(0);
    w.Step(kFrame);

    engine::Ref<engine::GameObject> reminder = ScreenTransition::instance()->reminder;
    // The expected name is computed by the same RankManager calls instead of written out, so
    // changed rank limits do not break the test.
    const std::string rankName = RankManager::RankIndexToName(RankManager::GetRank(3500).currentRank);
    auto badgeSprite = std::make_shared<engine::Sprite>();
    // The sprite is registered before the spawn, because the reminder looks up its badge when it
    // is shown.
    RankManager::rankAtlas()[rankName] = badgeSprite;
    ScreenTransition::OnPlayerSpawned();
    EXPECT_TRUE(reminder->activeSelf());
    engine::Transform* nameChild = reminder->transform().GetChild(0);
    EXPECT_EQ(nameChild->gameObject().GetComponent<engine::Text>()->text, rankName);
    EXPECT_EQ(nameChild->GetChild(0)->gameObject().GetComponent<engine::Image>()->sprite, badgeSprite);
    // Slides from y = 100 down to -162, then stays for a while before it leaves.
    RunFor(w, 1.1f);
    EXPECT_FLOAT_EQ(reminder->GetComponent<engine::RectTransform>()->anchoredPosition.y, -162);
    RunFor(w, 5);
    EXPECT_FALSE(reminder) << "slid away and gone";

    // A respawn in the same scene: a reminder object is there, but it stays hidden.
    engine::GameObject& spare = BuildReminder(w, nullptr);
    // The first reminder was destroyed, so without a spare the second spawn would have nothing to
    // show and would prove nothing.
    ScreenTransition::instance()->reminder = &spare;
    ScreenTransition::OnPlayerSpawned();
    EXPECT_FALSE(spare.activeSelf());

    // Loading the other scene runs build again, giving a new wipe and a new reminder.
    w.scenes().LoadScene(1);
    w.Step(kFrame);
    ScreenTransition::OnPlayerSpawned();
    EXPECT_TRUE(ScreenTransition::instance()->reminder->activeSelf()) << "a new scene reminds again";
}
