#pragma once

#include "engine/AudioClip.h"
#include "engine/MonoBehaviour.h"

#include <memory>
#include <vector>

namespace zarn {

// A shared list of clips that other objects take by position and give to their
// own sources. The first one to wake or start keeps the instance while it lives.
class AudioToIncludeInBuildFixWorkaround : public engine::MonoBehaviour {
public:
    static AudioToIncludeInBuildFixWorkaround* instance();

    std::vector<std::shared_ptr<engine::AudioClip>> preloads;

    void Awake() override;
    void Start() override;

private:
    void Claim();
};

} // namespace zarn
