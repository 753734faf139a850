/*
 * One instance is kept per world. Awake and Start both try to claim it, and a claim succeeds only
 * while the place is empty, so Start can still take over if the earlier holder has gone.
 */
#include "shell/AudioToIncludeInBuildFixWorkaround.h"

#include "engine/World.h"

namespace zarn {

namespace {
struct PreloadStatics {
    engine::Ref<AudioToIncludeInBuildFixWorkaround> instance;
};
} // namespace

AudioToIncludeInBuildFixWorkaround* AudioToIncludeInBuildFixWorkaround::instance() {
    return engine::World::CurrentStatics<PreloadStatics>().instance.get();
}

void AudioToIncludeInBuildFixWorkaround::Awake() { Claim(); }

void AudioToIncludeInBuildFixWorkaround::Start() { Claim(); }

void AudioToIncludeInBuildFixWorkaround::Claim() {
    auto& s = engine::World::CurrentStatics<PreloadStatics>();
    if (!s.instance) s.instance = this;
}

} // namespace zarn
