#pragma once
// Where a replay aims, shared by the replay runner and the web page's test hook: a shown object by name (a
// UI element's centre, a sprite's bounds' centre, else its position), [x, y] in the world, or
// {"screen": [x, y]} in screen pixels (origin bottom left).
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace st {
class Engine;
}

// The target's point on the screen; nullopt with `error` set when there is none, or when it lies off the
// screen, where no finger can touch it (unless `offScreen` allows that).
std::optional<st::Vec2> FindReplayTarget(st::Engine& engine, const nlohmann::json& what, std::string& error,
                                         bool offScreen = false);
