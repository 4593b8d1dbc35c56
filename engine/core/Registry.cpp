#include "engine/core/Registry.h"

#include <cstdlib>

namespace st {

ClassRegistry& ClassRegistry::Get() {
    static ClassRegistry registry;
    return registry;
}

const ClassInfo& ClassRegistry::Of(std::type_index type, const char* fallbackName) {
    if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
    auto info = std::make_unique<ClassInfo>();
    info->name = fallbackName;
    ClassInfo* raw = info.get();
    byName_[std::string("?") + fallbackName] = std::move(info);
    byType_[type] = raw;
    return *raw;
}

std::optional<Color> ParseColor(const Json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return std::nullopt;
        if (s[0] != '#') return std::nullopt;
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.f; };
        return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) return std::nullopt;
        return Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
    }
    return std::nullopt;
}

Object* ReadObjectReference(const Json& j, FieldReader& r) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) r.Fail("expected a reference \"@Path\" or \"template:Name\"");
    std::string s = j.get<std::string>();
    if (s.rfind("template:", 0) == 0) {
        Object* t = r.LoadTemplate(std::string_view(s).substr(9));
        if (!t) r.Fail("unknown template \"" + s.substr(9) + "\"");
        return t;
    }
    if (s.empty() || s[0] != '@') r.Fail("expected a reference \"@Path\" or \"template:Name\", got \"" + s + "\"");
    Object* o = r.ResolveObject(std::string_view(s).substr(1));
    if (!o) r.Fail("unresolved reference \"" + s + "\"");
    return o;
}

}  // namespace st
