/*
 * Checks component searches, active state, attached bodies, the main camera and the running of
 * Start after changes that can alter the answer. Each case builds its own world, changes it in
 * small steps and compares addresses or a recorded log, so a stale answer shows at the next check.
 * Removal and destruction take effect during Step, which is why several cases look once before it
 * and again after it. Order is part of the expected results: objects by creation, then components
 * in the order they were added.
 */
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Rigidbody.h"
#include "engine/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// These empty types give the searches a hierarchy: Part has to match Wheel, Door and Button, but
// not Lamp.
class Part : public MonoBehaviour {};
class Wheel : public Part {};
class Door : public Part {};
class Lamp : public MonoBehaviour {};
// Not a component: found by a cross-cast.
struct Switchable {
    // A virtual member makes the type polymorphic, which dynamic_cast needs in order to get from
    // it to Component.
    virtual ~Switchable() = default;
};
// A Part by way of Door. Switchable is not related to Component, so the two meet only in this
// class.
class Button : public Door, public Switchable {};

class Starter : public MonoBehaviour {
public:
    // Not owned. Start writes through it, so it has to be set before the first step.
    std::vector<std::string>* log = nullptr;
    std::string label;
    bool spawnOnStart = false;
    void Start() override {
        log->push_back(label);
        if (!spawnOnStart) return;
        // Filling in the fields after AddComponent is early enough, because a behaviour made
        // during the starts gets its own Start a frame later. Its spawnOnStart stays false, so the
        // chain ends there.
        auto& late = world().CreateGameObject("late").AddComponent<Starter>();
        late.log = log;
        late.label = "late";
    }
};

// Brings lists of different types to one comparable type. Switchable does not derive from
// Component, so an implicit conversion would not compile for it.
template <class T> std::vector<Component*> AsComponents(const std::vector<T*>& found) {
    std::vector<Component*> out;
    for (T* f : found) out.push_back(dynamic_cast<Component*>(f));
    return out;
}

} // namespace

// Lookups by a base type find derived components in the order of a walk over
// the objects and then their components, whatever order they were added in,
// and forget what was removed, destroyed or deactivated.
TEST(Lookup, BaseTypesFindDerivedComponentsInObjectThenComponentOrder) {
    World w;
    World other;
    GameObject& car = w.CreateGameObject("car");
    Wheel& wheel = car.AddComponent<Wheel>();
    // Searching this early means that a result kept from this call would lack the parts added
    // below.
    EXPECT_EQ(AsComponents(w.FindObjectsOfType<Part>()), (std::vector<Component*>{&wheel}));
    GameObject& house = w.CreateGameObject("house");
    house.AddComponent<Lamp>();
    Door& front = house.AddComponent<Door>();
    Door& carDoor = car.AddComponent<Door>(); // an older object's new component goes before the house's
    Button& bell = house.AddComponent<Button>();
    other.CreateGameObject("elsewhere").AddComponent<Wheel>();

    EXPECT_EQ(AsComponents(w.FindObjectsOfType<Part>()), (std::vector<Component*>{&wheel, &carDoor, &front, &bell}));
    EXPECT_EQ(AsComponents(w.FindObjectsOfType<Door>()), (std::vector<Component*>{&carDoor, &front, &bell}));
    EXPECT_EQ(AsComponents(w.FindObjectsOfType<Switchable>()), (std::vector<Component*>{&bell}));
    EXPECT_EQ(w.FindObjectOfType<Door>(), &carDoor);
    EXPECT_EQ(AsComponents(car.GetComponents<Part>()), (std::vector<Component*>{&wheel, &carDoor}));
    EXPECT_EQ(house.GetComponent<Part>(), &front);
    // The cast moves the pointer to the Switchable part of the button, whose address can differ
    // from that of the button itself.
    EXPECT_EQ(house.GetComponent<Switchable>(), static_cast<Switchable*>(&bell));
    EXPECT_EQ(car.GetComponent<Lamp>(), nullptr);
    // The transform is a component as well, and comes before those added by the test.
    EXPECT_EQ(car.GetComponent<Component>(), &car.transform());
    EXPECT_EQ(other.FindObjectsOfType<Part>().size(), 1u) << "each world lists its own";

    house.SetActive(false);
    EXPECT_EQ(AsComponents(w.FindObjectsOfType<Part>()), (std::vector<Component*>{&wheel, &carDoor}));
    // The argument takes in inactive objects too: wheel, carDoor, front and bell.
    EXPECT_EQ(w.FindObjectsOfType<Part>(true).size(), 4u);
    house.SetActive(true);

    car.RemoveComponent(carDoor);
    w.Destroy(house);
    EXPECT_EQ(w.FindObjectsOfType<Part>().size(), 4u) << "removals wait for the end of the frame";
    w.Step(0.1f);
    // Passing true shows that the parts are gone and not merely inactive.
    EXPECT_EQ(AsComponents(w.FindObjectsOfType<Part>(true)), (std::vector<Component*>{&wheel}));
    // Added after the removal, so it takes the place after the wheel.
    Door& again = car.AddComponent<Door>();
    EXPECT_EQ(AsComponents(w.FindObjectsOfType<Part>()), (std::vector<Component*>{&wheel, &again}));
}

// The cached activeInHierarchy follows the object's own state, its parents'
// and every change of parent, and runs the handlers as the walk up did.
TEST(Lookup, ActiveInHierarchyFollowsParentsAndReparenting) {
    World w;
    GameObject& root = w.CreateGameObject("root");
    GameObject& mid = w.CreateGameObject("mid");
    GameObject& leaf = w.CreateGameObject("leaf");
    GameObject& elsewhere = w.CreateGameObject("elsewhere");
    // Builds root, mid, leaf as a chain, with elsewhere as a second top-level object.
    mid.transform().SetParent(&root.transform());
    leaf.transform().SetParent(&mid.transform());
    auto states = [&] {
        return std::vector<bool>{root.activeInHierarchy(), mid.activeInHierarchy(), leaf.activeInHierarchy()};
    };
    using S = std::vector<bool>;
    root.SetActive(false);
    EXPECT_EQ(states(), (S{false, false, false}));
    // mid is already inactive through root, yet its own flag has to be remembered: switching root
    // back on must not bring mid along.
    mid.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(states(), (S{true, false, false})) << "a child stays inactive under an inactive parent";
    leaf.transform().SetParent(&elsewhere.transform());
    EXPECT_TRUE(leaf.activeInHierarchy()) << "moved out from under the inactive one";
    elsewhere.SetActive(false);
    EXPECT_FALSE(leaf.activeInHierarchy());
    // With no parent only the object's own flag counts, and leaf's was never cleared.
    leaf.transform().SetParent(nullptr);
    EXPECT_TRUE(leaf.activeInHierarchy());
    leaf.transform().SetParent(&mid.transform());
    mid.SetActive(true);
    EXPECT_EQ(states(), (S{true, true, true}));

    // Handlers see the state the walk up saw: still active while disabling.
    struct Watch : MonoBehaviour {
        // Still null while AddComponent runs, so an OnEnable called from there notes nothing.
        std::vector<std::string>* log = nullptr;
        void OnEnable() override { Note("enable"); }
        void OnDisable() override { Note("disable"); }
        void Note(const std::string& what) {
            if (log) log->push_back(what + (gameObject().activeInHierarchy() ? " on" : " off"));
        }
    };
    std::vector<std::string> log;
    leaf.AddComponent<Watch>().log = &log;
    log.clear();
    root.SetActive(false);
    root.SetActive(true);
    leaf.transform().SetParent(&elsewhere.transform());
    // Root going off and on gives the first two entries, the move under the inactive object the
    // third. Leaf still reads active while root is being switched off, but a change of parent is
    // already in effect when OnDisable runs, hence "off".
    EXPECT_EQ(log, (std::vector<std::string>{"disable on", "enable on", "disable off"}));

    // leaf left mid before this, so it is not destroyed along with it.
    w.Destroy(mid);
    w.Step(0.1f);
    EXPECT_TRUE(root.activeInHierarchy());
    EXPECT_FALSE(leaf.activeInHierarchy()) << "still under the inactive object it moved to";
}

// A collider's body is its own object's or the nearest parent's, as bodies come
// and go and the collider moves.
TEST(Lookup, AttachedRigidbodyFollowsBodiesAndParents) {
    World w;
    GameObject& vehicle = w.CreateGameObject("vehicle");
    GameObject& seat = w.CreateGameObject("seat");
    GameObject& ground = w.CreateGameObject("ground");
    seat.transform().SetParent(&vehicle.transform());
    // The box sits one level below the vehicle, so its body can come from the seat or from the
    // vehicle.
    BoxCollider& box = seat.AddComponent<BoxCollider>();
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    Rigidbody& vehicleBody = vehicle.AddComponent<Rigidbody>();
    EXPECT_EQ(box.attachedRigidbody(), &vehicleBody);
    Rigidbody& seatBody = seat.AddComponent<Rigidbody>();
    EXPECT_EQ(box.attachedRigidbody(), &seatBody) << "the nearest one";
    // The removal is carried out in the step, after which the search has to fall back to the
    // vehicle's body.
    seat.RemoveComponent(seatBody);
    w.Step(0.02f);
    EXPECT_EQ(box.attachedRigidbody(), &vehicleBody);
    // Neither the seat nor the ground has a body, so none is left on the way up.
    seat.transform().SetParent(&ground.transform());
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    seat.transform().SetParent(&vehicle.transform());
    EXPECT_EQ(box.attachedRigidbody(), &vehicleBody);
    vehicle.RemoveComponent(vehicleBody);
    w.Step(0.02f);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
}

// The main camera is the first enabled camera on an active object tagged
// "MainCamera", and any camera the first enabled one, as tags, activity and
// cameras change.
TEST(Lookup, MainCameraFollowsTagsEnablingActivityAndDestruction) {
    World w;
    // Camera::main and FindAnyCamera are static and take no world, so they need a current one.
    w.MakeCurrent();
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::FindAnyCamera(), nullptr);
    GameObject& rig = w.CreateGameObject("rig");
    GameObject& first = w.CreateGameObject("first");
    // The parent lets the case change the camera's activity without touching the camera's own
    // object.
    first.transform().SetParent(&rig.transform());
    Camera& a = first.AddComponent<Camera>();
    Camera& b = w.CreateGameObject("second").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "no camera is tagged yet";
    EXPECT_EQ(Camera::FindAnyCamera(), &a);
    b.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &b);
    // Tagged after b, but its object is older: creation order decides, not the order of tagging.
    first.SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &a) << "the first in creation order";
    a.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &b);
    EXPECT_EQ(Camera::FindAnyCamera(), &b);
    a.SetEnabled(true);
    rig.SetActive(false);
    EXPECT_EQ(Camera::main(), &b) << "a parent's activity counts";
    rig.SetActive(true);
    EXPECT_EQ(Camera::main(), &a);
    // Once out of the rig, first is no longer affected when the rig is switched off.
    first.transform().SetParent(nullptr);
    rig.SetActive(false);
    EXPECT_EQ(Camera::main(), &a);
    w.Destroy(first);
    EXPECT_EQ(Camera::main(), &a) << "until the end of the frame";
    w.Step(0.1f);
    EXPECT_EQ(Camera::main(), &b);
    b.gameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& c = w.CreateGameObject("third").AddComponent<Camera>();
    c.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &c);
    // Only the component is destroyed this time and its object stays, but the camera is still
    // dropped after the step.
    w.Destroy(c);
    w.Step(0.1f);
    EXPECT_EQ(Camera::main(), nullptr);
    // b has lost its tag but is still enabled, so it remains the answer when any camera will do.
    EXPECT_EQ(Camera::FindAnyCamera(), &b);
}

// Start runs once, in creation order, the frame after a behaviour is first
// enabled on an active object; one made during the starts waits a frame.
TEST(Lookup, StartsRunOnceInCreationOrderOnlyForEnabledBehaviours) {
    World w;
    std::vector<std::string> log;
    // Sets the log before any step can run Start, and returns the behaviour so the caller can
    // disable it in time.
    auto make = [&](const std::string& label) -> Starter& {
        auto& s = w.CreateGameObject(label).AddComponent<Starter>();
        s.log = &log;
        s.label = label;
        return s;
    };
    Starter& a = make("a");
    Starter& sleeping = make("sleeping");
    Starter& b = make("b");
    sleeping.SetEnabled(false);
    b.spawnOnStart = true;
    make("hidden").gameObject().SetActive(false);
    w.Step(0.1f);
    // "late" is made while b starts and so has to wait for the next step.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    w.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "late"}));
    sleeping.SetEnabled(true);
    // The second argument lets Find return an object that is inactive.
    w.Find("hidden", true)->SetActive(true);
    // a has started already, so going off and on must not add a second entry.
    a.SetEnabled(false);
    a.SetEnabled(true);
    // Two steps give an unwanted second Start a frame to show up in.
    w.Step(0.1f);
    w.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "late", "sleeping", "hidden"}));
}
