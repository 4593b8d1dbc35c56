/*
 * Turns the target of a step into one point in screen pixels. Locate chooses by the JSON's shape:
 * an array goes through the camera, a "screen" object is taken as it is, and a string is looked up
 * as an object's name. FindReplayTarget then holds the point against the screen's size. Both
 * answer a failure with an empty optional and a text in `error`.
 */
#include "app/ReplayTarget.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonNumber.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"

namespace {
// [x, y] of finite floats.
std::optional<st::Vec2> Point(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 2) return std::nullopt;
    auto x = st::JsonNumber<float>(j[0]), y = st::JsonNumber<float>(j[1]);
    if (!x || !y) return std::nullopt;
    return st::Vec2{*x, *y};
}

std::string Pixels(st::Vec2 p) {
    char b[64];
    // Rounded to whole pixels: 12.6 and 40.2 give "(13, 40)". snprintf cuts a text too long for
    // the buffer.
    std::snprintf(b, sizeof b, "(%.0f, %.0f)", p.x, p.y);
    return b;
}

// Where the target lies, on the screen or not.
std::optional<st::Vec2> Locate(st::Engine& engine, const nlohmann::json& what, std::string& error) {
    if (what.is_array()) {
        auto p = Point(what);
        if (!p) {
            error = "a world point needs [x, y]";
            return std::nullopt;
        }
        // The point is taken on the plane z = 0.
        st::Vec3 s = engine.camera().WorldToScreenPoint({p->x, p->y, 0});
        return st::Vec2{s.x, s.y};
    }
    if (what.is_object() && what.contains("screen")) {
        auto p = Point(what["screen"]);
        if (!p) error = "\"screen\" needs [x, y]";
        return p;
    }
    if (!what.is_string()) {
        error = "a target is a name, [x, y] or {\"screen\": [x, y]}";
        return std::nullopt;
    }
    std::string name = what.get<std::string>();
    st::Object* o = engine.Find(name);
    if (!o) {
        error = "no shown object named \"" + name + "\"";
        return std::nullopt;
    }
    // Asked before the sprite, because a UI rectangle is already in screen pixels and must not
    // pass through the camera.
    if (auto* r = o->GetComponent<st::UiRect>()) {
        st::Vec2 lo, hi;
        r->ScreenRect(lo, hi);
        return (lo + hi) * 0.5f;
    }
    st::Vec3 w = o->transform.position();
    // An object's position need not be the middle of its picture, so the bounds decide where there
    // is a sprite.
    if (auto* sr = o->GetComponent<st::SpriteRenderer>(); sr && sr->sprite) {
        st::Vec2 c = sr->bounds().center();
        w = {c.x, c.y, 0};
    }
    st::Vec3 s = engine.camera().WorldToScreenPoint(w);
    return st::Vec2{s.x, s.y};
}
}  // namespace

// A finger reaches only the screen: a target beside it is an error that names it and its point.
std::optional<st::Vec2> FindReplayTarget(st::Engine& engine, const nlohmann::json& what, std::string& error,
                                         bool offScreen) {
    std::optional<st::Vec2> at = Locate(engine, what, error);
    if (!at || offScreen) return at;
    st::Vec2 size = engine.screenSize();
    // The edges count as inside: on 800 x 600, (800, 600) passes and (801, 10) does not.
    if (at->x >= 0 && at->y >= 0 && at->x <= size.x && at->y <= size.y) return at;
    std::string name = what.is_string() ? "\"" + what.get<std::string>() + "\"" : what.dump();
    char screen[48];
    std::snprintf(screen, sizeof screen, "%.0f x %.0f", size.x, size.y);
    error = name + " is off the screen at " + Pixels(*at) + ", outside its " + screen + " pixels";
    return std::nullopt;
}
