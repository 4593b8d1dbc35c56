/*
 * Registers the component with `time` as a field that can be set.
 */
#include "mechanics/AutoDestroy.h"

#include "engine/core/Registry.h"

void AutoDestroy::Register() { st::ClassRegistry::Get().Add<AutoDestroy>("AutoDestroy").Field("time", &AutoDestroy::time); }
