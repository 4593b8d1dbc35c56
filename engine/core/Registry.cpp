/*
 * Holds what is known of each component class and turns JSON values into field values.
 * Registration runs Begin first, then AddField and AddMethod on the ClassInfo it returns; lookups
 * go by name through Find or by C++ type through Of. Delayed calls are noted separately and later
 * compared with the registered methods. The readers at the end check the JSON type and report a
 * bad value through FieldReader::Fail, which must not return, as several of them use the value
 * straight after.
 */
#include "engine/core/Registry.h"

#include <cstdlib>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/JsonNumber.h"

namespace st {

// byName owns the infos and byType points at them. Each info sits in its own allocation, so its
// address holds when the maps grow.
struct ClassRegistry::Tables {
    std::unordered_map<std::string, std::unique_ptr<ClassInfo>> byName;
    std::unordered_map<std::type_index, ClassInfo*> byType;
};

ClassRegistry::ClassRegistry() : tables_(std::make_unique<Tables>()) {}
ClassRegistry::~ClassRegistry() = default;

ClassRegistry& ClassRegistry::Get() {
    // Built on first use, so a static initialiser in another source file can register before main,
    // whatever order they run in.
    static ClassRegistry registry;
    return registry;
}

const ClassInfo::Field* ClassInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const ClassInfo::Method* ClassInfo::FindMethod(std::string_view n) const {
    auto it = methods.find(n);
    return it == methods.end() ? nullptr : &it->second;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    auto it = tables_->byName.find(std::string(name));
    return it == tables_->byName.end() ? nullptr : it->second.get();
}

ClassInfo& ClassRegistry::Begin(std::string name, int executionOrder, const std::type_info& type, CreateFn create) {
    auto& slot = tables_->byName[name];
    if (!slot) slot = std::make_unique<ClassInfo>();
    ClassInfo& info = *slot;
    // Registering a name again empties the same ClassInfo instead of replacing it: pointers
    // already handed out stay valid, but fields and methods must be added anew.
    info = ClassInfo{};
    info.name = std::move(name);
    info.executionOrder = executionOrder;
    info.create = create;
    tables_->byType[std::type_index(type)] = &info;
    return info;
}

// Binds the erased member to plain functions. A repeated field name is added again and FindField
// returns the first, while in AddMethod a repeated name overwrites the earlier entry.
void AddField(ClassInfo& info, std::string name, const MemberSlot& member, FieldReadFn read, FieldCopyFn copy) {
    info.fields.push_back({std::move(name),
                           [member, read](Component& c, const Json& j, FieldReader& r) { read(member, c, j, r); },
                           [member, copy](const Component& from, Component& to, const CopyMap& map) {
                               copy(member, from, to, map);
                           }});
}

void AddMethod(ClassInfo& info, std::string name, const MemberSlot& member, MethodCallFn call, bool takesInt) {
    info.methods[std::move(name)] = {[member, call](Component& c, std::optional<int> a) { call(member, c, a); },
                                     takesInt, member};
}

namespace {
// Keeps pointers only: the type and the signature text have to outlive every later check.
struct DelayedCallNote {
    const std::type_info* type;
    MemberSlot member;
    const char* signature;
};
std::vector<DelayedCallNote>& DelayedCallNotes() {
    static std::vector<DelayedCallNote> notes;  // filled before main, by static initialisers
    return notes;
}
// "...[with auto Method = &Class::Name]" (GCC) or "...[Method = &Class::Name]" (Clang) -> "Class::Name".
std::string MemberName(const char* signature) {
    std::string_view s = signature;
    auto at = s.find("Method = ");
    if (at == std::string_view::npos) return std::string(s);
    // 9 is the length of "Method = ". The name ends at ';' or ']', so "Method = &Menu::Open; T =
    // int]" gives "Menu::Open".
    s.remove_prefix(at + 9);
    if (!s.empty() && s[0] == '&') s.remove_prefix(1);
    return std::string(s.substr(0, s.find_first_of(";]")));
}
}  // namespace

void NoteDelayedCall(const std::type_info& type, const MemberSlot& member, const char* signature) {
    DelayedCallNotes().push_back({&type, member, signature});
}

namespace {
// Counts only notes made for exactly this type. Members are compared by their slot bytes; the
// signature serves just for the message.
void AddProblems(const ClassInfo& info, std::type_index type, std::vector<std::string>& out) {
    for (auto& n : DelayedCallNotes()) {
        if (std::type_index(*n.type) != type) continue;
        bool found = false;
        for (auto& [name, m] : info.methods) found = found || m.member == n.member;
        if (!found)
            out.push_back("class " + info.name + ": a delayed call names " + MemberName(n.signature) +
                          ", which the class does not register as a method");
    }
}
}  // namespace

void CheckDelayedCalls(const ClassInfo& info, const std::type_info& type) {
    std::vector<std::string> problems;
    AddProblems(info, std::type_index(type), problems);
    for (auto& p : problems) Log::Error(p);
}

std::vector<std::string> ClassRegistry::DelayedCallProblems() const {
    std::vector<std::string> problems;
    for (auto& [type, info] : tables_->byType) AddProblems(*info, type, problems);
    return problems;
}

const ClassInfo& ClassRegistry::Of(const std::type_info& type, const char* fallbackName) {
    if (auto it = tables_->byType.find(type); it != tables_->byType.end()) return *it->second;
    auto info = std::make_unique<ClassInfo>();
    info->name = fallbackName;
    ClassInfo* raw = info.get();
    // The leading "?" keeps this stand-by entry apart from a class registered under the same name.
    // Later calls for the type find it through byType.
    tables_->byName[std::string("?") + fallbackName] = std::move(info);
    tables_->byType[type] = raw;
    return *raw;
}

bool FieldTraits<bool>::Read(const Json& j, FieldReader& r) {
    if (!j.is_boolean()) r.Fail("expected true or false");
    return j.get<bool>();
}

// Whole floats pass, so 3.0 reads as 3, while 3.5 and 4294967297 fail instead of being cut to fit.
int FieldTraits<int>::Read(const Json& j, FieldReader& r) {
    auto v = JsonNumber<int>(j);
    if (!v) r.Fail("expected " + JsonNumberExpected<int>());
    return *v;
}

float FieldTraits<float>::Read(const Json& j, FieldReader& r) {
    auto v = JsonNumber<float>(j);
    if (!v) r.Fail("expected " + JsonNumberExpected<float>());
    return *v;
}

std::string FieldTraits<std::string>::Read(const Json& j, FieldReader& r) {
    if (!j.is_string()) r.Fail("expected a string");
    return j.get<std::string>();
}

Vec2 FieldTraits<Vec2>::Read(const Json& j, FieldReader& r) {
    std::optional<float> x, y;
    if (j.is_array() && j.size() == 2) x = JsonNumber<float>(j[0]), y = JsonNumber<float>(j[1]);
    if (!x || !y) r.Fail("expected [x, y]");
    return {*x, *y};
}

Vec3 FieldTraits<Vec3>::Read(const Json& j, FieldReader& r) {
    float v[3] = {0, 0, 0};
    bool ok = j.is_array() && (j.size() == 2 || j.size() == 3);
    // Stops at the first bad element. With two elements z stays 0, so [1, 2] gives (1, 2, 0).
    for (size_t i = 0; ok && i < j.size(); ++i) {
        auto n = JsonNumber<float>(j[i]);
        ok = n.has_value();
        if (ok) v[i] = *n;
    }
    if (!ok) r.Fail("expected [x, y] or [x, y, z]");
    return {v[0], v[1], v[2]};
}

Color FieldTraits<Color>::Read(const Json& j, FieldReader& r) {
    auto c = ParseColor(j);
    if (!c) r.Fail("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    return *c;
}

// Gives the position in `names`, so the order of that list matters to the caller. The match is
// exact, including case.
size_t ReadEnumName(const Json& j, FieldReader& r, const std::vector<std::string_view>& names) {
    if (j.is_string())
        for (size_t i = 0; i < names.size(); ++i)
            if (j.get<std::string>() == names[i]) return i;
    std::string all;
    for (auto name : names) all += (all.empty() ? "" : ", ") + std::string(name);
    r.Fail("expected one of: " + all);
    return 0;
}

void ReadArray(const Json& j, FieldReader& r, const std::function<void(const Json&)>& read) {
    if (!j.is_array()) r.Fail("expected an array");
    for (auto& e : j) read(e);
}

Component* ReadComponentReference(const Json& j, FieldReader& r, bool (*matches)(const Component&)) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) r.Fail("expected a reference \"@Path:Type\"");
    std::string s = j.get<std::string>();
    std::string type;
    // The last colon splits off the type: "@Menu/Title:Label" becomes "@Menu/Title" and "Label". A
    // template reference has a colon of its own and is left whole.
    if (auto colon = s.rfind(':'); colon != std::string::npos && s.rfind("template:", 0) != 0) {
        type = s.substr(colon + 1);
        s = s.substr(0, colon);
    }
    Object* o = ReadObjectReference(Json(s), r);
    if (!o) return nullptr;
    // Without a type, the first component that `matches` accepts wins. With one, the ClassInfo
    // addresses must be equal too, so a subclass registered under its own name doesn't count, and
    // an unknown type name equals none and ends in Fail.
    for (auto& c : o->components())
        if (matches(*c) && (type.empty() || ClassRegistry::Get().Find(type) == &c->classInfo())) return c.get();
    r.Fail("object \"" + s + "\" has no component " + (type.empty() ? "of the field's type" : type));
    return nullptr;
}

// Returns nullopt rather than failing, so the caller words the error. "#ff8000" gives (1, 128/255,
// 0) with alpha 1. Array values are taken as they stand, not limited to 0..1.
std::optional<Color> ParseColor(const Json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return std::nullopt;
        if (s[0] != '#') return std::nullopt;
        // Every digit is checked first because strtol would stop quietly at a bad one. The cast is
        // needed as isxdigit must not get a negative char.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.f; };
        return Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            auto v = JsonNumber<float>(j[i]);
            if (!v) return std::nullopt;
            c[i] = *v;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    return std::nullopt;
}

// JSON null means no object and is no error. Otherwise the prefix picks the lookup and is cut off
// before the rest goes to the reader.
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
