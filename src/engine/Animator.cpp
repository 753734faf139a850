/*
 * Stores what callers set in maps keyed by parameter name or layer, and reads it back with a
 * fallback for keys never set. Each setter also appends a line to the call log, even when the
 * value does not change. No state advances with time.
 */
#include "engine/Animator.h"

#include "engine/Format.h"

namespace engine {

namespace {
// Uses find rather than operator[], so asking for an unknown key does not add it.
template <class Map>
typename Map::mapped_type ValueOr(const Map& map, const typename Map::key_type& key,
                                  typename Map::mapped_type fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
} // namespace

float Animator::ClipLength(const std::string& clipName) const {
    // If two clips share a name, the first one's length is returned.
    for (const Clip& c : runtimeClips)
        if (c.name == clipName) return c.length;
    return 0;
}

void Animator::SetBool(const std::string& param, bool value) {
    bools[param] = value;
    Note("SetBool " + param + (value ? " true" : " false"));
}

bool Animator::GetBool(const std::string& param) const { return ValueOr(bools, param, false); }

void Animator::SetFloat(const std::string& param, float value) {
    floats[param] = value;
    Note("SetFloat " + param + " " + ToInvariantString(value));
}

float Animator::GetFloat(const std::string& param) const { return ValueOr(floats, param, 0.0f); }

void Animator::SetInteger(const std::string& param, int value) {
    integers[param] = value;
    Note("SetInteger " + param + " " + std::to_string(value));
}

int Animator::GetInteger(const std::string& param) const { return ValueOr(integers, param, 0); }

void Animator::SetTrigger(const std::string& param) {
    // Setting a trigger twice leaves one entry in the set but two lines in the log.
    triggers.insert(param);
    Note("SetTrigger " + param);
}

void Animator::ResetTrigger(const std::string& param) {
    triggers.erase(param);
    Note("ResetTrigger " + param);
}

bool Animator::IsTriggerSet(const std::string& param) const { return triggers.count(param) != 0; }

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    // Resolved before storing and logging, so a call with the default layer is recorded under
    // layer 0. The start time is only logged.
    layer = ResolveLayer(layer);
    states[layer] = stateName;
    Note("Play " + stateName + " " + std::to_string(layer) + " " + ToInvariantString(normalizedTime));
}

void Animator::CrossFade(const std::string& stateName, float duration, int layer) {
    layer = ResolveLayer(layer);
    // The new state is current at once; the duration appears only in the log, ahead of the layer.
    states[layer] = stateName;
    Note("CrossFade " + stateName + " " + ToInvariantString(duration) + " " + std::to_string(layer));
}

std::string Animator::GetCurrentStateName(int layer) const { return ValueOr(states, layer, std::string()); }

void Animator::SetLayerWeight(int layer, float weight) {
    layerWeights[layer] = weight;
    Note("SetLayerWeight " + std::to_string(layer) + " " + ToInvariantString(weight));
}

float Animator::GetLayerWeight(int layer) const { return ValueOr(layerWeights, layer, layer == 0 ? 1.0f : 0.0f); }

// Layer weights, clips, the controller name and the call log survive a rebind.
void Animator::Rebind() {
    bools.clear();
    floats.clear();
    integers.clear();
    triggers.clear();
    states.clear();
    ++rebinds;
    Note("Rebind");
}

} // namespace engine
