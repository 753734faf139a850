#pragma once

namespace engine {
class TemplateRegistry;
}

namespace zarn {

// Registers what shots and throws put into the world: the tracer ("Bullet"),
// its impact mark, the rocket ("Rocket"), the thrown grenade ("WorldGrenade")
// and the blast and grenade effects.
void RegisterProjectileTemplates(engine::TemplateRegistry& registry);

} // namespace zarn
