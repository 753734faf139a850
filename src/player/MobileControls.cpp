/*
 * Turns the screen's touches into movement and look values, and keeps the shoot button and weapon
 * slots matched to the screen and the loadout. Each frame Update copies the joystick and passes
 * the touches one by one to ReadTouch, which lets a single finger steer the look. That finger's id
 * and the half screen width carry over between frames. SlowUpdate repeats on a timer begun in
 * Start and switches the layout between portrait and landscape.
 */
#include "player/MobileControls.h"

#include "catalogue/WeaponCarrier.h"
#include "catalogue/WeaponRecord.h"
#include "combat/Shooter.h"
#include "combat/Weapon.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/MobileGameButton.h"

#include <string>

namespace zarn {

namespace {

constexpr int kSlotIconSize = 64;

// The catalogue entry of a filled slot; null when the catalogue does not hold it.
const WeaponRecord* CatalogueWeapon(int weaponIndex) {
    WeaponCarrier* carrier = WeaponCarrier::instance();
    if (!carrier || !carrier->data) return nullptr;
    const auto& weapons = carrier->data->allWeapons;
    if (weaponIndex < 0 || weaponIndex >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<std::size_t>(weaponIndex)].get();
}

// Switches the image's parent, so everything else under the slot appears and disappears with it.
// An image without a parent is left as it is.
void ShowSlot(engine::Image& image, bool show) {
    if (engine::Transform* slot = image.transform().parent()) slot->gameObject().SetActive(show);
}

} // namespace

void MobileControls::Awake() {
    auto& prefs = engine::PlayerPrefs::Current();
    // A new layout makes every button take its template position again.
    bool newVersion = prefs.GetInt(kVersionKey, 0) != controlsVersion;
    // The stored version is compared before it is overwritten, so a later Awake with the same
    // version sets the flag back to false.
    resetMobileButtonPositionsDueToNewVersion() = newVersion;
    if (newVersion) prefs.SetInt(kVersionKey, controlsVersion);
}

void MobileControls::Start() {
    InvokeRepeating("SlowUpdate", kFirstSlowUpdateSeconds, kSlowUpdateSeconds, [this] { SlowUpdate(); });
    rightFingerId = kNoFinger;
    halfScreenWidth = static_cast<float>(engine::Screen::width() / 2);
}

void MobileControls::UpdateWeaponUIs(bool hide) {
    if (hide)
        for (auto& image : weaponImages)
            if (image) ShowSlot(*image, false);
    const auto& loadout = Shooter::selectedWeaponIndexes();
    for (int i = 0; i < static_cast<int>(loadout.size()); ++i) {
        // Either list may be shorter than the loadout; a slot without an image or a text skips
        // that part.
        engine::Image* image = i < static_cast<int>(weaponImages.size()) ? weaponImages[i].get() : nullptr;
        engine::Text* name = i < static_cast<int>(weaponTxts.size()) ? weaponTxts[i].get() : nullptr;
        const bool filled = loadout[i] >= 0;
        const WeaponRecord* weapon = filled ? CatalogueWeapon(loadout[i]) : nullptr;
        if (image) {
            ShowSlot(*image, filled);
            image->color = filled ? engine::Color::white() : engine::Color::clear();
            if (weapon) Weapon::SetImageWithMyRealisticIcon(*weapon, *image, kSlotIconSize, true);
        }
        // A filled slot whose index is outside the catalogue, such as 7 among 5 weapons, stays
        // visible but gets an empty name and no new icon.
        if (name) name->text = weapon ? weapon->name : std::string();
    }
}

void MobileControls::SlowUpdate() {
    if (!shootButton) return;
    engine::RectTransform* shootRect = shootButton->GetComponent<engine::RectTransform>();
    if (!shootRect) return;
    // Zero means the defaults are not recorded yet. They have to be read before the lines below
    // move and scale the button, or the portrait layout would be stored as the default.
    if (shootButtonRealDefaultPosition == engine::Vector2::zero()) {
        shootButtonRealDefaultPosition = shootRect->anchoredPosition;
        shootButtonRealDefaultScale = shootButton->initialLocalScale.x;
    }
    float width = static_cast<float>(engine::Screen::width());
    float height = static_cast<float>(engine::Screen::height());
    // A zero size would break the division. 1080 by 1920 gives about 0.56 and counts as portrait;
    // a square screen gives 1 and counts as landscape.
    if (width == 0) width = 1;
    if (height == 0) height = 1;
    const bool portrait = width / height < 1;
    // A phone held upright has no room for the jump button; the shoot button takes its place.
    if (jumpButton) jumpButton->gameObject().SetActive(!portrait);
    const float scale = portrait ? kPortraitShootScale : shootButtonRealDefaultScale;
    shootButton->initialLocalScale = engine::Vector3::one() * scale;
    shootButton->transform().SetLocalScale(shootButton->initialLocalScale);
    // Written again on every tick, so a position set elsewhere lasts only until the next one.
    shootRect->anchoredPosition = portrait ? kPortraitShootPosition : shootButtonRealDefaultPosition;
}

void MobileControls::Update() {
    const engine::Input& input = engine::Input::Current();
    if (input.touchCount == 0) {
        // Without this the last values would stay and keep acting with no finger down.
        Horizontal = Vertical = 0;
        deltaLook = {};
        return;
    }
    if (!canLook) {
        deltaLook = {};
        return;
    }
    if (moveJoystick) {
        Horizontal = moveJoystick->Horizontal();
        Vertical = moveJoystick->Vertical();
    }
    // A rotation or a resized window changes the screen under the controls.
    halfScreenWidth = static_cast<float>(engine::Screen::width() / 2);
    for (int i = 0; i < input.touchCount; ++i) ReadTouch(input.GetTouch(i));
}

bool MobileControls::BuyPhase() const {
    SearchAndDestroyManager* bomb = SearchAndDestroyManager::Instance();
    return bomb && bomb->currentGameState == SearchAndDestroyManager::GameState::BuyPhase;
}

void MobileControls::ReadTouch(const engine::Touch& touch) {
    const bool lookFinger = touch.fingerId == rightFingerId && rightFingerId != kNoFinger;
    switch (touch.phase) {
    case engine::TouchPhase::Began:
        // The first finger to land on the right half owns the look until it lifts; one that began
        // on the left never takes it, even if it slides across. On a 1920 wide screen the half is
        // 960, so a touch at 1200 claims the look and, in the buy phase, also falls in the 480 to
        // 1440 band that opens the menu.
        if (touch.position.x > halfScreenWidth && rightFingerId == kNoFinger) {
            rightFingerId = touch.fingerId;
            deltaLook = {};
        }
        // A tap in the middle half of the screen opens the buy menu during the buy phase.
        if (BuyPhase() && touch.position.x > 0.5f * halfScreenWidth && touch.position.x < 1.5f * halfScreenWidth)
            SearchAndDestroyManager::RequestToOpenBuyMenu();
        break;
    case engine::TouchPhase::Moved:
        // Replaces the value instead of adding to it, so it holds the latest movement and not a
        // running total.
        if (lookFinger) deltaLook = touch.deltaPosition;
        break;
    case engine::TouchPhase::Stationary:
        // A resting finger must clear the value, or the last movement would go on being reported.
        if (lookFinger) deltaLook = {};
        break;
    case engine::TouchPhase::Ended:
    // The system taking a finger away ends its look, or no other finger could take over.
    case engine::TouchPhase::Canceled:
        if (lookFinger) ForgetLookFinger();
        break;
    }
}

} // namespace zarn
