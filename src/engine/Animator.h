#pragma once

#include "engine/MonoBehaviour.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Holds what the game tells an animated object, with no state machine behind it:
// parameters by name, the state each layer was sent to, layer weights, and a log
// of every call ("SetTrigger Normal", "Play Idle 0 0"). A trigger stays set until
// ResetTrigger, since no transition ever consumes it.
class Animator final : public MonoBehaviour {
public:
    static constexpr int kDefaultLayer = -1; // means layer 0

    // An animation the scene's author gave the controller.
    struct Clip {
        std::string name;
        float length = 0; // seconds
    };
    std::vector<Clip> runtimeClips;
    // The name of the controller whose states it plays; a swap keeps parameters and states.
    std::string runtimeAnimatorController;
    // Length of the named clip; 0 when the controller has no such clip.
    float ClipLength(const std::string& clipName) const;

    void SetBool(const std::string& param, bool value);
    bool GetBool(const std::string& param) const;
    void SetFloat(const std::string& param, float value);
    float GetFloat(const std::string& param) const;
    void SetInteger(const std::string& param, int value);
    int GetInteger(const std::string& param) const;
    void SetTrigger(const std::string& param);
    void ResetTrigger(const std::string& param);
    bool IsTriggerSet(const std::string& param) const;

    void Play(const std::string& stateName, int layer = kDefaultLayer, float normalizedTime = 0);
    void CrossFade(const std::string& stateName, float duration, int layer = kDefaultLayer);
    // Empty when the layer was never sent to a state.
    std::string GetCurrentStateName(int layer = 0) const;

    // Layer 0 weighs 1 and every other layer 0 until set.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Forgets parameters and states, as a fresh bind to the controller would.
    void Rebind();
    int rebindCount() const { return rebinds; }

    const std::vector<std::string>& calls() const { return callLog; }

private:
    static int ResolveLayer(int layer) { return layer < 0 ? 0 : layer; }
    void Note(std::string call) { callLog.push_back(std::move(call)); }

    std::map<std::string, bool> bools;
    std::map<std::string, float> floats;
    std::map<std::string, int> integers;
    std::set<std::string> triggers;
    std::map<int, std::string> states;
    std::map<int, float> layerWeights;
    int rebinds = 0;
    std::vector<std::string> callLog;
};

} // namespace engine
