#pragma once

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class GameObject;
class Transform;

// Object templates of one client, fetched by name: a template is a builder that
// fills a fresh root object with its children, components and authored fields.
// An instance is built inside a world batch, so no component wakes before the
// whole tree exists and is parented.
class TemplateRegistry {
public:
    using Builder = std::function<void(GameObject& root)>;

    static TemplateRegistry& Current();

    // Replaces a template of the same name.
    void Register(const std::string& name, Builder build);
    bool Has(const std::string& name) const { return builders.count(name) != 0; }

    // Builds "name(Clone)" under `parent` with the local placement its builder gave
    // it, in the parent's world (the current world without a parent). Returns
    // nullptr, and logs an error, for an unknown name.
    GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
    // As above, then places the root at `position` and `rotation` in world space.
    GameObject* Instantiate(const std::string& name, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);

private:
    GameObject* Build(const std::string& name, Transform* parent, const Vector3* position,
                      const Quaternion* rotation);

    std::unordered_map<std::string, Builder> builders;
};

} // namespace engine
