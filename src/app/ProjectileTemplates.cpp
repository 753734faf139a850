/*
 * Hands the registry one builder per template for the things shots and throws put into the world.
 * A builder receives a root object, adds the behaviour component, sets its tuning values and hangs
 * any visual or trigger children under the root through Child. Components refer to those children
 * directly, so the children are made before the fields that point at them are filled. Templates
 * refer to each other by name constant, as the rocket does with its explosion.
 */
#include "app/ProjectileTemplates.h"

#include "combat/Bullet.h"
#include "combat/ExplosionEffect.h"
#include "combat/Grenade.h"
#include "combat/ImpactEffect.h"
#include "combat/Rocket.h"
#include "combat/WorldGrenade.h"
#include "engine/GameObject.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/TemplateRegistry.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "front/DestoryAfterTime.h"

#include <string>

namespace zarn {

namespace {

// Creates the object in the parent's own world and attaches it before returning, so a builder can
// go on adding components to a child already in place.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    auto& object = parent.world().CreateGameObject(name);
    object.transform().SetParent(&parent.transform(), false);
    return object;
}

void BuildBullet(engine::GameObject& root) {
    auto& bullet = root.AddComponent<Bullet>();
    bullet.impactPrefab = Bullet::kImpactTemplate;
    // The one Gfx child is used twice: its transform is the bullet's graphic, and its object is
    // the single entry in the list of visuals to hide.
    bullet.bulletGfx = Child(root, "Gfx").transform();
    bullet.visualsToHideInstant = {&bullet.bulletGfx->gameObject()};
}

void BuildImpact(engine::GameObject& root) {
    auto& mark = root.AddComponent<ImpactEffect>();
    auto& smoke = Child(root, "Smoke");
    // The smoke starts inactive; the mark keeps a reference to it so that it can still be reached
    // in that state.
    smoke.SetActive(false);
    mark.smoke = smoke;
}

void BuildRocket(engine::GameObject& root) {
    auto& rocket = root.AddComponent<Rocket>();
    // Unlike the bullet, which names an impact mark, the rocket names the explosion effect,
    // registered below with a life of 4.
    rocket.impactPrefab = ExplosionEffect::kTemplate;
    rocket.initialSpeed = 60;
    rocket.destroyDelay = 0.5f;
    rocket.fullyDestoyTime = 1;
    auto& gfx = Child(root, "Gfx");
    rocket.bulletGfx = gfx.transform();
    rocket.disableOnHit = {&gfx};
    rocket.visualsToHideInstant = {&gfx};
}

// A thrown grenade as every client sees it: a heavy little body that falls and rolls.
void BuildWorldGrenade(engine::GameObject& root) {
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.mass = 10;
    body.drag = 0.1f;
    root.AddComponent<engine::SphereCollider>().radius = 0.1f;
    auto& grenade = root.AddComponent<WorldGrenade>();
    grenade.rb = body;
    auto& trail = Child(root, "FireTrail");
    // The trail is built for every grenade but starts switched off, with the grenade holding the
    // reference needed to turn it on.
    trail.SetActive(false);
    grenade.fireTrail = trail;
}

void BuildEffect(engine::GameObject& root, float life) { root.AddComponent<ExplosionEffect>().life = life; }

// The fire of a molotov: a zone the movement controller burns its player in,
// until it burns out and tells the controllers so.
void BuildMolotovFire(engine::GameObject& root) {
    auto& timer = root.AddComponent<DestoryAfterTime>();
    timer.afterTime = 7;
    timer.isMolotov = true;
    auto& zone = Child(root, "Zone");
    zone.SetTag("MolotovZone");
    auto& sphere = zone.AddComponent<engine::SphereCollider>();
    sphere.radius = 3;
    // As a trigger the sphere reports overlap instead of blocking, so a player can walk into the
    // fire.
    sphere.isTrigger = true;
}

} // namespace

// The plain effects share BuildEffect and differ only in life, so small lambdas supply that second
// argument: slot 1 gets 2, slot 2 gets 15 and slot 4 gets 5. Slot 3 is the molotov fire and needs
// its own builder for the zone.
void RegisterProjectileTemplates(engine::TemplateRegistry& registry) {
    registry.Register(Bullet::kTemplate, BuildBullet);
    registry.Register(Bullet::kImpactTemplate, BuildImpact);
    registry.Register(Rocket::kTemplate, BuildRocket);
    registry.Register(Grenade::kWorldGrenadeTemplate, BuildWorldGrenade);
    registry.Register(ExplosionEffect::kTemplate, [](engine::GameObject& root) { BuildEffect(root, 4); });
    registry.Register(WorldGrenade::kEffectTemplates[1], [](engine::GameObject& root) { BuildEffect(root, 2); });
    registry.Register(WorldGrenade::kEffectTemplates[2], [](engine::GameObject& root) { BuildEffect(root, 15); });
    registry.Register(WorldGrenade::kEffectTemplates[3], BuildMolotovFire);
    registry.Register(WorldGrenade::kEffectTemplates[4], [](engine::GameObject& root) { BuildEffect(root, 5); });
}

} // namespace zarn
