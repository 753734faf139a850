/*
 * Keeps the text in a per-world object that Current looks up afresh on each call.
 */
#include "engine/Clipboard.h"

#include "engine/World.h"

namespace engine {

Clipboard& Clipboard::Current() { return World::CurrentStatics<Clipboard>(); }

std::string Clipboard::Get() { return Current().contents; }

void Clipboard::Set(std::string text) { Current().contents = std::move(text); }

} // namespace engine
