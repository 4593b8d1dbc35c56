#pragma once
namespace st {
// Registers the engine's own component classes; safe to call more than once.
void RegisterEngineClasses();
}  // namespace st
