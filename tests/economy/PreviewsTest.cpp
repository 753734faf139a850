/*
 * Checks the widgets that show items and models before they are chosen: a picker list, a turntable
 * for a character and a weapon preview. The first two run in a bare world with hand-made objects,
 * while the weapon preview needs a whole client for its catalogue and stored skins. Input goes in
 * through keys and button callbacks, and the tests read back texts, colours, rotations and child
 * counts after stepping frames.
 */
#include "economy/ItemSelectPanel.h"
#include "economy/RotateCharacter.h"
#include "economy/SelectItemButton.h"
#include "economy/WeaponPreviewer.h"
#include "economy/ItemInspectPanel.h"

#include "catalogue/WeaponCarrier.h"
#include "data/PlayerDataStore.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "support/GameClients.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zarn {
namespace {

struct PreviewWorld : ::testing::Test {
    engine::World world;
    test::Harness harness;
    void SetUp() override {
        world.MakeCurrent();
        harness.Add(world);
    }
    engine::GameObject& Canvas() {
        engine::GameObject& canvas = world.CreateGameObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        return canvas;
    }
};

TEST_F(PreviewWorld, PickerRowsBeyondTheEntriesHideAndTheClassOwnChoicesShowGrey) {
    // Five rows are built for three entries, so two rows are left over.
    ItemSelectPanel& picker = ItemSelectPanel::Build(Canvas(), 5);
    std::vector<int> chosen;
    picker.Load({ItemData("Class Hat", -1, "", ItemRarity::Epic), ItemData("Class Skin", 0, "", ItemRarity::Rare),
                 ItemData("Gold Skin", 7, "", ItemRarity::Legendary)},
                [&](int id) { chosen.push_back(id); });
    harness.StepFrames(30);
    const engine::Color grey{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};
    struct Row {
        bool shown;
        std::string name, rarity;
        bool isGrey;
    };
    // Ids -1 and 0 are the class's own choices: grey and without a rarity text, although their
    // entries carry one. Id 7 shows its rarity. The two spare rows are hidden, with an empty name
    // and the text Uncommon.
    const Row rows[] = {
        {true, "Class Hat", "", true},
        {true, "Class Skin", "", true},
        {true, "Gold Skin", "Legendary", false},
        {false, "", "Uncommon", false},
        {false, "", "Uncommon", false},
    };
    for (int i = 0; i < 5; ++i) {
        SelectItemButton& row = *picker.selectItemButtons[static_cast<size_t>(i)];
        EXPECT_EQ(row.gameObject().activeSelf(), rows[i].shown) << i;
        EXPECT_EQ(row.itemNameTxt->text, rows[i].name) << i;
        EXPECT_EQ(row.itemRarityTxt->text, rows[i].rarity) << i;
        const engine::Color bg = row.selectButtonBackgroundRegular->color;
        EXPECT_EQ(bg.r == grey.r && bg.g == grey.g && bg.b == grey.b, rows[i].isGrey) << i;
        EXPECT_TRUE(row.selectButtonBackgroundRegular->gameObject().activeSelf()) << i;
    }
    const engine::Color bright = picker.selectItemButtons[2]->selectButtonBackgroundBright->color;
    EXPECT_NEAR(bright.r, 1.0f, 1e-5f) << "gold's full red stays full";
    EXPECT_NEAR(bright.b, 0.23f, 1e-5f) << "its empty blue moves 0.23 towards full";

    // The callback receives the entry's id, 7, not its row number, 2.
    picker.selectItemButtons[2]->buttons[0]->onClick.Invoke();
    EXPECT_EQ(chosen, std::vector<int>{7});
    harness.StepFrames(30);
    EXPECT_FALSE(picker.gameObject().activeSelf()) << "choosing closes the picker";
}

TEST_F(PreviewWorld, ARotatedCharacterKeepsItsAngleUnlessStickyAndReturnsWhenDisabled) {
    // Both modes get the same second of turning and the same three seconds of rest, so the
    // difference comes from isSticky alone.
    for (bool sticky : {false, true}) {
        engine::GameObject& holder = world.CreateGameObject("Turntable");
        engine::GameObject& model = world.CreateGameObject("Model");
        auto& turn = holder.AddComponent<RotateCharacter>();
        turn.characterTransform = model.transform();
        turn.isSticky = sticky;
        harness.StepFrames(1);

        world.input().PressKey(engine::KeyCode::RightArrow);
        harness.RunFor(1);
        world.input().ReleaseKey(engine::KeyCode::RightArrow);
        harness.StepFrames(1);
        const float turned = engine::Quaternion::Angle(model.transform().localRotation(), engine::Quaternion::identity());
        harness.RunFor(3);
        const float later = engine::Quaternion::Angle(model.transform().localRotation(), engine::Quaternion::identity());
        if (sticky) {
            EXPECT_LT(later, 1.0f) << "drifted back";
        } else {
            // Without a real turn first, a model that never moved would also pass as keeping its
            // angle.
            EXPECT_GT(turned, 10.0f);
            EXPECT_NEAR(later, turned, 0.01f) << "keeps its angle";
        }
        // Disabling the component puts the model back at once, in both modes and without another
        // frame.
        holder.SetActive(false);
        EXPECT_NEAR(engine::Quaternion::Angle(model.transform().localRotation(), engine::Quaternion::identity()), 0, 0.01f);
        world.Destroy(holder);
        world.Destroy(model);
        // This frame lets the destroyed objects go before the next pass creates its own pair.
        harness.StepFrames(1);
    }
}

struct PreviewerFixture : test::GameClientsFixture {};

TEST_F(PreviewerFixture, TheWeaponPreviewShowsTheStoredSkinAndIgnoresOneTheCatalogueLacks) {
    test::GamePlayer& p = Add("ann", {test::TestMode(0, "Free For All", 600)});
    Frames(3);
    p.World().MakeCurrent();
    const WeaponCarrierData& data = *WeaponCarrier::instance()->data;
    const WeaponSkin& skin = *data.allWeaponSkins.at(0);
    // The weapon is derived from skin 0, so storing 0 below is a skin that fits it. The index is
    // checked before it is used to read the weapon list.
    const int weapon = WeaponCarrier::RealIndexOfWeapon(skin.forWeapon.get());
    ASSERT_GE(weapon, 0);
    engine::GameObject& holder = p.World().CreateGameObject("Chooser");
    holder.AddComponent<engine::RectTransform>();
    WeaponPreviewer& previewer = WeaponPreviewer::Build(holder);
    struct Case {
        int stored;
        std::string name;
    };
    const std::string own = data.allWeapons[static_cast<size_t>(weapon)]->name;
    // Only index 0 names a skin in the catalogue for this weapon. For -1, 9999 and -7 the preview
    // falls back to the weapon's own name.
    const Case cases[] = {{-1, own}, {0, ItemInspectPanel::SplitWeaponName(skin.name)}, {9999, own}, {-7, own}};
    int customized = 0;
    for (const Case& c : cases) {
        p.World().MakeCurrent();
        PlayerDataStore::SetInt("weapon" + std::to_string(weapon) + "skin", c.stored);
        // The same previewer is reused for the four cases, each time with a new handler. If
        // handlers piled up, the one click after the loop would count 4.
        previewer.SetWeapon(weapon, [&] { ++customized; });
        Frames(1);
        p.World().MakeCurrent();
        EXPECT_EQ(previewer.nameTxt->text, c.name) << c.stored;
        // One child means that the former model was replaced and not joined by the new one.
        EXPECT_EQ(previewer.weaponInspectParent->transform().childCount(), 1) << c.stored;
    }
    previewer.customizeButton->onClick.Invoke();
    EXPECT_EQ(customized, 1) << "the button calls only the last handler";
    EXPECT_EQ(WeaponPreviewer::instance(), &previewer);
}

} // namespace
} // namespace zarn
