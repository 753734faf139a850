/*
 * Builds the world objects that take part in combat or driving, in code, and registers each
 * builder under a name in the current TemplateRegistry. A builder receives an empty root object,
 * adds colliders, bodies and behaviours to it, and then links the behaviour's fields to the parts
 * just made. Child and Sound supply the common pieces. The bomb refers to its explosion by
 * template name, so both have to be registered under the same constant.
 */
#include "app/WorldObjectTemplates.h"

#include "combat/Ball.h"
#include "combat/Bomb.h"
#include "combat/ExplosiveBarrel.h"
#include "combat/WorldBomb.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/MeshRenderer.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/TemplateRegistry.h"
#include "engine/World.h"
#include "player/ATV.h"
#include "player/ATVInput.h"
#include "player/ArcadeVehicleController.h"
#include "player/JumpPad.h"

#include <memory>
#include <string>

namespace zarn {

namespace {

using engine::GameObject;

constexpr const char* kBombExplosion = "BombExplosionEffect";

// Creates the child in the parent's own world. SetParent is told not to keep the world position,
// and the offset is then set in the parent's space, so a part sits correctly wherever the root is
// placed.
GameObject& Child(GameObject& parent, const std::string& name, engine::Vector3 at = {}) {
    GameObject& child = parent.world().CreateGameObject(name);
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition(at);
    return child;
}

// A spatial blend of 1 makes the sound fully positional, so it fades with distance from the
// object. Each call adds another source, which lets one object carry several sounds.
engine::AudioSource& Sound(GameObject& object, const char* clip, float seconds, bool playOnAwake = false) {
    auto& source = object.AddComponent<engine::AudioSource>();
    source.clip = std::make_shared<engine::AudioClip>(engine::AudioClip{clip, seconds});
    source.playOnAwake = playOnAwake;
    source.spatialBlend = 1;
    return source;
}

void BuildBomb(GameObject& root) {
    root.SetTag("Bomb");
    root.AddComponent<engine::BoxCollider>().size = {0.5f, 0.3f, 0.5f};
    auto& bomb = root.AddComponent<WorldBomb>();
    bomb.beep = Sound(root, "bomb-beep", 0.12f);
    bomb.spectateOn = Child(root, "SpectateOn", {0, 3, -4}).transform();
    GameObject& light = Child(root, "LightPlane", {0, 0.3f, 0});
    light.AddComponent<engine::MeshRenderer>();
    // The light starts switched off; the bomb reaches it through lightPlane.
    light.SetActive(false);
    bomb.lightPlane = light.transform();
    // A template name, not an object: the effect is a separate template and not a child of the
    // bomb.
    bomb.exploadEffect = kBombExplosion;
}

void BuildBarrel(GameObject& root) {
    root.SetTag("ExplosiveBarrel");
    auto& collider = root.AddComponent<engine::BoxCollider>();
    // The centre is half the height, so the box runs from 0 to 1.5 and the barrel stands on its
    // origin.
    collider.center = {0, 0.75f, 0};
    collider.size = {1, 1.5f, 1};
    auto& barrel = root.AddComponent<ExplosiveBarrel>();
    barrel.myCollider = collider;
    GameObject& gfx = Child(root, "Gfx");
    gfx.AddComponent<engine::MeshRenderer>();
    barrel.gfx = gfx.transform();
    barrel.audioSource = Sound(root, "barrel-explosion", 1.5f);
    // Three separate effect objects, so that each keeps a state of its own.
    for (int i = 0; i < 3; ++i) barrel.effects.push_back(std::make_shared<Weapon::ParticleFx>());
}

void BuildBall(GameObject& root) {
    root.SetTag("Ball");
    root.AddComponent<engine::SphereCollider>().radius = 0.5f;
    root.AddComponent<engine::Rigidbody>();
    root.AddComponent<Ball>();
}

// A pad on the floor that launches whoever steps on it; its sound comes from the shared clip list.
void BuildJumpPad(GameObject& root) {
    auto& trigger = root.AddComponent<engine::BoxCollider>();
    // The zone reaches from the floor at 0 up to 0.5. As a trigger it reports contact without
    // blocking the player's way.
    trigger.center = {0, 0.25f, 0};
    trigger.size = {2, 0.5f, 2};
    trigger.isTrigger = true;
    root.SetTag("JumpPad");
    auto& pad = root.AddComponent<JumpPad>();
    // Built without the Sound helper because no clip is assigned here.
    auto& sound = root.AddComponent<engine::AudioSource>();
    sound.playOnAwake = false;
    sound.spatialBlend = 1;
    pad.jumpAudioSource = sound;
}

// A bomb site: the area a bomb may be planted in, a trigger on the plant layer.
void BuildBombSite(GameObject& root) {
    root.SetLayer(engine::LayerMask::NameToLayer(Bomb::kPlantAreaLayer));
    auto& area = root.AddComponent<engine::BoxCollider>();
    // Centred on the root, so the area reaches 4 to each side and 2 above and below the placed
    // point.
    area.size = {8, 4, 8};
    area.isTrigger = true;
}

// The quad bike: body, rolling ball, seat, wheels and the follow camera; the
// driving parts stay off until someone sits in it.
void BuildATV(GameObject& root) {
    // The vehicle has two bodies: the root's box, and a ball that the controller receives as rb.
    // Gravity is off for the root's body alone.
    root.SetTag("ATV");
    root.AddComponent<engine::BoxCollider>().size = {1.2f, 1, 2};
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    body.mass = 100;
    body.angularDrag = 4;
    auto& input = root.AddComponent<ATVInput>();
    auto& controller = root.AddComponent<ArcadeVehicleController>();
    auto& atv = root.AddComponent<ATV>();
    input.atv = atv;
    GameObject& ball = Child(root, "Ball", {0, 0, 0});
    ball.AddComponent<engine::SphereCollider>().radius = 0.5f;
    auto& roller = ball.AddComponent<engine::Rigidbody>();
    roller.isKinematic = true; // until someone drives
    controller.rb = roller;
    controller.carBody = body;
    controller.atvInput = input;
    GameObject& mesh = Child(root, "Body", {0, 0.3f, 0});
    mesh.AddComponent<engine::MeshRenderer>();
    controller.BodyMesh = mesh.transform();
    // Wheels hang from the body mesh and follow its movement. Their height adds to the mesh's
    // offset: 0.3 - 0.2 puts them 0.1 above the root. Front wheels have positive z, rear wheels
    // negative.
    controller.FrontWheels = {Child(mesh, "WheelFL", {-0.5f, -0.2f, 0.7f}).transform(),
                              Child(mesh, "WheelFR", {0.5f, -0.2f, 0.7f}).transform()};
    controller.RearWheels = {Child(mesh, "WheelRL", {-0.5f, -0.2f, -0.7f}).transform(),
                             Child(mesh, "WheelRR", {0.5f, -0.2f, -0.7f}).transform()};
    controller.engineSound = Sound(root, "atv-engine", 2, false);
    // Both vehicle sounds loop, and neither plays on awake, so they stay silent until started.
    controller.engineSound->loop = true;
    controller.SkidSound = Sound(root, "atv-skid", 1, false);
    controller.SkidSound->loop = true;
    atv.rb = body;
    atv.componentsToControl = {controller};
    atv.playerParentSit = Child(mesh, "Seat", {0, 0.4f, -0.2f}).transform();
    // The target and the pivot start at the same offset, so the camera begins in its follow
    // position. The camera itself sits on the pivot with no offset of its own.
    atv.myCameraFollowParentTargetPos = Child(root, "CameraTarget", {0, 2.5f, -5}).transform();
    GameObject& pivot = Child(root, "CameraPivot", {0, 2.5f, -5});
    atv.myCameraFollowParent = pivot.transform();
    GameObject& camera = Child(pivot, "FollowCamera");
    camera.AddComponent<engine::Camera>();
    atv.myCameraFollow = camera;
}

} // namespace

// Each name is registered only if it is absent, so a second call changes nothing and a template
// registered earlier under the same name is kept.
void RegisterWorldObjectTemplates() {
    auto& templates = engine::TemplateRegistry::Current();
    if (!templates.Has("WorldBomb")) templates.Register("WorldBomb", BuildBomb);
    if (!templates.Has(kBombExplosion))
        templates.Register(kBombExplosion, [](GameObject& root) { Sound(root, "bomb-explosion", 2.5f, true); });
    if (!templates.Has("ExplosiveBarrel")) templates.Register("ExplosiveBarrel", BuildBarrel);
    if (!templates.Has("Ball")) templates.Register("Ball", BuildBall);
    if (!templates.Has("JumpPad")) templates.Register("JumpPad", BuildJumpPad);
    if (!templates.Has(BOMB_SITE_TEMPLATE)) templates.Register(BOMB_SITE_TEMPLATE, BuildBombSite);
    if (!templates.Has(ATV::TEMPLATE_NAME)) templates.Register(ATV::TEMPLATE_NAME, BuildATV);
}

} // namespace zarn
