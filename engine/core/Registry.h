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
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

// Only the declaration: the readers' bodies live in Registry.cpp so component files stay quick to build.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/MemberSlot.h"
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
        MemberSlot member{};  // the member function, for typed delayed calls
    };
    std::string name;
    int executionOrder = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<Field> fields;
    std::map<std::string, Method, std::less<>> methods;
    std::string shorthandField;  // set by a data block that is a plain value instead of an object

    const Field* FindField(std::string_view n) const;
    const Method* FindMethod(std::string_view n) const;
};

template <class C>
class ClassBuilder;

class ClassRegistry {
public:
    static ClassRegistry& Get();

    template <class C>
    ClassBuilder<C> Add(std::string name, int executionOrder = 0);
    const ClassInfo* Find(std::string_view name) const;
    // The class of a C++ type; an unregistered type gets a bare entry so it can still be added in code.
    const ClassInfo& Of(const std::type_info& type, const char* fallbackName);
    // Every typed delayed call (Component::Invoke<&C::M>) whose registered class C does not register M.
    std::vector<std::string> DelayedCallProblems() const;

private:
    using CreateFn = std::unique_ptr<Component> (*)();
    // A fresh entry for the class (registering twice keeps one entry: the later call describes it anew).
    ClassInfo& Begin(std::string name, int executionOrder, const std::type_info& type, CreateFn create);
    ClassRegistry();
    ~ClassRegistry();
    struct Tables;  // by name and by C++ type
    std::unique_ptr<Tables> tables_;
    template <class C>
    friend class ClassBuilder;
};

using FieldReadFn = void (*)(const MemberSlot&, Component&, const Json&, FieldReader&);
using FieldCopyFn = void (*)(const MemberSlot&, const Component& from, Component& to, const CopyMap&);
using MethodCallFn = void (*)(const MemberSlot&, Component&, std::optional<int>);
void AddField(ClassInfo& info, std::string name, const MemberSlot& member, FieldReadFn read, FieldCopyFn copy);
void AddMethod(ClassInfo& info, std::string name, const MemberSlot& member, MethodCallFn call, bool takesInt);
// Logs every typed delayed call on `type` (Component::Invoke<&C::M>) whose member `info` does not register.
void CheckDelayedCalls(const ClassInfo& info, const std::type_info& type);

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}
    // The registration is complete: the delayed calls the class's code names must be among its methods.
    ~ClassBuilder() { CheckDelayedCalls(info_, typeid(C)); }
    ClassBuilder(const ClassBuilder&) = delete;
    ClassBuilder& operator=(const ClassBuilder&) = delete;

    // A member of C or of a base it inherits from.
    template <class T, class B>
        requires std::is_base_of_v<B, C>
    ClassBuilder& Field(std::string name, T B::*member) {
        T C::*own = member;
        AddField(info_, std::move(name), ToSlot(own), &ReadField<T>, &CopyField<T>);
        return *this;
    }
    ClassBuilder& Method(std::string name, void (C::*m)()) {
        AddMethod(info_, std::move(name), ToSlot(m), &CallPlain, false);
        return *this;
    }
    ClassBuilder& Method(std::string name, void (C::*m)(int)) {
        AddMethod(info_, std::move(name), ToSlot(m), &CallWithInt, true);
        return *this;
    }
    // Its components run before (lower) or after (higher) those of other orders in each frame step.
    ClassBuilder& Order(int executionOrder) {
        info_.executionOrder = executionOrder;
        return *this;
    }
    ClassBuilder& Shorthand(std::string field) {
        info_.shorthandField = std::move(field);
        return *this;
    }

private:
    template <class T>
    static void ReadField(const MemberSlot& m, Component& c, const Json& j, FieldReader& r) {
        static_cast<C&>(c).*FromSlot<T C::*>(m) = FieldTraits<T>::Read(j, r);
    }
    template <class T>
    static void CopyField(const MemberSlot& m, const Component& from, Component& to, const CopyMap& map) {
        auto member = FromSlot<T C::*>(m);
        static_cast<C&>(to).*member = FieldTraits<T>::Copy(static_cast<const C&>(from).*member, map);
    }
    static void CallPlain(const MemberSlot& m, Component& c, std::optional<int>) {
        (static_cast<C&>(c).*FromSlot<void (C::*)()>(m))();
    }
    static void CallWithInt(const MemberSlot& m, Component& c, std::optional<int> a) {
        (static_cast<C&>(c).*FromSlot<void (C::*)(int)>(m))(a.value_or(0));
    }
    ClassInfo& info_;
};

template <class C>
ClassBuilder<C> ClassRegistry::Add(std::string name, int executionOrder) {
    return ClassBuilder<C>(Begin(std::move(name), executionOrder, typeid(C),
                                 [] { return std::unique_ptr<Component>(new C()); }));
}

// ---- Field traits for the value kinds of the content format ----

template <>
struct FieldTraits<bool> {
    static bool Read(const Json& j, FieldReader& r);
    static bool Copy(bool v, const CopyMap&) { return v; }
};

template <>
struct FieldTraits<int> {
    static int Read(const Json& j, FieldReader& r);
    static int Copy(int v, const CopyMap&) { return v; }
};

template <>
struct FieldTraits<float> {
    static float Read(const Json& j, FieldReader& r);
    static float Copy(float v, const CopyMap&) { return v; }
};

template <>
struct FieldTraits<std::string> {
    static std::string Read(const Json& j, FieldReader& r);
    static std::string Copy(const std::string& v, const CopyMap&) { return v; }
};

template <>
struct FieldTraits<Vec2> {
    static Vec2 Read(const Json& j, FieldReader& r);
    static Vec2 Copy(Vec2 v, const CopyMap&) { return v; }
};

template <>
struct FieldTraits<Vec3> {
    static Vec3 Read(const Json& j, FieldReader& r);
    static Vec3 Copy(Vec3 v, const CopyMap&) { return v; }
};

std::optional<Color> ParseColor(const Json& j);

template <>
struct FieldTraits<Color> {
    static Color Read(const Json& j, FieldReader& r);
    static Color Copy(Color v, const CopyMap&) { return v; }
};

// The index of the name `j` holds in `names`; fails listing them all.
size_t ReadEnumName(const Json& j, FieldReader& r, const std::vector<std::string_view>& names);

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static E Read(const Json& j, FieldReader& r) {
        std::vector<std::string_view> names;
        for (auto& [name, value] : EnumNames<E>::values) names.push_back(name);
        return EnumNames<E>::values[ReadEnumName(j, r, names)].second;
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

// "@Path:Type" (or "@Path", the first component that `matches` on that object); null for none.
Component* ReadComponentReference(const Json& j, FieldReader& r, bool (*matches)(const Component&));

template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static Ref<C> Read(const Json& j, FieldReader& r) {
        auto matches = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
        return dynamic_cast<C*>(ReadComponentReference(j, r, matches));
    }
    static Ref<C> Copy(const Ref<C>& v, const CopyMap& map) {
        auto it = map.find(v.get());
        return it == map.end() ? v : Ref<C>(static_cast<C*>(it->second));
    }
};

// The elements of an array, each handed to `read`; fails on anything else.
void ReadArray(const Json& j, FieldReader& r, const std::function<void(const Json&)>& read);

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::vector<T> Read(const Json& j, FieldReader& r) {
        std::vector<T> out;
        ReadArray(j, r, [&](const Json& e) { out.push_back(FieldTraits<T>::Read(e, r)); });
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
