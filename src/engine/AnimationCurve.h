#pragma once

#include <vector>

namespace engine {

// One key of a float curve, with the slopes on either side of it.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A float curve set in the editor: cubic Hermite between keys, and held at the
// first key's value before it and at the last key's value after it. A curve
// without keys reads 0 everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // The keys in time order.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line from one point to another.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keyframes; }

private:
    std::vector<Keyframe> keyframes;
};

} // namespace engine
