#include "app/ReplayTarget.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"

std::optional<st::Vec2> FindReplayTarget(st::Engine& engine, const nlohmann::json& what, std::string& error) {
    if (what.is_array() && what.size() == 2 && what[0].is_number() && what[1].is_number()) {
        st::Vec3 s = engine.camera().WorldToScreenPoint({what[0].get<float>(), what[1].get<float>(), 0});
        return st::Vec2{s.x, s.y};
    }
    if (what.is_object() && what.contains("screen")) {
        auto& p = what["screen"];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            error = "\"screen\" needs [x, y]";
            return std::nullopt;
        }
        return st::Vec2{p[0].get<float>(), p[1].get<float>()};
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
    if (auto* r = o->GetComponent<st::UiRect>()) {
        st::Vec2 lo, hi;
        r->ScreenRect(lo, hi);
        return (lo + hi) * 0.5f;
    }
    st::Vec3 w = o->transform.position();
    if (auto* sr = o->GetComponent<st::SpriteRenderer>(); sr && sr->sprite) {
        st::Vec2 c = sr->bounds().center();
        w = {c.x, c.y, 0};
    }
    st::Vec3 s = engine.camera().WorldToScreenPoint(w);
    return st::Vec2{s.x, s.y};
}
