/*
 * Turns a key press into a network event and the returning event into a change of weapon.
 * TryPickCurrent only sends; nothing in the loadout or on the ground changes until OnEvent has
 * checked the event and handed it to TryPick. TryPick then either removes the pickup or calls Init
 * to show the weapon given in exchange. The pick time and the pending flag live in per-world
 * Statics shared by all pickups, while picked and myData belong to one.
 */
#include "combat/PickableWeapon.h"

#include "catalogue/Item.h"
#include "catalogue/WeaponRecord.h"
#include "combat/Knife.h"
#include "combat/Shooter.h"
#include "combat/Weapon.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/MeshRenderer.h"
#include "engine/SkinnedMeshRenderer.h"
#include "player/CharacterAnimatorManager.h"
#include "player/PlayerInput.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/NetworkView.h"
#include "services/realtime/RealtimeClient.h"
#include "services/tween/Tweens.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace zarn {

namespace {

using services::realtime::EventData;
using services::realtime::NetworkView;
using services::realtime::RealtimeClient;
using services::realtime::Value;
using services::tween::Ease;
using services::tween::Tweens;

constexpr float kFlyTime = 0.1f;
constexpr float kFlyBackTime = 0.13f;
constexpr float kHologramAlpha = 0.4f;
constexpr float kSpriteAlpha = 0.3f;
constexpr float kUiAlpha = 0.4f;
constexpr engine::Vector3 kKnifeTurn{-130, 90, 0};
constexpr std::array<const char*, 5> kKindNames{"Rifle", "Pistol", "Knife", "Bomb", "Grenade"};

engine::Color WithAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
}

// Where a picked model flies: just above the picker's hands.
engine::Vector3 HandsOf(const engine::Transform& picker) {
    return picker.position() + engine::Vector3::up() * 2.05f + picker.right() * 0.07f + picker.forward() * 0.04f;
}

// Moves `holder` from its pose at the start towards the picker over `duration`;
// `then` runs when it arrives.
void FlyTowards(engine::Transform& holder, engine::Ref<engine::Transform> picker, std::function<void()> then) {
    // Held as a Ref, because the holder or the picker may be destroyed during the flight; the step
    // then does nothing.
    engine::Ref<engine::Transform> moved = holder;
    const engine::Vector3 from = holder.position();
    const engine::Quaternion fromRotation = holder.rotation();
    Tweens::Float(0, 1, kFlyTime, [moved, picker, from, fromRotation](float t) {
        if (!moved || !picker) return;
        t = std::clamp(t, 0.0f, 1.0f);
        // The start is fixed but the hands are read again at each step, so the flight follows a
        // moving picker.
        moved->SetPosition(engine::Vector3::Lerp(from, HandsOf(*picker), t));
        const engine::Quaternion alongRight = engine::Quaternion::LookRotation(picker->right());
        moved->SetRotation(engine::Quaternion::Lerp(fromRotation, alongRight, t));
    })
        .SetTarget(holder.gameObject())
        .OnComplete(std::move(then));
}

std::string KindName(Weapon::WeaponType type) {
    // A negative type turns into a huge size_t, so this one comparison rejects both ends of the
    // range.
    auto i = static_cast<size_t>(type);
    return i < kKindNames.size() ? kKindNames[i] : "";
}

} // namespace

void PickableWeapon::OnEnable() {
    // Counted so that OnDisable can tell when the last pickup of the world goes.
    ++engine::World::CurrentStatics<Statics>().enabledPickups;
    RealtimeClient::Of(world()).AddCallbackTarget(*this);
}

void PickableWeapon::OnDisable() {
    RealtimeClient::Of(world()).RemoveCallbackTarget(*this);
    // With no pickup left, nothing would ever answer a pick on its way.
    if (--engine::World::CurrentStatics<Statics>().enabledPickups <= 0) isPickPending() = false;
}

void PickableWeapon::Update() {
    // Each enabled pickup reacts to the key; the check against current() lets only the one looked
    // at go on.
    if (engine::Input::Current().GetKeyDown(engine::KeyCode::E)) TryPickCurrent();
}

// ---- Request (the local player's client) ----

void PickableWeapon::TryPickCurrent() {
    if (current().get() != this) {
        engine::Debug::LogError("can't pick, not mine;");
        return;
    }
    if (PlayerInput::editingInventory()) {
        engine::Debug::LogError("can't pick, editing;");
        return;
    }
    const auto& loadout = Shooter::selectedWeaponIndexes();
    // Only the first four loadout entries count as slots here, and a negative entry is an empty
    // one.
    const bool hasFreeSlot = std::any_of(loadout.begin(), loadout.begin() + 4, [](int w) { return w < 0; });
    engine::GameObject* me = nullptr;
    NetworkManager::TryGetMyPlayer(me);
    Shooter* shooter = me ? me->GetComponent<Shooter>() : nullptr;
    NetworkView* view = me ? me->GetComponent<NetworkView>() : nullptr;
    if (!shooter || !view) return;
    if (CharacterAnimatorManager* animator = shooter->characterAnimatorManager.get()) {
        animator->ForceStopDance();
        animator->RPCEndOfDance();
    }
    const int slot = Shooter::currentLocalWeaponIndex();
    // With loadout 3, -1, 5, 2 there is a free slot, so kNoReplace and ammo -1 are sent. With 3,
    // 7, 5, 2 and slot 1 in hand, weapon 7 is offered along with its current ammo.
    const int replaceWith = hasFreeSlot || slot < 0 ? kNoReplace : loadout[static_cast<size_t>(slot)];
    const int ammo = replaceWith == kNoReplace ? -1 : shooter->GetCurrentAmmo();
    // OnEvent reads these by position and wants exactly four ints, so a change of order, count or
    // type has to be made on both sides.
    Value::Array content{view->ViewID(), id, replaceWith, ammo};
    services::realtime::RaiseEventOptions toAll;
    toAll.receivers = services::realtime::ReceiverGroup::All;
    engine::Debug::Log("Raising event: pickEventCode");
    // A pick the service never got will never resolve; it must not hold the switches.
    isPickPending() = RealtimeClient::Of(world()).RaiseEvent(pickEventCode, Value(std::move(content)), toAll);
}

// ---- Delivery (every client, every pickup) ----

void PickableWeapon::OnEvent(const EventData& event) {
    if (event.code != pickEventCode) return;
    engine::Debug::Log("OnEvent: pickEventCode");
    // The own pick has come back: it resolves now or never. Another player's
    // pick leaves it pending: switching now would change the weapon in hand
    // that the own pick offers in exchange.
    if (const services::realtime::Player* me = RealtimeClient::Of(world()).LocalPlayer();
        me && me->ActorNumber() == event.sender)
        isPickPending() = false;

    const Value::Array* content = event.content.If<Value::Array>();
    std::array<int, 4> v{};
    // The size is settled before any element is read, and as the loop tests wellFormed, the first
    // value that is not an int ends it.
    bool wellFormed = content && content->size() == v.size();
    for (size_t i = 0; wellFormed && i < v.size(); ++i) {
        const int* value = (*content)[i].If<int>();
        wellFormed = value != nullptr;
        if (value) v[i] = *value;
    }
    if (!wellFormed) {
        engine::Debug::LogWarning("PickableWeapon: malformed pick from actor " + std::to_string(event.sender) +
                                  " ignored");
        return;
    }
    // The event reaches every pickup, and only the one it names goes on. The pending flag was
    // handled above this test, so any enabled pickup can clear it.
    if (v[1] != id) {
        engine::Debug::Log("id mismatch: " + std::to_string(id) + "," + std::to_string(v[1]));
        return;
    }
    if (std::string why = Refusal(event, v[0], v[2], v[3]); !why.empty()) {
        engine::Debug::LogWarning("PickableWeapon " + std::to_string(id) + ": pick from actor " +
                             std::to_string(event.sender) + " refused: " + why);
        return;
    }
    TryPick(v[0], v[2], v[3], event.sentServerTime);
}

std::string PickableWeapon::Refusal(const EventData& event, int viewId, int replaceWith, int ammo) const {
    // A view id carries its owner's actor number, so every client tells the
    // same forgery apart, whether or not it holds the picker's object.
    constexpr int perActor = services::realtime::kViewIdsPerActor;
    // If perActor were 1000, view 2001 would belong to actor 2, while view 2000 would be refused
    // for its zero remainder.
    if (viewId / perActor != event.sender || viewId % perActor == 0)
        return "view " + std::to_string(viewId) + " is not the sender's";
    // A pick that offers no weapon has to carry ammo -1; an exchange may carry -1 or a real count.
    if (replaceWith == kNoReplace) return ammo == -1 ? "" : "a magazine without a weapon";
    const WeaponRecord* dropped = Shooter::WeaponAt(replaceWith);
    if (!dropped) return "weapon " + std::to_string(replaceWith) + " is not in the catalogue";
    // For a maxAmmo of 30 the counts 0 to 30 pass; for a maxAmmo of zero or below only 0 does.
    if (ammo != -1 && (ammo < 0 || ammo > std::max(dropped->maxAmmo, 0)))
        return "magazine " + std::to_string(ammo) + " of weapon " + std::to_string(replaceWith);
    return "";
}

// ---- Resolution (identical on every client) ----

void PickableWeapon::TryPick(int viewId, int replaceWith, int ammo, double atTime) {
    // lastPickTime is shared, so the window also holds between different pickups: after a pick at
    // 100.0, one at 100.5 is dropped here and one at 100.7 goes on.
    if (picked || atTime - lastPickTime() < kPickWindow) {
        char line[160];
        std::snprintf(line, sizeof line, "TryPick abort; picked: %s,  Time.time:%.2f, lastPickTime:%.2f",
                      picked ? "True" : "False", atTime, lastPickTime());
        engine::Debug::Log(line);
        return;
    }
    // Recorded before the picker is looked up, so a client that does not hold the picker keeps the
    // same window as the others.
    lastPickTime() = atTime;
    const bool taken = replaceWith == kNoReplace;
    // Set only when the pickup is used up; after an exchange it stays open to later picks.
    if (taken) picked = true;

    NetworkView* view = NetworkView::Find(viewId);
    Shooter* picker = view ? view->GetComponent<Shooter>() : nullptr;
    if (!picker) {
        // The others hold the picker and show the dropped weapon here; so does this client.
        if (!taken) Init({myData.weight, replaceWith, ammo});
        return;
    }
    // The picker's client gives the weapon. An exchange always replaces the
    // weapon in hand: putting it in a slot freed meanwhile would leave the
    // dropped weapon both here and in the loadout.
    int slot = -1;
    const auto& loadout = Shooter::selectedWeaponIndexes();
    if (taken)
        for (int i = 0; i < 4; ++i)
            if (loadout[static_cast<size_t>(i)] < 0) {
                slot = i;
                break;
            }
    // Has to come before the Init at the end, which overwrites myData with the dropped weapon.
    picker->GiveWeapon(slot, myData.weapon, myData.currentAmmo);

    engine::Ref<engine::Transform> pickerTransform = picker->transform();
    engine::Transform* holder = weaponParent.get();
    if (taken) {
        if (holder) {
            // Detached first, so that destroying the pickup below does not take the flying model
            // with it.
            holder->SetParent(nullptr, true);
            // InQuart keeps the model near full size at first: halfway through, it still has about
            // 94% of its starting scale.
            Tweens::Scale(*holder, 0.0f, kFlyTime).SetEase(Ease::InQuart);
            engine::Ref<engine::Transform> flown = *holder;
            FlyTowards(*holder, pickerTransform, [flown] {
                if (flown) flown->gameObject().world().Destroy(flown->gameObject());
            });
            // From here the flight owns the holder, and its completion destroys it.
            weaponParent = nullptr;
        }
        world().Destroy(gameObject());
        return;
    }
    if (holder) {
        engine::Ref<engine::Transform> flown = *holder;
        // The resting pose is saved before the flight moves the holder, so the return leg can end
        // exactly there.
        const engine::Vector3 home = holder->position();
        const engine::Quaternion homeRotation = holder->rotation();
        FlyTowards(*holder, pickerTransform, [flown, home, homeRotation] {
            if (!flown) return;
            // Read on arrival instead of assuming the hands were reached, so the return starts
            // from wherever the holder is.
            const engine::Vector3 from = flown->position();
            const engine::Quaternion fromRotation = flown->rotation();
            Tweens::Float(0, 1, kFlyBackTime, [flown, from, fromRotation, home, homeRotation](float t) {
                if (!flown) return;
                flown->SetPosition(engine::Vector3::Lerp(from, home, t));
                flown->SetRotation(engine::Quaternion::Lerp(fromRotation, homeRotation, t));
            }).SetTarget(flown->gameObject());
        });
    }
    // Runs without waiting for the flight. Init replaces the holder's children and leaves the
    // holder itself, so the tweens go on moving the same transform.
    Init({myData.weight, replaceWith, ammo});
}

// ---- Showing ----

void PickableWeapon::Init(const BRCaseItemData& data) {
    if (weaponParent) {
        // The children are listed before any is destroyed, so the loop does not walk a changing
        // hierarchy.
        std::vector<engine::Transform*> children = weaponParent->Children();
        for (engine::Transform* child : children) world().Destroy(child->gameObject());
    }
    myData = data;
    // Whatever is shown from now on can be picked again.
    picked = false;
    const WeaponRecord* record = Shooter::WeaponAt(data.weapon);
    // An index outside the catalogue leaves the data stored but no model under weaponParent.
    if (!record) {
        engine::Debug::LogWarning("PickableWeapon " + std::to_string(id) + ": weapon " + std::to_string(data.weapon) +
                             " is not in the catalogue");
        return;
    }

    const engine::Color rarity = RarityColor(record->rarity);
    // Tinting a copy leaves hologramMaterial as it was for the next Init. The copy has to exist
    // before ApplyHologram hands it out.
    hologram = std::make_shared<engine::Material>(*hologramMaterial);
    hologram->color = WithAlpha(rarity, kHologramAlpha);
    if (toColor) toColor->color = WithAlpha(rarity, kSpriteAlpha);
    for (const auto& graphic : toColorUI)
        if (graphic) graphic->color = WithAlpha(rarity, kUiAlpha);

    if (weaponNameTxt) weaponNameTxt->text = record->name;
    // With a maxAmmo of 30, a full magazine reads 30 and one with 12 left reads 12; a maxAmmo of
    // zero or below shows the unlimited text.
    if (weaponAmmoTxt)
        weaponAmmoTxt->text = record->maxAmmo <= 0 ? Weapon::kUnlimitedAmmoText
                              : data.currentAmmo == BRCaseItemData::FULL_MAGAZINE ? std::to_string(record->maxAmmo)
                                                                                 : std::to_string(data.currentAmmo);
    if (weaponMiniTitleTxt)
        weaponMiniTitleTxt->text =
            "AUTOMATIC WEAPON (" + KindName(static_cast<Weapon::WeaponType>(record->weaponType)) + ")";

    if (!weaponParent) return;
    engine::GameObject& copy = world().CreateGameObject(record->name + "(Clone)");
    copy.transform().SetParent(weaponParent.get(), false);
    copy.transform().SetLocalPosition({0, 0, 0});
    copy.transform().SetLocalScale({1, 1, 1});
    Weapon& weapon = Weapon::AddFromRecord(copy, *record);
    weapon.isLocal = false;
    // A knife's first renderer object gathers the other parts, so moving and turning that one
    // carries the whole model.
    if (auto* knife = dynamic_cast<Knife*>(&weapon))
        if (engine::GameObject* model = knife->GetFirstWeaponRendererObject()) {
            model->transform().SetParent(weaponParent.get(), false);
            model->transform().SetLocalPosition({0, 0, 0});
            model->transform().SetLocalEulerAngles(knife->inspectRotateExtra + kKnifeTurn);
            // A relativeWeaponSize of 2 halves the model's scale; the test above keeps zero out of
            // the division.
            if (knife->relativeWeaponSize > 0)
                model->transform().SetLocalScale(model->transform().localScale() * (1 / knife->relativeWeaponSize));
        }
    // The copy is only for show, so the hands, animator and audio sources that came with the
    // weapon are removed.
    if (engine::GameObject* hands = weapon.handsModel.get()) world().Destroy(*hands);
    if (auto* animator = copy.GetComponent<engine::Animator>()) world().Destroy(*animator);
    for (engine::AudioSource* source : copy.GetComponents<engine::AudioSource>()) world().Destroy(*source);

    // The first pass covers what hangs below the holder, the second the renderer objects the
    // weapon itself lists, wherever they hang.
    ApplyHologram(weaponParent->gameObject());
    for (const auto& part : weapon.GetWeaponRenderers())
        if (part) ApplyHologram(*part);
}

void PickableWeapon::ApplyHologram(engine::GameObject& object) const {
    // The renderers share one material, so a later change to its colour shows on the whole model.
    for (auto* renderer : object.GetComponentsInChildren<engine::MeshRenderer>(true)) renderer->material = hologram;
    for (auto* renderer : object.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        renderer->material = hologram;
}

} // namespace zarn
