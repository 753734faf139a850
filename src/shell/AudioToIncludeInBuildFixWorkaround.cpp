#include "shell/AudioToIncludeInBuildFixWorkaround.h"

#include "engine/World.h"

namespace zarn {

namespace {
struct PreloadStatics {
    engine::Ref<AudioToIncludeInBuildFixWorkaround> instance;
};
PreloadStatics& S() { return engine::World::Require().Statics<PreloadStatics>(); }
} // namespace

AudioToIncludeInBuildFixWorkaround* AudioToIncludeInBuildFixWorkaround::instance() { return S().instance.get(); }

void AudioToIncludeInBuildFixWorkaround::Awake() { Claim(); }

void AudioToIncludeInBuildFixWorkaround::Start() { Claim(); }

void AudioToIncludeInBuildFixWorkaround::Claim() {
    if (!S().instance) S().instance = this;
}

} // namespace zarn
