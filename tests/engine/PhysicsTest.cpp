/*
 * Exercises physics queries, contacts, forces, layer names and the collider shapes beneath them.
 * The fixture builds colliders in its own world and advances it in fixed steps, while the queries
 * go through the static Physics functions. The early cases compare with numbers worked out from
 * the geometry. The later ones build random scenes from fixed seeds and hold the results to slower
 * reference code written here, without a tolerance. Contacts are observed through a component that
 * counts the messages its object receives.
 */
#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/ColliderShape.h"
#include "engine/Collision.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/MonoBehaviour.h"
#include "engine/Physics.h"
#include "engine/PhysicsScene.h"
#include "engine/Rigidbody.h"
#include "engine/SphereCollider.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kStep = 0.02f; // one fixed step per frame

// The tolerance applies to each component by itself, so a failure shows which axis is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Counts the contact messages its object gets.
class ContactLog : public MonoBehaviour {
public:
    int enters = 0, stays = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
    // Kept from the first enter only, so it describes the moment of landing and not a later touch.
    ContactPoint firstContact;
    // The latest partner: each trigger enter overwrites it.
    Collider* triggeredBy = nullptr;

    void OnCollisionEnter(const Collision& c) override {
        // enters++ yields the old count, so only the first enter gets past the test. If that one
        // had no contacts, firstContact would stay at its default.
        if (enters++ == 0 && c.contactCount() > 0) firstContact = c.GetContact(0);
    }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision& c) override {
        ++exits;
        // The shapes have parted by now, so an exit carries no contact points.
        EXPECT_EQ(c.contactCount(), 0);
    }
    void OnTriggerEnter(Collider& other) override {
        ++triggerEnters;
        triggeredBy = &other;
    }
    void OnTriggerExit(Collider&) override { ++triggerExits; }
};

class PhysicsTest : public ::testing::Test {
public: // the cast cases build their targets through these
    World world;

    // The world owns the object; the reference is good until the test destroys it there.
    GameObject& Make(const std::string& name, Vector3 position, int layer = 0) {
        GameObject& obj = world.CreateGameObject(name);
        obj.transform().SetPosition(position);
        obj.SetLayer(layer);
        return obj;
    }
    // No scale is set, so size is the size in the world until a test scales the object or a
    // parent.
    BoxCollider& AddBox(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        auto& box = Make(name, position, layer).AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }
    SphereCollider& AddSphere(const std::string& name, Vector3 position, float radius, int layer = 0) {
        auto& sphere = Make(name, position, layer).AddComponent<SphereCollider>();
        sphere.radius = radius;
        return sphere;
    }
    // direction picks the long axis, 0 for X and 1 for Y. height includes the round ends: with a
    // radius of 0.5 and a height of 3 the tips lie 1.5 from the centre.
    CapsuleCollider& AddCapsule(const std::string& name, Vector3 position, float radius, float height, int direction) {
        auto& capsule = Make(name, position).AddComponent<CapsuleCollider>();
        capsule.radius = radius;
        capsule.height = height;
        capsule.direction = direction;
        return capsule;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kStep);
    }
};

// A ray (radius 0) or swept sphere against one collider made for the case.
struct CastCase {
    const char* name;
    // Called by Run just before the cast, so the collider does not exist until its case comes up.
    std::function<Collider&(PhysicsTest&)> make;
    Vector3 origin, direction;
    // When false, the fields below are not looked at.
    bool hits;
    Vector3 point, normal;
    float distance;
};

} // namespace

class CastTest : public PhysicsTest {
protected:
    // Only one case's collider exists at a time, so a wrong hit cannot come from a neighbouring
    // case. The radius is shared by the whole list, and 0 selects a plain ray.
    void Run(const std::vector<CastCase>& cases, float radius) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            Collider& target = c.make(*this);
            RaycastHit hit;
            bool got = radius > 0 ? Physics::SphereCast(c.origin, radius, c.direction, hit, 50)
                                  : Physics::Raycast(c.origin, c.direction, hit, 50);
            // Stops on a mismatch, because the checks below mean something only when the cast was
            // expected to hit and did.
            ASSERT_EQ(got, c.hits);
            if (got) {
                EXPECT_EQ(hit.collider, &target);
                EXPECT_EQ(hit.gameObject(), &target.gameObject());
                ExpectNear(hit.point, c.point);
                ExpectNear(hit.normal, c.normal);
                EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            }
            // Destroy would wait for a step and leave this target in the way of the next case.
            world.DestroyImmediate(target.gameObject());
        }
    }
};

TEST_F(CastTest, RayMeetsBoxSphereAndCapsuleSurfaces) {
    auto box = [](Vector3 pos, Vector3 size, Vector3 scale = Vector3::one(), Vector3 center = {}) {
        // The inner function copies its captures, since it runs after the outer call has returned.
        return [=](PhysicsTest& t) -> Collider& {
            auto& b = t.AddBox("box", pos, size);
            b.transform().SetLocalScale(scale);
            b.center = center;
            return b;
        };
    };
    auto sphere = [](Vector3 pos, float r, float scale = 1) {
        return [=](PhysicsTest& t) -> Collider& {
            auto& s = t.AddSphere("sphere", pos, r);
            s.transform().SetLocalScale({scale, scale, scale});
            return s;
        };
    };
    auto capsule = [](int direction, Vector3 euler = {}) {
        return [=](PhysicsTest& t) -> Collider& {
            auto& c = t.AddCapsule("capsule", {0, 0, 10}, 0.5f, 3, direction);
            c.transform().SetEulerAngles(euler);
            return c;
        };
    };
    // The numbers follow from the shapes. The scaled box has a half height of 0.5 * 4 = 2, so a
    // ray from 10 travels 8. At x = 0.6 the unit sphere's surface lies sqrt(1 - 0.36) = 0.8 before
    // its centre, which gives 9.2. The capsule's upper round end is centred at y = 1; a ray at 1.3
    // passes 0.3 above that and meets it sqrt(0.25 - 0.09) = 0.4 before z = 10. A ray that starts
    // inside a collider does not hit it.
    Run({
            {"box face", box({0, 0, 10}, {2, 2, 2}), {}, {0, 0, 1}, true, {0, 0, 9}, {0, 0, -1}, 9},
            {"scaled box from above", box({}, {1, 1, 1}, {1, 4, 1}), {0, 10, 0}, {0, -1, 0}, true, {0, 2, 0}, {0, 1, 0}, 8},
            {"box with a moved centre", box({0, 0, 5}, {1, 1, 1}, Vector3::one(), {0, 1, 0}), {0, 1, 0}, {0, 0, 1}, true,
             {0, 1, 4.5f}, {0, 0, -1}, 4.5f},
            {"box passed beside", box({0, 0, 10}, {2, 2, 2}), {1.1f, 0, 0}, {0, 0, 1}, false, {}, {}, 0},
            {"sphere off its centre", sphere({0, 0, 10}, 1), {0.6f, 0, 0}, {0, 0, 1}, true, {0.6f, 0, 9.2f},
             {0.6f, 0, -0.8f}, 9.2f},
            {"scaled sphere", sphere({0, 0, 10}, 0.5f, 2), {}, {0, 0, 1}, true, {0, 0, 9}, {0, 0, -1}, 9},
            {"capsule side", capsule(1), {0, 0.9f, 0}, {0, 0, 1}, true, {0, 0.9f, 9.5f}, {0, 0, -1}, 9.5f},
            {"capsule top", capsule(1), {0, 5, 10}, {0, -1, 0}, true, {0, 1.5f, 10}, {0, 1, 0}, 3.5f},
            {"capsule's round end from the side", capsule(1), {0, 1.3f, 0}, {0, 0, 1}, true, {0, 1.3f, 9.6f},
             {0, 0.6f, -0.8f}, 9.6f},
            {"capsule passed above", capsule(1), {0, 1.8f, 0}, {0, 0, 1}, false, {}, {}, 0},
            {"capsule lying along X, end", capsule(0), {-5, 0, 10}, {1, 0, 0}, true, {-1.5f, 0, 10}, {-1, 0, 0}, 3.5f},
            {"upright capsule turned onto its side", capsule(1, {0, 0, 90}), {-5, 0, 10}, {1, 0, 0}, true,
             {-1.5f, 0, 10}, {-1, 0, 0}, 3.5f},
            {"capsule passed beside", capsule(1), {0.6f, 0, 0}, {0, 0, 1}, false, {}, {}, 0},
            {"ray starting inside", box({0, 0, 0}, {2, 2, 2}), {}, {0, 0, 1}, false, {}, {}, 0},
        },
        0);
}

// 1045 squared is about 1.09 million, where neighbouring floats are 0.125 apart, yet the radius
// squared is only 0.1225. A formula that subtracts such squares could lose the sphere altogether.
TEST_F(PhysicsTest, AFarRayStillMeetsASmallSphereAndCapsule) {
    // A head a kilometre away: the squares of the distance dwarf the radius.
    auto& head = AddSphere("head", {0.2f, 0, 1045}, 0.35f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({}, {0, 0, 1}, hit, 2000));
    EXPECT_EQ(hit.collider, &head);
    // The ray passes 0.2 beside the centre, and 0.2 squared is the 0.04. The surface is then
    // sqrt(0.0825), about 0.287, before the centre, so the hit comes at about 1044.713.
    EXPECT_NEAR(hit.distance, 1045 - std::sqrt(0.35f * 0.35f - 0.04f), 0.01f);
    EXPECT_FALSE(Physics::Raycast({0.6f, 0, 0}, {0, 0, 1}, hit, 2000)) << "passing beside it";
    // The next ray runs at x = 0.1, within the head's radius, and would stop there instead of at
    // the legs.
    world.DestroyImmediate(head.gameObject());
    auto& legs = AddCapsule("legs", {0, 0, 1500}, 0.3f, 1.9f, 1);
    ASSERT_TRUE(Physics::Raycast({0.1f, 0, 0}, {0, 0, 1}, hit, 2000));
    EXPECT_EQ(hit.collider, &legs);
    // The side of an upright capsule is met like a circle: sqrt(0.09 - 0.01) is about 0.283,
    // giving about 1499.717.
    EXPECT_NEAR(hit.distance, 1500 - std::sqrt(0.3f * 0.3f - 0.01f), 0.01f);
}

TEST_F(CastTest, SphereSweepsStopWhereTheSphereFirstTouches) {
    auto box = [](PhysicsTest& t) -> Collider& { return t.AddBox("box", {0, 0, 10}, {2, 2, 2}); };
    // The distance is how far the sphere's centre travels, while the point lies on the target: the
    // face at 9 less the radius gives 8.5. For the edge case the centre runs 0.3 outside the edge
    // at x = 1, so they touch sqrt(0.25 - 0.09) = 0.4 before z = 9, at 8.6, and the normal is
    // (0.3, 0, -0.4) / 0.5. In the last case the sphere reaches to 9.2 and overlaps the box from
    // the start, which counts as no hit.
    Run({
            {"box face", box, {}, {0, 0, 1}, true, {0, 0, 9}, {0, 0, -1}, 8.5f},
            // A ray from here passes the box; the sphere catches its edge.
            {"box edge", box, {1.3f, 0, 0}, {0, 0, 1}, true, {1, 0, 9}, {0.6f, 0, -0.8f}, 8.6f},
            {"sphere", [](PhysicsTest& t) -> Collider& { return t.AddSphere("sphere", {0, 0, 10}, 1); }, {},
             {0, 0, 1}, true, {0, 0, 9}, {0, 0, -1}, 8.5f},
            {"capsule side",
             [](PhysicsTest& t) -> Collider& { return t.AddCapsule("capsule", {0, 0, 10}, 0.5f, 3, 1); },
             {0, 0.5f, 0}, {0, 0, 1}, true, {0, 0.5f, 9.5f}, {0, 0, -1}, 9},
            {"starting against the box", box, {0, 0, 8.7f}, {0, 0, 1}, false, {}, {}, 0},
        },
        0.5f);
    // Run has destroyed its own targets, so the box has to be made again.
    AddBox("far", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({1.3f, 0, 0}, {0, 0, 1}, hit)) << "the edge case really is a sphere's catch";
    // Contact would come at 8.5, just beyond the 8.4 allowed.
    EXPECT_FALSE(Physics::SphereCast({}, 0.5f, {0, 0, 1}, hit, 8.4f)) << "short of the box";
}

TEST_F(PhysicsTest, ABoxTurnsWithItsTransform) {
    auto& beam = AddBox("beam", {0, 0, 10}, {4, 1, 1});
    beam.transform().SetEulerAngles({0, 90, 0}); // its length now runs along Z
    // Set 10 to the side, so the rays and probes meant for the beam do not meet it.
    auto& diamond = AddBox("diamond", {10, 0, 10}, {1, 1, 1});
    diamond.transform().SetEulerAngles({0, 45, 0});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({}, {0, 0, 1}, hit));
    // Half the length of 4 now lies along Z, which puts the near face at 10 - 2 = 8.
    EXPECT_NEAR(hit.distance, 8, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}, hit)) << "an unturned beam would be here";
    ExpectNear(beam.bounds().extents, {0.5f, 0.5f, 2});
    EXPECT_NEAR(beam.WorldBox().min.z, 8, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({10.2f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &diamond);
    // The corner of a unit square turned by 45 degrees lies 0.7071 from its centre. At 0.2 to the
    // side the face has drawn back by as much: 10 - 0.7071 + 0.2 = 9.4929.
    ExpectNear(hit.point, {10.2f, 0, 9.4929f});
    ExpectNear(hit.normal, {0.7071f, 0, -0.7071f});

    Collider* found[2] = {};
    // The first probe sits where the unturned beam would be, 1.5 along X, but the turned one ends
    // at 0.5. The second lies near the far end, which has moved out to z = 12.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1.5f, 0, 10}, 0.2f, found, 2), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 11.8f}, 0.1f, found, 2), 1);
    EXPECT_EQ(found[0], &beam);
    // The query is long on X only and ends at z = 6.1. Turned by 90 degrees it reaches 6 + 2.5 =
    // 8.5, past the beam's near face at 8.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 6}, {2.5f, 0.1f, 0.1f}, found, 2), 0);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 6}, {2.5f, 0.1f, 0.1f}, found, 2, Quaternion::Euler(0, 90, 0)), 1)
        << "the query box turned along Z reaches the beam";
}

TEST_F(PhysicsTest, LayerMasksTriggersAndInactiveCollidersFilterQueries) {
    constexpr int mapLayer = 8;
    LayerMask::SetLayerName(mapLayer, "Map");
    // Three targets stand in a row along Z, at 3, 5 and 10, so the one a ray stops at shows which
    // were filtered out.
    auto& ignored = AddBox("ignored", {0, 0, 3}, {1, 1, 1}, LayerMask::NameToLayer("Ignore Raycast"));
    auto& zone = AddSphere("zone", {0, 0, 5}, 0.5f);
    zone.isTrigger = true;
    auto& wall = AddBox("wall", {0, 0, 10}, {2, 2, 2}, mapLayer);
    using Q = QueryTriggerInteraction;
    struct Case {
        const char* name;
        Vector3 origin, direction;
        int mask;
        Q triggers;
        // The setting that UseGlobal falls back on. Collide and Ignore take precedence over it, as
        // the second and fourth cases show.
        bool globalHitsTriggers;
        Collider* expected;
    };
    const Vector3 ahead{0, 0, 1};
    // In the last case the ray starts inside the wall, which therefore does not count, and runs
    // back to the zone at 5. The mask admits the ignored box as well, but that lies further on at
    // 3.
    const Case cases[] = {
        {"default mask", {}, ahead, Physics::DefaultRaycastLayers, Q::UseGlobal, true, &zone},
        {"triggers ignored", {}, ahead, Physics::DefaultRaycastLayers, Q::Ignore, true, &wall},
        {"triggers off for the client", {}, ahead, Physics::DefaultRaycastLayers, Q::UseGlobal, false, &wall},
        {"asked for despite the client", {}, ahead, Physics::DefaultRaycastLayers, Q::Collide, false, &zone},
        {"ignore-raycast layer asked for", {}, ahead, LayerMask::GetMask("Ignore Raycast", "Default"), Q::UseGlobal,
         true, &ignored},
        {"map layer by name", {}, ahead, LayerMask::GetMask("Map"), Q::UseGlobal, true, &wall},
        {"empty mask", {}, ahead, 0, Q::UseGlobal, true, nullptr},
        {"from inside the wall, looking back", {0, 0, 10}, {0, 0, -1}, Physics::AllLayers, Q::UseGlobal, true, &zone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.direction, hit, Physics::Infinity, c.mask, c.triggers);
        EXPECT_EQ(got ? hit.collider : nullptr, c.expected);
    }
    // The last case leaves this on already; setting it outright keeps the checks below from
    // depending on the order of the cases.
    Physics::SetQueriesHitTriggers(true);

    // The zone begins at 4.5. The box at 3 is on the line but on the Ignore Raycast layer, which a
    // call without a mask passes over.
    EXPECT_FALSE(Physics::Linecast({}, {0, 0, 4.4f})) << "the line ends short of the zone";
    RaycastHit hit;
    // The mask is a set of bits, one for each layer, so the layer number has to be shifted. The
    // line ends at 9.5, inside the wall whose face is at 9.
    ASSERT_TRUE(Physics::Linecast({}, {0, 0, 9.5f}, hit, 1 << mapLayer));
    EXPECT_EQ(hit.collider, &wall);

    // Disabling a collider and deactivating its object are two separate ways out of the queries,
    // and both are tried.
    wall.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({}, ahead, Physics::Infinity, 1 << mapLayer)) << "disabled";
    wall.SetEnabled(true);
    zone.gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast({}, ahead, hit));
    EXPECT_EQ(hit.collider, &wall) << "an inactive object's collider is not there";
}

TEST_F(PhysicsTest, NonAllocQueriesFillAtMostTheirBufferNearestFirst) {
    // Made out of order along the ray, so a result in creation order would not pass for a sorted
    // one.
    for (float z : {10.0f, 4.0f, 8.0f, 2.0f, 6.0f}) AddBox("crate", {0, 0, z}, {1, 1, 1});

    RaycastHit hits[6];
    hits[3].distance = -1; // must stay untouched
    // Five crates compete for three places, and the nearest three have to win whatever order they
    // are found in. Crates at 2, 4 and 6 have their near faces at 1.5, 3.5 and 5.5.
    ASSERT_EQ(Physics::RaycastNonAlloc({}, {0, 0, 1}, hits, 3), 3) << "a full buffer returns its size";
    EXPECT_FLOAT_EQ(hits[0].distance, 1.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 3.5f);
    EXPECT_FLOAT_EQ(hits[2].distance, 5.5f);
    EXPECT_EQ(hits[3].distance, -1);
    ASSERT_EQ(Physics::RaycastNonAlloc({}, {0, 0, 1}, hits, 6), 5);
    for (int i = 1; i < 5; ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    // A reach of 5 takes in the faces at 1.5 and 3.5 but not the one at 5.5.
    EXPECT_EQ(Physics::RaycastNonAlloc({}, {0, 0, 1}, hits, 6, 5), 2) << "within the distance only";
    EXPECT_EQ(Physics::RaycastNonAlloc({}, {0, 0, 1}, hits, 0), 0);

    // Only a recognisable address that no collider has. It marks the slot past the size passed in
    // and must not be dereferenced.
    Collider* sentinel = reinterpret_cast<Collider*>(&hits[0]);
    Collider* found[4] = {nullptr, nullptr, nullptr, sentinel};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 6}, 10, found, 3), 3);
    EXPECT_EQ(found[3], sentinel);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 6}, 10, found, 4), 4);
    // The query spans 4.8 to 7.2 along Z. The neighbouring crates end at 4.5 and begin at 7.5, so
    // only the middle one overlaps.
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 6}, {1.2f, 1.2f, 1.2f}, found, 4), 1);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 6}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({3, 0, 6}, 0.1f));
}

TEST_F(PhysicsTest, FallingBodiesLandOnABoxWithOneEnterThenStays) {
    struct Case {
        const char* name;
        std::function<Collider&(GameObject&)> addShape;
        // Height of the object's centre once it lies on the ground, which is half the height of
        // the shape.
        float restHeight;
    };
    const std::vector<Case> cases = {
        {"sphere", [](GameObject& o) -> Collider& { return o.AddComponent<SphereCollider>(); }, 0.5f},
        {"capsule", [](GameObject& o) -> Collider& { return o.AddComponent<CapsuleCollider>(); }, 1.0f},
        {"box", [](GameObject& o) -> Collider& { return o.AddComponent<BoxCollider>(); }, 0.5f},
    };
    // A centre at -0.5 and a height of 1 put the top face at y = 0.
    auto& ground = AddBox("ground", {0, -0.5f, 0}, {10, 1, 10});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each shape, so the ground's counts start from 0 again.
        auto& groundLog = ground.gameObject().AddComponent<ContactLog>();
        GameObject& obj = Make(c.name, {0, 3, 0});
        Collider& shape = c.addShape(obj);
        auto& body = obj.AddComponent<Rigidbody>();
        auto& log = obj.AddComponent<ContactLog>();

        // The steps cover 2 seconds. Falling 2.5 m under earth gravity takes about 0.71 s, or 36
        // steps, which leaves more than 60 for the stays.
        Steps(100);
        EXPECT_EQ(log.enters, 1);
        EXPECT_GT(log.stays, 50) << "resting keeps the contact";
        EXPECT_EQ(log.exits, 0);
        EXPECT_NEAR(obj.transform().position().y, c.restHeight, 0.01f);
        EXPECT_NEAR(body.velocity.y, 0, 1e-4f);
        EXPECT_EQ(log.firstContact.otherCollider, &ground);
        EXPECT_EQ(log.firstContact.thisCollider, &shape);
        // The normal points towards the object that gets the message: up for the falling body,
        // down for the ground.
        ExpectNear(log.firstContact.normal, Vector3::up());
        EXPECT_NEAR(log.firstContact.point.y, 0, 0.1f);
        EXPECT_EQ(groundLog.enters, 1);
        ExpectNear(groundLog.firstContact.normal, Vector3::down());

        // Lifted clear and without gravity, the body cannot touch the ground again, so the next
        // step has to report one exit to each side.
        body.useGravity = false;
        obj.transform().SetPosition({0, 5, 0});
        Steps(1);
        EXPECT_EQ(log.exits, 1);
        EXPECT_EQ(groundLog.exits, 1);
        world.DestroyImmediate(obj);
        // Destroying a component waits for the end of a step, so the extra step is needed before
        // the next shape gets its own log.
        world.Destroy(groundLog);
        Steps(1);
    }
}

TEST_F(PhysicsTest, ABodyPassingThroughATriggerEntersAndLeavesOnce) {
    auto& zone = AddBox("zone", {}, {2, 2, 2});
    zone.isTrigger = true;
    auto& zoneLog = zone.gameObject().AddComponent<ContactLog>();
    // Static, in the zone, off the body's path: no body on either side, no message.
    auto& bystander = AddBox("bystander", {0, 0, 0.8f}, {0.3f, 0.3f, 0.3f});
    auto& bystanderLog = bystander.gameObject().AddComponent<ContactLog>();

    // A trigger with a body of its own: the pair has bodies on both sides, and is still one contact.
    auto& pickup = AddSphere("pickup", {3, 0, 0}, 0.3f);
    pickup.isTrigger = true;
    // Kinematic, so it stays in the ball's path and does not fall.
    pickup.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    auto& pickupLog = pickup.gameObject().AddComponent<ContactLog>();

    auto& ball = AddSphere("ball", {-3, 0, 0}, 0.25f);
    auto& body = ball.gameObject().AddComponent<Rigidbody>();
    body.useGravity = false;
    // At 5 m/s a step of 0.02 s moves the ball 0.1 m.
    body.velocity = {5, 0, 0};
    auto& ballLog = ball.gameObject().AddComponent<ContactLog>();

    Steps(20); // 2 m: inside the zone
    EXPECT_EQ(zoneLog.triggerEnters, 1);
    EXPECT_EQ(zoneLog.triggerExits, 0);
    EXPECT_EQ(zoneLog.triggeredBy, &ball);
    EXPECT_EQ(ballLog.triggerEnters, 1);
    EXPECT_EQ(ballLog.triggeredBy, &zone);
    // Eighty more steps cover 8 m, through the rest of the zone and past the pickup at x = 3.
    Steps(80);
    EXPECT_EQ(zoneLog.triggerEnters, 1);
    EXPECT_EQ(zoneLog.triggerExits, 1);
    EXPECT_EQ(pickupLog.triggerEnters, 1);
    EXPECT_EQ(pickupLog.triggerExits, 1);
    EXPECT_EQ(pickupLog.triggeredBy, &ball);
    // One enter for the zone and one for the pickup. A pair reported once from each body would
    // give three.
    EXPECT_EQ(ballLog.triggerEnters, 2);
    EXPECT_EQ(ballLog.triggerExits, 2);
    EXPECT_EQ(ballLog.enters, 0) << "a trigger is no collision";
    // Starting at -3, 100 steps of 0.1 m end at x = 7.
    EXPECT_NEAR(ball.transform().position().x, 7, 1e-3f) << "nor does it slow the body";
    EXPECT_EQ(bystanderLog.triggerEnters + bystanderLog.enters, 0);
}

TEST_F(PhysicsTest, ForceModesActAtTheNextStep) {
    struct Case {
        ForceMode mode;
        float speed; // after one 0.02 s step of 10 units on a mass of 2
    };
    // With 10 units, a mass of 2 and a step of 0.02 s, Force gives 10 * 0.02 / 2 = 0.1.
    // Acceleration leaves out the mass and gives 0.2, Impulse leaves out the time and gives 10 / 2
    // = 5, and VelocityChange leaves out both and gives 10.
    for (const Case c : {Case{ForceMode::Force, 0.1f}, Case{ForceMode::Acceleration, 0.2f},
                         Case{ForceMode::Impulse, 5}, Case{ForceMode::VelocityChange, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto& body = Make("body", {}).AddComponent<Rigidbody>();
        body.useGravity = false;
        body.mass = 2;
        body.AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(body.velocity.x, 0) << "not before the step";
        Steps(1);
        EXPECT_NEAR(body.velocity.x, c.speed, 1e-5f);
        world.DestroyImmediate(body.gameObject());
    }
}

TEST_F(PhysicsTest, AnExplosionPushesAwayFallingOffWithDistance) {
    auto makeBody = [&](Vector3 position, bool kinematic = false) -> Rigidbody& {
        auto& body = Make("body", position).AddComponent<Rigidbody>();
        body.useGravity = false;
        body.isKinematic = kinematic;
        return body;
    };
    Rigidbody* bodies[] = {&makeBody({2, 0, 0}), &makeBody({0, 0, -4}), &makeBody({20, 0, 0}),
                           &makeBody({0, 2, 0}, true)};
    // The push falls off linearly to nothing at the radius of 10: 100 * (1 - 2 / 10) = 80 at a
    // distance of 2, and 60 at a distance of 4. The bodies keep their default mass, at which the
    // speed gained equals the impulse.
    for (Rigidbody* b : bodies) b->AddExplosionForce(100, {}, 10, 0, ForceMode::Impulse);
    Steps(1);
    ExpectNear(bodies[0]->velocity, {80, 0, 0});
    ExpectNear(bodies[1]->velocity, {0, 0, -60});
    ExpectNear(bodies[2]->velocity, {}); // beyond the radius
    ExpectNear(bodies[3]->velocity, {}); // kinematic: neither pushed nor moved
    ExpectNear(bodies[3]->transform().position(), {0, 2, 0});

    // Stands level with the centre of the explosion, so without the modifier there would be no
    // upward part at all.
    Rigidbody& lifted = makeBody({2, 0, 0});
    lifted.AddExplosionForce(100, {}, 10, 2, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(lifted.velocity.x, 0);
    EXPECT_GT(lifted.velocity.y, 0) << "the upwards modifier throws it up";
}

TEST(LayerMask, NamesArePerClientWithTheBuiltInsFirst) {
    World a;
    a.MakeCurrent();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    // A name without a layer must not come back as 0, which is Default.
    EXPECT_EQ(LayerMask::NameToLayer("Player"), LayerMask::kNoLayer);
    LayerMask::SetLayerName(9, "Player");
    EXPECT_EQ(LayerMask::LayerToName(9), "Player");
    // Each known name adds the bit of its layer: 1 for Default, 32 for UI and 512 for Player. The
    // unknown name adds nothing.
    EXPECT_EQ(LayerMask::GetMask("Default", "UI", "Player", "Nope"), 1 | (1 << 5) | (1 << 9));
    World b;
    b.MakeCurrent();
    EXPECT_EQ(LayerMask::NameToLayer("Player"), LayerMask::kNoLayer);
    // An int mask has room for layers 0 to 31. A number beyond that has an empty name.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
}

// ---- The kept shapes and the broad phase ----

// A query after any change a shape is made from sees the change: the world
// shapes the physics keeps between queries are never stale.
TEST_F(PhysicsTest, KeptShapesFollowEveryChangeBetweenQueries) {
    GameObject& holder = Make("holder", {0, 0, 0});
    BoxCollider& box = AddBox("box", {0, 0, 10}, {1, 1, 1});
    box.transform().SetParent(&holder.transform());
    SphereCollider& sphere = AddSphere("sphere", {0, 20, 10}, 0.5f);
    CapsuleCollider& capsule = AddCapsule("capsule", {0, 40, 10}, 0.5f, 2, 1);
    GameObject& elsewhere = Make("elsewhere", {0, 100, 0});

    // Changes pile up from case to case, so an origin is right only if those before it have been
    // applied. Reordering or removing a case means working out the later origins again.
    struct Case {
        const char* change;
        std::function<void()> apply;
        Vector3 origin;   // a ray along +z from here
        Collider* wanted; // nullptr: nothing
    };
    // Each ray is placed to miss the shape as it was. At scale 3 the box's centre goes to x = 15
    // and its half width to 1.5, so 16.2 hits only if both the position and the size were updated.
    // SetParent with false keeps the local position, which is why the box turns up at (5, 100, 10)
    // under its new parent and back at height 0 when it leaves. In the last case the capsule
    // points along the ray, so nothing is left at x = 4.
    const std::vector<Case> cases = {
        {"the box moved", [&] { box.transform().SetPosition({5, 0, 10}); }, {5, 0, 0}, &box},
        {"its parent moved", [&] { holder.transform().SetPosition({0, 3, 0}); }, {5, 3, 0}, &box},
        {"its parent scaled", [&] { holder.transform().SetLocalScale({3, 3, 3}); }, {16.2f, 3, 0}, &box},
        {"its parent turned", [&] { holder.transform().SetEulerAngles({0, 0, 180}); }, {-15, 3, 0}, &box},
        {"the box moved to another parent", [&] { box.transform().SetParent(&elsewhere.transform(), false); },
         {5, 100, 0}, &box},
        {"the new parent's local position", [&] { elsewhere.transform().SetLocalPosition({0, 50, 0}); },
         {5, 50, 0}, &box},
        {"the box's size", [&] { box.size = {20, 1, 1}; }, {14, 50, 0}, &box},
        {"the box's centre", [&] { box.center = {0, 2, 0}; }, {14, 52, 0}, &box},
        {"the box left its parent", [&] { box.transform().SetParent(nullptr, false); }, {14, 2, 0}, &box},
        {"the sphere grew", [&] { sphere.radius = 3; }, {2.5f, 20, 0}, &sphere},
        {"the sphere's centre", [&] { sphere.center = {0, 10, 0}; }, {0, 30, 0}, &sphere},
        {"the capsule grew taller", [&] { capsule.height = 10; }, {0, 44, 0}, &capsule},
        {"the capsule lay along x", [&] { capsule.direction = 0; }, {4, 40, 0}, &capsule},
        {"the capsule's local rotation", [&] { capsule.transform().SetLocalEulerAngles({0, 90, 0}); }, {4, 40, 0},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Querying before the change makes sure there is an old shape to go stale. Without it a
        // shape built on first use would pass.
        RaycastHit before;
        Physics::Raycast(c.origin, {0, 0, 1}, before, 200); // the shapes are kept from here
        c.apply();
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, {0, 0, 1}, hit, 200);
        EXPECT_EQ(got ? hit.collider : nullptr, c.wanted);
    }
}

namespace {

// What one pass over every collider in creation order answers, as the queries
// always did: the reference the broad phase is held to.
struct Reference {
    // Triggers are let through, so this agrees with the queries only while they are set to hit
    // triggers. The mask is shifted as unsigned so that a set top bit is treated like the others.
    static bool Accepts(const Collider& c, int mask) {
        return c.enabled() && ((static_cast<unsigned>(mask) >> c.gameObject().layer()) & 1u) &&
               c.gameObject().activeInHierarchy();
    }
    static bool Cast(Vector3 o, Vector3 d, float radius, float reach, int mask, RaycastHit& hit) {
        // Distances come out in world units only for a direction of length 1.
        d = d.normalized();
        bool found = false;
        ColliderShape::Hit h;
        for (Collider* c : PhysicsScene::Current().colliders()) {
            if (!Accepts(*c, mask) || !c->WorldShape().Raycast(o, d, reach, radius, h)) continue;
            hit = {h.point, h.normal, h.distance, c};
            // Shrinking the reach is what finds the nearest hit: later colliders are tried only as
            // far as the best one so far. No distances are compared here, so a tie goes to the
            // later collider whenever its shape accepts a hit at exactly the reach.
            reach = h.distance;
            found = true;
        }
        return found;
    }
    // Keeps the nearest hits sorted by insertion. size has to be at least 1, because a full buffer
    // is measured by its last entry.
    static int All(Vector3 o, Vector3 d, float reach, RaycastHit* out, int size) {
        d = d.normalized();
        int count = 0;
        ColliderShape::Hit h;
        for (Collider* c : PhysicsScene::Current().colliders()) {
            // Once the buffer is full, nothing beyond its furthest hit can get in, so that
            // distance becomes the reach.
            float within = count == size ? out[size - 1].distance : reach;
            if (!Accepts(*c, Physics::DefaultRaycastLayers) || !c->WorldShape().Raycast(o, d, within, 0, h)) continue;
            // With a full buffer a tie is dropped, so the hit found earlier stays. Cast treats
            // ties the other way.
            if (count == size && h.distance >= within) continue;
            // Takes the next free place, or overwrites the furthest hit when there is none.
            int at = count < size ? count++ : size - 1;
            // Only strictly greater distances move back, so equal ones stay in creation order.
            // With 2, 5, 9 in a full buffer of three, a hit at 4 replaces the 9, the 5 moves back,
            // and the result is 2, 4, 5.
            while (at > 0 && out[at - 1].distance > h.distance) {
                out[at] = out[at - 1];
                --at;
            }
            out[at] = {h.point, h.normal, h.distance, c};
        }
        return count;
    }
    // Returns the first colliders that touch, in creation order and not by distance.
    static int Overlap(Vector3 centre, float radius, Collider** out, int size) {
        ColliderShape query = ColliderShape::Sphere(centre, radius);
        int count = 0;
        ColliderShape::Contact contact;
        for (Collider* c : PhysicsScene::Current().colliders()) {
            if (!Accepts(*c, Physics::DefaultRaycastLayers)) continue;
            ColliderShape shape = c->WorldShape();
            // The bounds are compared before the exact test, and both have to agree. The margin of
            // 0 counts real touching only.
            if (!query.bounds().Intersects(shape.bounds()) || !ColliderShape::Touch(query, shape, 0, contact)) continue;
            out[count++] = c;
            // Checked after storing, so size has to be at least 1.
            if (count == size) break;
        }
        return count;
    }
};

// The distance has no tolerance, so a hit worked out by a slightly different formula would already
// fail.
bool Same(const RaycastHit& a, const RaycastHit& b) {
    return a.collider == b.collider && a.distance == b.distance && a.point == b.point && a.normal == b.normal;
}

} // namespace

// A crowded map of boxes, spheres and capsules, some turned, some twins in one
// place, some on other layers, some switched off, some moving or destroyed
// between the rounds: every ray, sweep and overlap answers exactly (same
// collider, same bits) what one pass over every collider in creation order does.
TEST_F(PhysicsTest, TheBroadPhaseAnswersExactlyAsAPassOverEveryCollider) {
    // The fixed seed lets a failing index be met again on the same build. Adding or moving a draw
    // changes everything that comes after it.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> across(-40, 40), height(-2, 6), extent(0.2f, 5), unit(-1, 1), turn(0, 360);
    std::vector<Collider*> made;
    for (int i = 0; i < 300; ++i) {
        Vector3 at{across(rng), height(rng), across(rng)};
        Collider* c = nullptr;
        // Half the shapes are boxes and a quarter each are spheres and capsules. Some boxes go to
        // layer 2, which only the rounds with AllLayers can see. A capsule's height can come out
        // below twice its radius, so squat ones are met too.
        switch (i % 4) {
        case 0:
        case 1: c = &AddBox("box", at, {extent(rng), extent(rng), extent(rng)}, i % 13 == 0 ? 2 : 0); break;
        case 2: c = &AddSphere("sphere", at, extent(rng) * 0.5f); break;
        case 3: c = &AddCapsule("capsule", at, extent(rng) * 0.3f, extent(rng) * 2, i % 3); break;
        }
        if (i % 5 == 0) c->transform().SetEulerAngles({turn(rng), turn(rng), 0});
        if (i % 17 == 0) c->isTrigger = true;
        if (i % 23 == 0) c->SetEnabled(false);
        made.push_back(c);
        if (i % 29 == 0) { // a twin in the same place: ties go to the later
            made.push_back(&AddBox("twin", at, {1, 1, 1}));
            made.push_back(&AddBox("twin", at, {1, 1, 1}));
        }
    }
    // A body far away, so the steps run and moved colliders settle.
    Make("clock", {500, 500, 500}).AddComponent<Rigidbody>().isKinematic = true;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int i = 0; i < 400; ++i) {
            Vector3 o{across(rng), height(rng), across(rng)}, d{unit(rng), unit(rng) * 0.3f, unit(rng)};
            // Exact zeros hardly ever come up in random directions, so every seventh ray is given
            // two of them.
            if (i % 7 == 0) d = {0, -1, 0}; // straight down, along the axes
            // Every third cast is a sweep, the others are rays. Rays and sweeps then have to agree
            // with the same reference.
            float radius = i % 3 == 0 ? 0.3f : 0;
            int mask = i % 5 == 0 ? Physics::AllLayers : Physics::DefaultRaycastLayers;
            RaycastHit got, want;
            bool g = radius > 0 ? Physics::SphereCast(o, radius, d, got, 80, mask)
                                : Physics::Raycast(o, d, got, 80, mask);
            bool w = Reference::Cast(o, d, radius, 80, mask, want);
            ASSERT_EQ(g, w) << i;
            // After a miss on both sides there is no hit to compare.
            if (g) {
                ASSERT_TRUE(Same(got, want)) << i;
            }

            // With only five places, a ray through a crowded spot also tests which hits are kept,
            // not just their order.
            RaycastHit gotAll[5], wantAll[5];
            int gn = Physics::RaycastNonAlloc(o, d, gotAll, 5, 80);
            int wn = Reference::All(o, d, 80, wantAll, 5);
            ASSERT_EQ(gn, wn) << i;
            for (int k = 0; k < gn; ++k) ASSERT_TRUE(Same(gotAll[k], wantAll[k])) << i << " #" << k;

            Collider* gotNear[8];
            Collider* wantNear[8];
            float r = extent(rng);
            // The result is not sorted by distance. When more than eight touch, both sides have to
            // stop at the same eight, so the creation order has to survive the broad phase.
            int on = Physics::OverlapSphereNonAlloc(o, r, gotNear, 8);
            ASSERT_EQ(on, Reference::Overlap(o, r, wantNear, 8)) << i;
            for (int k = 0; k < on; ++k) ASSERT_EQ(gotNear[k], wantNear[k]) << i << " #" << k;
        }
        // Between rounds some move, grow, are destroyed and are made.
        for (int i = 0; i < 40; ++i) {
            Collider* c = made[static_cast<size_t>(rng() % made.size())];
            // Destroyed colliders leave a null entry behind, so fewer than 40 may move. One picked
            // twice moves twice.
            if (!c) continue;
            c->transform().Translate({unit(rng) * 10, 0, unit(rng) * 10});
        }
        for (int i = 0; i < 10; ++i) {
            size_t at = rng() % made.size();
            if (!made[at]) continue;
            // Gone before the next query, so the broad phase has to drop it without a step in
            // between. Each collider has an object of its own, so no other entry is left dangling.
            world.DestroyImmediate(made[at]->gameObject());
            made[at] = nullptr;
        }
        // Added at the end of the creation order, after shapes that have moved or been there from
        // the start.
        for (int i = 0; i < 10; ++i) made.push_back(&AddBox("late", {across(rng), 0, across(rng)}, {2, 2, 2}));
        Steps(60); // the moved ones settle back into the tree after a while
    }
}

namespace {

// The capsule's deepest point as a full 40-step search finds it, probing the
// box's signed distance; the contact is then the one a sphere there makes.
bool SearchedContact(const ColliderShape& capsule, const ColliderShape& box, float margin,
                     ColliderShape::Contact& contact) {
    float lo = 0, hi = 1;
    // Each pass drops a third of the range, so 40 passes leave (2/3)^40, about 9e-8, roughly as
    // fine as floats near 1. This relies on the distance first falling and then rising along the
    // axis, which holds for a convex box. On a tie the lower part is kept, and that choice decides
    // which point a flat stretch ends on.
    for (int i = 0; i < 40; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (box.SignedDistance(Vector3::LerpUnclamped(capsule.a, capsule.b, m1)) <=
            box.SignedDistance(Vector3::LerpUnclamped(capsule.a, capsule.b, m2)))
            hi = m2;
        else
            lo = m1;
    }
    // The result is the middle of what is left of the range, so it is not exactly 0 or 1 even when
    // an end is deepest.
    Vector3 p = Vector3::LerpUnclamped(capsule.a, capsule.b, (lo + hi) * 0.5f);
    return ColliderShape::Touch(ColliderShape::Sphere(p, capsule.radius), box, margin, contact);
}

// Bit for bit, so a NaN the search makes is matched too.
bool SameBits(const ColliderShape::Contact& x, const ColliderShape::Contact& y) {
    // memcmp takes a NaN as equal to the same NaN and tells 0 from -0, where == does the opposite.
    // The fields are compared one at a time so that padding plays no part.
    auto same = [](const void* p, const void* q, std::size_t n) { return std::memcmp(p, q, n) == 0; };
    return same(&x.point, &y.point, sizeof(Vector3)) && same(&x.normal, &y.normal, sizeof(Vector3)) &&
           same(&x.separation, &y.separation, sizeof(float));
}

} // namespace

// Upright capsules standing on, beside, over the edge of, under and inside
// boxes upright or turned about the vertical (and some tilted ones, which
// search in full): every contact has the same bits as the full search's.
TEST(ColliderShapeTest, CapsuleAgainstBoxMatchesTheFullSearchBitForBit) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> unit(-1, 1), extent(0.05f, 6), turn(0, 360), radius(0.1f, 0.8f);
    // Counted so the end of the test can tell that both outcomes came up, since a run of misses
    // alone would prove little.
    int touching = 0, apart = 0;
    for (int i = 0; i < 40000; ++i) {
        Vector3 centre{unit(rng) * 60, unit(rng) * 4, unit(rng) * 60};
        Vector3 half{extent(rng), extent(rng) * 0.5f, extent(rng)};
        // A third of the boxes stay upright and unturned, one in seven of the rest is tilted, and
        // the others turn about the vertical only.
        Quaternion turned = i % 3 == 0   ? Quaternion::identity()
                            : i % 7 == 0 ? Quaternion::Euler(turn(rng), turn(rng), turn(rng))
                                         : Quaternion::Euler(0, turn(rng), 0);
        ColliderShape box = ColliderShape::Box(centre, turned, half);
        float r = radius(rng), length = extent(rng) * 0.5f;
        // Feet at a height from under the box to over it; across from its centre out past its sides.
        float feet = centre.y + half.y * (i % 5 == 0 ? 1.0f : 1.6f * unit(rng)) + (i % 11 == 0 ? 0.0f : r * unit(rng));
        // Half the box's diagonal plus the radius is about as far as the axis can stand from the
        // centre and still touch, so offsets up to it give both hits and misses.
        float reach = half.magnitude() + r;
        // k goes from i % 7 - 3 towards 0, one float at a time: 0 gives three floats lower, 6
        // three higher and 3 no change. Where i % 5 is 0 as well, the start is exactly the height
        // of an upright box's top face.
        if (i % 11 == 0) // a few steps of rounding off the top face's height
            for (int k = i % 7 - 3; k != 0; k += k < 0 ? 1 : -1) feet = std::nextafter(feet, k < 0 ? -1e9f : 1e9f);
        Vector3 at{centre.x + reach * unit(rng), feet, centre.z + reach * unit(rng)};
        // Replaces the random place in half of the cases. The place was drawn all the same, so the
        // random sequence stays the same length either way.
        if (i % 4 == 0 || i % 4 == 1) {
            // Pressed against a face, as a body pushed out of it stands; or the
            // capsule's axis all but on the face, where rounding of the height counts.
            float off = i % 4 == 0 ? r * (1 + 1e-3f * unit(rng)) : 1e-5f * unit(rng);
            // Measured along the box's own X axis, so the capsule stands against the face however
            // the box is turned about the vertical.
            Vector3 side = box.axes[0] * (half.x + off);
            at = {centre.x + side.x, feet, centre.z + side.z};
        }
        ColliderShape capsule = ColliderShape::Capsule(at, at + Vector3{0, length, 0}, r);
        // With the ends swapped, positions along the axis count downwards, so ties and rounding
        // fall the other way.
        if (i % 13 == 0) capsule = ColliderShape::Capsule(at + Vector3{0, length, 0}, at, r); // top first
        ColliderShape::Contact fast, searched;
        // With this margin a capsule a little way off the box still counts as touching, as one
        // pushed out to the surface does.
        const float margin = PhysicsScene::kContactOffset;
        bool touches = ColliderShape::Touch(capsule, box, margin, fast);
        ASSERT_EQ(touches, SearchedContact(capsule, box, margin, searched)) << "case " << i;
        if (!touches) {
            ++apart;
            continue;
        }
        ++touching;
        ASSERT_TRUE(SameBits(fast, searched)) << "case " << i;
        // Swapping the arguments has to give exactly the opposite normal. The bytes are compared,
        // so even the sign of a zero counts: the negative of 0 is -0.
        ColliderShape::Contact flipped;
        ASSERT_TRUE(ColliderShape::Touch(box, capsule, margin, flipped));
        Vector3 back = -fast.normal;
        EXPECT_EQ(std::memcmp(&flipped.normal, &back, sizeof(Vector3)), 0);
    }
    // Both outcomes were met often enough to mean something.
    EXPECT_GT(touching, 5000);
    EXPECT_GT(apart, 5000);
}

// A point that lies on a turned box's face, as far as floats can tell, is
// inside or outside by a rounding: either way its contact has a real normal.
TEST(ColliderShapeTest, AContactCentredOnAFaceOfATurnedBoxHasAFiniteNormal) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    int onFace = 0;
    for (int i = 0; i < 20000; ++i) {
        // Each half size is between 0.5 and 3.5. The lower limit matters for the offsets along the
        // face below.
        const Vector3 half{0.5f + std::fabs(unit(rng)) * 3, 0.5f + std::fabs(unit(rng)) * 3, 0.5f + std::fabs(unit(rng)) * 3};
        const Quaternion turned = Quaternion::Euler({unit(rng) * 180, unit(rng) * 180, unit(rng) * 180});
        const ColliderShape box = ColliderShape::Box({unit(rng) * 50, unit(rng) * 5, unit(rng) * 50}, turned, half);
        // axis and sign together go through all six faces in turn: cases 0 to 2 take the negative
        // sides, 3 to 5 the positive ones.
        const int axis = i % 3;
        const float sign = (i / 3) % 2 ? 1.0f : -1.0f;
        // Puts the point on the face itself. Its offset from the nearest point of the box is then
        // zero or a rounding error, and a normal made by dividing by that length could come out as
        // NaN.
        Vector3 p = box.center + box.axes[axis] * (sign * (axis == 0 ? half.x : axis == 1 ? half.y : half.z));
        // Moves along the face by at most 0.4 each way, less than the smallest half size of 0.5,
        // so the point stays off the edges.
        p = p + box.axes[(axis + 1) % 3] * (unit(rng) * 0.4f) + box.axes[(axis + 2) % 3] * (unit(rng) * 0.4f);
        // A capsule with both ends at the same point has no length and covers the same space as
        // the sphere, but goes through the capsule's code.
        for (const ColliderShape& round : {ColliderShape::Sphere(p, 0.3f), ColliderShape::Capsule(p, p, 0.3f)}) {
            ColliderShape::Contact contact;
            // Skipped and not failed, which is why the contacts are counted.
            if (!ColliderShape::Touch(round, box, 0.01f, contact)) continue;
            ++onFace;
            ASSERT_TRUE(std::isfinite(contact.normal.x) && std::isfinite(contact.normal.y) &&
                        std::isfinite(contact.normal.z) && std::isfinite(contact.point.x))
                << "case " << i;
            EXPECT_NEAR(contact.normal.magnitude(), 1, 1e-4) << "case " << i;
        }
    }
    // 20000 points with two shapes each could give 40000 contacts. Asking for more than 30000
    // keeps the skipped ones from hollowing out the test.
    EXPECT_GT(onFace, 30000);
}
