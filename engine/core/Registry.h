#pragma once
// The registration table: every component class, by name, with its execution order, its editor fields and
// the methods that data (button bindings) and delayed calls may call by name. Scenes and templates create
// components and set fields only through this table.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace st {

using Json = nlohmann::json;

// What a field reader needs from the loader: references resolve inside the file being loaded.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual Object* ResolveObject(std::string_view path) = 0;  // "@A/B" without the '@'
    virtual Object* LoadTemplate(std::string_view name) = 0;   // "template:Name" without the prefix
    [[noreturn]] virtual void Fail(const std::string& message) = 0;
};

// Old object or component -> its copy, while a tree is instantiated.
using CopyMap = std::unordered_map<const Node*, Node*>;

template <class T, class Enable = void>
struct FieldTraits;  // Read(const Json&, FieldReader&) -> T; Copy(const T&, const CopyMap&) -> T

// Enum names for data: specialise EnumNames<E>::values as an array of {name, value}.
template <class E>
struct EnumNames;

struct ClassInfo {
    struct Field {
        std::string name;
        std::function<void(Component&, const Json&, FieldReader&)> read;
        std::function<void(const Component& from, Component& to, const CopyMap&)> copy;
    };
    struct Method {
        std::function<void(Component&, std::optional<int>)> call;
        bool takesInt = false;
    };
    std::string name;
    int executionOrder = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<Field> fields;
    std::map<std::string, Method, std::less<>> methods;
    std::string shorthandField;  // set by a data block that is a plain value instead of an object

    const Field* FindField(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const Method* FindMethod(std::string_view n) const {
        auto it = methods.find(n);
        return it == methods.end() ? nullptr : &it->second;
    }
};

template <class C>
class ClassBuilder;

class ClassRegistry {
public:
    static ClassRegistry& Get();

    template <class C>
    ClassBuilder<C> Add(std::string name, int executionOrder = 0);
    const ClassInfo* Find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : it->second.get();
    }
    // The class of a C++ type; an unregistered type gets a bare entry so it can still be added in code.
    const ClassInfo& Of(std::type_index type, const char* fallbackName);

private:
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::unordered_map<std::type_index, ClassInfo*> byType_;
    template <class C>
    friend class ClassBuilder;
};

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class T>
    ClassBuilder& Field(std::string name, T C::*member) {
        info_.fields.push_back({std::move(name),
                                [member](Component& c, const Json& j, FieldReader& r) {
                                    static_cast<C&>(c).*member = FieldTraits<T>::Read(j, r);
                                },
                                [member](const Component& from, Component& to, const CopyMap& map) {
                                    static_cast<C&>(to).*member =
                                        FieldTraits<T>::Copy(static_cast<const C&>(from).*member, map);
                                }});
        return *this;
    }
    ClassBuilder& Method(std::string name, void (C::*m)()) {
        info_.methods[std::move(name)] = {[m](Component& c, std::optional<int>) { (static_cast<C&>(c).*m)(); }, false};
        return *this;
    }
    ClassBuilder& Method(std::string name, void (C::*m)(int)) {
        info_.methods[std::move(name)] = {
            [m](Component& c, std::optional<int> a) { (static_cast<C&>(c).*m)(a.value_or(0)); }, true};
        return *this;
    }
    ClassBuilder& Shorthand(std::string field) {
        info_.shorthandField = std::move(field);
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class C>
ClassBuilder<C> ClassRegistry::Add(std::string name, int executionOrder) {
    auto& slot = byName_[name];
    if (!slot) slot = std::make_unique<ClassInfo>();
    ClassInfo& info = *slot;
    // Registering twice keeps one entry: the later call describes the class anew.
    info = ClassInfo{};
    info.name = std::move(name);
    info.executionOrder = executionOrder;
    info.create = [] { return std::unique_ptr<Component>(new C()); };
    byType_[std::type_index(typeid(C))] = &info;
    return ClassBuilder<C>(info);
}

// ---- Field traits for the value kinds of the content format ----

template <>
struct FieldTraits<bool> {
    static bool Read(const Json& j, FieldReader& r) {
        if (!j.is_boolean()) r.Fail("expected true or false");
        return j.get<bool>();
    }
    static bool Copy(bool v, const CopyMap&) { return v; }
};

template <>
struct FieldTraits<int> {
    static int Read(const Json& j, FieldReader& r) {
        if (j.is_number_integer()) return j.get<int>();
        if (j.is_number_float() && j.get<double>() == static_cast<int>(j.get<double>())) return static_cast<int>(j.get<double>());
        r.Fail("expected an integer");
        return 0;
    }
    static int Copy(int v, const CopyMap&) { return v; }
};

template <>
struct FieldTraits<float> {
    static float Read(const Json& j, FieldReader& r) {
        if (!j.is_number()) r.Fail("expected a number");
        return j.get<float>();
    }
    static float Copy(float v, const CopyMap&) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static std::string Read(const Json& j, FieldReader& r) {
        if (!j.is_string()) r.Fail("expected a string");
        return j.get<std::string>();
    }
    static std::string Copy(const std::string& v, const CopyMap&) { return v; }
};

template <>
struct FieldTraits<Vec2> {
    static Vec2 Read(const Json& j, FieldReader& r) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) r.Fail("expected [x, y]");
        return {j[0].get<float>(), j[1].get<float>()};
    }
    static Vec2 Copy(Vec2 v, const CopyMap&) { return v; }
};

template <>
struct FieldTraits<Vec3> {
    static Vec3 Read(const Json& j, FieldReader& r) {
        bool ok = j.is_array() && (j.size() == 2 || j.size() == 3);
        for (size_t i = 0; ok && i < j.size(); ++i) ok = j[i].is_number();
        if (!ok) r.Fail("expected [x, y] or [x, y, z]");
        return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.f};
    }
    static Vec3 Copy(Vec3 v, const CopyMap&) { return v; }
};

std::optional<Color> ParseColor(const Json& j);

template <>
struct FieldTraits<Color> {
    static Color Read(const Json& j, FieldReader& r) {
        auto c = ParseColor(j);
        if (!c) r.Fail("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
        return *c;
    }
    static Color Copy(Color v, const CopyMap&) { return v; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static E Read(const Json& j, FieldReader& r) {
        if (j.is_string())
            for (auto& [name, value] : EnumNames<E>::values)
                if (j.get<std::string>() == name) return value;
        std::string all;
        for (auto& [name, value] : EnumNames<E>::values) all += (all.empty() ? "" : ", ") + std::string(name);
        r.Fail("expected one of: " + all);
        return E{};
    }
    static E Copy(E v, const CopyMap&) { return v; }
};

// "@Path/To/Object" or "template:Name"; null for none.
Object* ReadObjectReference(const Json& j, FieldReader& r);

template <>
struct FieldTraits<Ref<Object>> {
    static Ref<Object> Read(const Json& j, FieldReader& r) { return ReadObjectReference(j, r); }
    static Ref<Object> Copy(const Ref<Object>& v, const CopyMap& map) {
        auto it = map.find(v.get());
        return it == map.end() ? v : Ref<Object>(static_cast<Object*>(it->second));
    }
};

// "@Path:Type" (or "@Path", the first component of the field's type on that object).
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static Ref<C> Read(const Json& j, FieldReader& r) {
        if (j.is_null()) return {};
        if (!j.is_string()) r.Fail("expected a reference \"@Path:Type\"");
        std::string s = j.get<std::string>();
        std::string type;
        if (auto colon = s.rfind(':'); colon != std::string::npos && s.rfind("template:", 0) != 0) {
            type = s.substr(colon + 1);
            s = s.substr(0, colon);
        }
        Object* o = ReadObjectReference(Json(s), r);
        if (!o) return {};
        for (auto& c : o->components())
            if (auto* t = dynamic_cast<C*>(c.get()))
                if (type.empty() || ClassRegistry::Get().Find(type) == &c->classInfo()) return t;
        r.Fail("object \"" + s + "\" has no component " + (type.empty() ? "of the field's type" : type));
        return {};
    }
    static Ref<C> Copy(const Ref<C>& v, const CopyMap& map) {
        auto it = map.find(v.get());
        return it == map.end() ? v : Ref<C>(static_cast<C*>(it->second));
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::vector<T> Read(const Json& j, FieldReader& r) {
        if (!j.is_array()) r.Fail("expected an array");
        std::vector<T> out;
        out.reserve(j.size());
        for (auto& e : j) out.push_back(FieldTraits<T>::Read(e, r));
        return out;
    }
    static std::vector<T> Copy(const std::vector<T>& v, const CopyMap& map) {
        std::vector<T> out;
        out.reserve(v.size());
        for (auto& e : v) out.push_back(FieldTraits<T>::Copy(e, map));
        return out;
    }
};

}  // namespace st
