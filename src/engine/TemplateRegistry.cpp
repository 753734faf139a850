/*
 * Stores builders by name and turns them into object trees. Both Instantiate overloads end in
 * Build, where a null position or rotation means that the builder's own placement stays.
 * Registering under a known name affects later instances only.
 */
#include "engine/TemplateRegistry.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

TemplateRegistry& TemplateRegistry::Current() { return World::CurrentStatics<TemplateRegistry>(); }

void TemplateRegistry::Register(const std::string& name, Builder build) { builders[name] = std::move(build); }

GameObject* TemplateRegistry::Instantiate(const std::string& name, Transform* parent) {
    return Build(name, parent, nullptr, nullptr);
}

GameObject* TemplateRegistry::Instantiate(const std::string& name, Vector3 position, Quaternion rotation,
                                          Transform* parent) {
    return Build(name, parent, &position, &rotation);
}

GameObject* TemplateRegistry::Build(const std::string& name, Transform* parent, const Vector3* position,
                                    const Quaternion* rotation) {
    auto it = builders.find(name);
    if (it == builders.end()) {
        Debug::LogError("No template named '" + name + "'");
        return nullptr;
    }
    // A copy, since a builder may register or instantiate other templates.
    Builder build = it->second;
    // The parent's world wins over the current one, and is made current so that lookups of current
    // statics inside the builder reach the world the instance belongs to.
    World& world = parent ? parent->world() : World::Require();
    World* previous = World::Current();
    world.MakeCurrent();

    world.BeginBatch();
    GameObject& root = world.CreateGameObject(name + "(Clone)");
    build(root);
    // Parented before anything wakes, so Awake already sees where the instance lives.
    if (parent) root.transform().SetParent(parent, false);
    // Placed after parenting, because SetPosition and SetRotation convert world values to local
    // ones through the parent.
    if (position) root.transform().SetPosition(*position);
    if (rotation) root.transform().SetRotation(*rotation);
    world.EndBatch();

    if (previous) previous->MakeCurrent();
    return &root;
}

} // namespace engine
