/*
 * Counts a start only when the state goes from stopped to playing, through the setter or Start().
 */
#include "combat/ParticleSystemExtension.h"

namespace zarn {

void ParticleSystemExtension::setIsPlaying(bool value) {
    if (value == _isPlaying) return;
    _isPlaying = value;
    Apply();
}

void ParticleSystemExtension::Start() { Apply(); }

void ParticleSystemExtension::Apply() {
    if (_isPlaying && !systemPlaying) ++plays;
    systemPlaying = _isPlaying;
}

} // namespace zarn
