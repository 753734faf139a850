#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Collider;
struct Collision;

// A scripted component: the engine calls its lifecycle handlers, and it can run
// routines (stopped when its object is deactivated or it is destroyed) and named
// timers on game time (cancelled when it is destroyed).
class MonoBehaviour : public Component {
public:
    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame's loops visit only behaviours that have their own: the base
    // handlers note, when first called, that this behaviour has none.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

    // Contact messages, sent after the fixed step that found them; as in the
    // engine they reach disabled behaviours too.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    MonoBehaviour() = default;

private:
    friend class GameObject;
    friend class World;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enableCalled = false; // OnEnable ran and OnDisable has not yet; set through MarkEnabled
    uint32_t runSlot = 0;      // its byte in the world's runnable table
    void MarkEnabled(bool value);
    unsigned char lacks = 0;   // frame phases (World::Phase bits) this behaviour has no handler for
    void Lacks(unsigned char phase);
};

} // namespace engine
