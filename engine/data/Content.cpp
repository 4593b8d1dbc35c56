/*
 * Turns JSON text into trees of prototype objects and caches scenes and templates by name. A load
 * looks in the cache, finds the file through the resources, parses it, builds the objects with
 * their components, and only then sets the component fields. Setting a field may load another
 * template, which goes through the same steps with its own reader, so a template enters the cache
 * between the two passes. Failures travel as ContentError; Scene and Template turn them into a log
 * line and null.
 */
#include "engine/data/Content.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/data/Resources.h"

namespace st {

namespace {

// Data blocks of an object and the engine class each one makes, in the order they are added.
constexpr std::pair<const char*, const char*> kBlocks[] = {
    {"ui", "UiRect"},          {"canvas", "Canvas"},         {"sprite", "SpriteRenderer"},
    {"line", "LineRenderer"},  {"collider", "Collider2D"},   {"body", "Rigidbody2D"},
    {"image", "UiImage"},      {"text", "UiText"},           {"button", "UiButton"},
    {"input", "UiInputField"}, {"scrollbar", "UiScrollbar"}, {"scrollview", "UiScrollView"},
    {"grid", "UiGrid"},        {"anim", "UiAnim"},
};

// Keys that Build handles itself. With the block names above they are the full set an object may
// have; Build refuses any other key.
constexpr const char* kObjectKeys[] = {"name", "active", "layer", "at", "rotation", "scale", "components", "children"};

}  // namespace

// Reads one file: builds the templates first, then sets every field, so references can point anywhere
// in the file.
class ContentReader : public FieldReader {
public:
    ContentReader(Content& content, std::string file, bool isScene)
        : content_(content), file_(std::move(file)), isScene_(isScene) {}

    // Builds the roots and queues component data in pending_; component fields keep their defaults
    // until SetFields runs.
    std::vector<Object*> Read(const Json& doc) {
        if (isScene_) {
            const Json* objects = doc.contains("objects") ? &doc["objects"] : nullptr;
            if (!objects || !objects->is_array()) FailAt("", "objects", "expected an array of objects");
            for (size_t i = 0; i < objects->size(); ++i) roots_.push_back(Build((*objects)[i], nullptr, ""));
        } else {
            if (!doc.contains("root") || !doc["root"].is_object()) FailAt("", "root", "expected an object");
            roots_.push_back(Build(doc["root"], nullptr, ""));
        }
        return roots_;
    }

    // Second pass; the caller may cache the roots before this, so templates can refer to each other.
    void SetFields() {
        // A template loaded from inside f->read gets its own reader, so pending_ does not grow
        // during this loop.
        for (auto& p : pending_) {
            path_ = p.path;
            for (auto& [key, value] : p.fields.items()) {
                if (key == "type" && p.listed) continue;  // names the class of a listed component
                field_ = p.prefix + key;
                const ClassInfo::Field* f = p.component->classInfo().FindField(key);
                if (!f) Fail("unknown field of " + p.component->classInfo().name);
                f->read(*p.component, value, *this);
            }
        }
    }

    // In a scene the path starts with a root's name: "A/B/C" picks the first root named A, then
    // looks for "B/C" below it. In a template it starts below the single root, and "" or "." means
    // the root itself.
    Object* ResolveObject(std::string_view path) override {
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        if (isScene_) {
            auto slash = path.find('/');
            std::string_view first = path.substr(0, slash);
            for (Object* r : roots_)
                if (r->name == first)
                    return slash == std::string_view::npos ? r : Child(r, path.substr(slash + 1));
            return nullptr;
        }
        if (path.empty() || path == ".") return roots_.empty() ? nullptr : roots_[0];
        return Child(roots_[0], path);
    }

    Object* LoadTemplate(std::string_view name) override {
        try {
            return &content_.LoadTemplate(name);
        } catch (const ContentError& e) {
            // Wraps the inner message, so the error names the object and field that asked for the
            // template as well as the place inside it that failed.
            Fail(std::string("in template \"") + std::string(name) + "\": " + e.what());
        }
        return nullptr;
    }

    [[noreturn]] void Fail(const std::string& message) override { FailAt(path_, field_, message); }

private:
    // Component data waiting for the second pass. The JSON is held by value because a wrapped
    // shorthand value is a local of Build and is gone by then.
    struct Pending {
        Component* component;
        Json fields;
        std::string path;
        std::string prefix;
        bool listed = false;  // from "components", where "type" is the class; in a data block it is a field
    };

    // Leaves out an empty path or field. Path "A/B" and field "layer" give: file: object "A/B":
    // field "layer": message.
    [[noreturn]] void FailAt(const std::string& path, const std::string& field, const std::string& message) {
        std::string where = file_;
        if (!path.empty()) where += ": object \"" + path + "\"";
        if (!field.empty()) where += ": field \"" + field + "\"";
        throw ContentError(where + ": " + message);
    }

    static Object* Child(Object* root, std::string_view path) {
        Transform* t = root->transform.Find(path);
        return t ? &t->gameObject() : nullptr;
    }

    // A class entry without a create function is refused just like a missing one.
    Component* AddEngineComponent(Object& o, const std::string& type, const std::string& field) {
        const ClassInfo* info = ClassRegistry::Get().Find(type);
        if (!info || !info->create) FailAt(path_, field, "unknown component type \"" + type + "\"");
        auto c = info->create();
        return o.AddComponent(std::move(c));
    }

    Object* Build(const Json& j, Object* parent, const std::string& parentPath) {
        if (!j.is_object()) FailAt(parentPath, "", "expected an object");
        std::string name = "Object";
        if (j.contains("name")) {
            if (!j["name"].is_string()) FailAt(parentPath, "name", "expected a string");
            name = j["name"].get<std::string>();
        }
        // Parent path "A/B" and name "C" give "A/B/C"; a root's path is its name alone.
        path_ = parentPath.empty() ? name : parentPath + "/" + name;
        // Building the children overwrites path_, so later errors and queued entries use this
        // copy.
        std::string path = path_;
        Object* o = content_.engine_.CreatePrototype(name, parent ? &parent->transform : nullptr);
        // field_ is set before each read because the field traits report errors through Fail,
        // which takes the place from path_ and field_.
        field_ = "active";
        if (j.contains("active")) o->SetActive(FieldTraits<bool>::Read(j["active"], *this));
        field_ = "layer";
        if (j.contains("layer")) {
            o->layer = FieldTraits<int>::Read(j["layer"], *this);
            if (o->layer < 0 || o->layer > 31) Fail("layer must be 0..31");
        }
        field_ = "at";
        if (j.contains("at")) o->transform.SetLocalPosition(FieldTraits<Vec3>::Read(j["at"], *this));
        field_ = "rotation";
        if (j.contains("rotation")) {
            const Json& r = j["rotation"];
            // A plain number turns about z only: 90 becomes {0, 0, 90}.
            o->transform.SetLocalEulerAngles(r.is_number() ? Vec3{0, 0, FieldTraits<float>::Read(r, *this)}
                                                           : FieldTraits<Vec3>::Read(r, *this));
        }
        field_ = "scale";
        if (j.contains("scale")) {
            const Json& s = j["scale"];
            if (s.is_number()) {
                float k = FieldTraits<float>::Read(s, *this);
                // One number scales x and y and leaves z at 1: 2 becomes {2, 2, 1}.
                o->transform.SetLocalScale({k, k, 1});
            } else {
                Vec3 v = FieldTraits<Vec3>::Read(s, *this);
                // With two values z is set to 1, so [2, 3] becomes {2, 3, 1} and the object is not
                // flattened by a zero.
                if (s.size() == 2) v.z = 1;
                o->transform.SetLocalScale(v);
            }
        }
        // Checked before any component is added, so a misspelt key stops the load instead of being
        // silently ignored.
        for (auto& [key, value] : j.items()) {
            bool known = false;
            for (auto* k : kObjectKeys) known = known || key == k;
            for (auto& b : kBlocks) known = known || key == b.first;
            if (!known) FailAt(path, key, "unknown object key");
        }
        // Walks the table, not the JSON, so components are added in the same order however the
        // file orders its keys.
        for (auto& [block, type] : kBlocks) {
            if (!j.contains(block)) continue;
            field_ = block;
            Component* c = AddEngineComponent(*o, type, block);
            const Json& b = j[block];
            if (b.is_object()) {
                pending_.push_back({c, b, path, std::string(block) + "."});
            } else if (!c->classInfo().shorthandField.empty()) {
                // Gives a plain value the shape of an object: with shorthand field "f", the value
                // 5 becomes {"f": 5}, and SetFields needs no special case.
                Json wrapped = Json::object();
                wrapped[c->classInfo().shorthandField] = b;
                pending_.push_back({c, wrapped, path, std::string(block) + "."});
            } else {
                FailAt(path, block, "expected an object");
            }
        }
        if (j.contains("components")) {
            const Json& list = j["components"];
            if (!list.is_array()) FailAt(path, "components", "expected an array");
            for (auto& cj : list) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    FailAt(path, "components", "each component needs a \"type\"");
                std::string type = cj["type"].get<std::string>();
                Component* c = AddEngineComponent(*o, type, "components");
                // The whole entry is queued, "type" included; the listed flag makes SetFields skip
                // that key. An error in the scene field of a SceneLoader is shown as
                // "SceneLoader.scene".
                pending_.push_back({c, cj, path, type + ".", true});
            }
        }
        if (j.contains("children")) {
            const Json& kids = j["children"];
            if (!kids.is_array()) FailAt(path, "children", "expected an array");
            // The child attaches itself to its parent, so the result is not needed here.
            for (auto& k : kids) Build(k, o, path);
        }
        return o;
    }

    Content& content_;
    std::string file_;
    bool isScene_;
    std::vector<Object*> roots_;
    // Filled by Build in the order components are added, and read in that order by SetFields.
    std::vector<Pending> pending_;
    std::string path_, field_;
};

std::vector<Object*> Content::Parse(const std::string& path, const std::string& expectedName, bool isScene) {
    std::string shown = path;
    const std::string& dataDir = engine_.resources().dataDir();
    // Shortens the path for messages: with data directory "/x/data", "/x/data/scenes/A" is shown
    // as "data/scenes/A". A path outside it is shown whole.
    if (shown.rfind(dataDir, 0) == 0) shown = "data" + shown.substr(dataDir.size());
    auto text = Resources::ReadFile(path);
    if (!text) throw ContentError(shown + ": cannot be read");
    return ParseText(*text, shown, expectedName, isScene);
}

// An empty expectedName accepts whatever name the file gives and keeps a template out of the
// cache.
std::vector<Object*> Content::ParseText(const std::string& text, const std::string& shown,
                                        const std::string& expectedName, bool isScene) {
    ++filesParsed_;
    // With exceptions turned off the parser returns a discarded value on bad text, which becomes a
    // ContentError like other failures.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw ContentError(shown + ": not valid JSON");
    const char* kindKey = isScene ? "scene" : "template";
    if (!doc.contains(kindKey) || !doc[kindKey].is_string())
        throw ContentError(shown + ": field \"" + kindKey + "\": expected the " + kindKey + "'s name");
    std::string name = doc[kindKey].get<std::string>();
    if (!expectedName.empty() && name != expectedName)
        throw ContentError(shown + ": field \"" + kindKey + "\": names \"" + name + "\", expected \"" + expectedName + "\"");
    ContentReader reader(*this, shown, isScene);
    std::vector<Object*> roots = reader.Read(doc);
    // Must come before SetFields: a template that refers to itself, directly or through another,
    // then finds this tree instead of parsing the file again without end.
    if (!isScene && !expectedName.empty()) templates_[expectedName] = roots[0];
    try {
        reader.SetFields();
    } catch (...) {
        // Without this, later lookups would return a tree with only some of its fields set.
        if (!isScene && !expectedName.empty()) templates_.erase(expectedName);
        throw;
    }
    return roots;
}

const std::vector<Object*>& Content::LoadScene(const std::string& name) {
    if (auto it = scenes_.find(name); it != scenes_.end()) return it->second;
    const Resources::Entry* e = engine_.resources().Find("scenes/" + name);
    if (!e || e->kind != ResourceKind::Text) throw ContentError("scene \"" + name + "\" not found in data/scenes/");
    auto roots = Parse(e->path, name, true);
    // Stored only after a complete load, so a failed scene is read again on the next call. Map
    // entries do not move, so the returned reference stays valid as other scenes are added.
    return scenes_[name] = std::move(roots);
}

Object& Content::LoadTemplate(std::string_view name) {
    if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    std::string n(name);
    // templates/ wins over levels/ when both hold the name. A name that fails the check is never
    // looked up and ends as not found.
    const Resources::Entry* e = Resources::IsSafeName(n) ? engine_.resources().Find("templates/" + n) : nullptr;
    if (!e && Resources::IsSafeName(n)) e = engine_.resources().Find("levels/" + n);
    if (!e || e->kind != ResourceKind::Text)
        throw ContentError("template \"" + n + "\" not found in data/templates/ or data/levels/");
    return *Parse(e->path, n, false)[0];
}

namespace {
// A quick guess from the raw text, before parsing; ParseText then checks the real keys for the
// chosen kind.
bool LooksLikeScene(const std::string& text) {
    return text.find("\"scene\"") != std::string::npos && text.find("\"objects\"") != std::string::npos;
}
}  // namespace

std::vector<Object*> Content::LoadFile(const std::string& path) {
    auto text = Resources::ReadFile(path);
    // An unreadable file counts as a template here, and Parse then throws the read error. The
    // empty name means nothing is cached, so each call builds new objects.
    return Parse(path, "", text && LooksLikeScene(*text));
}

std::vector<Object*> Content::LoadText(const std::string& text, const std::string& shownName) {
    return ParseText(text, shownName, "", LooksLikeScene(text));
}

// Catches ContentError only; other exceptions reach the caller.
const std::vector<Object*>* Content::Scene(const std::string& name) {
    try {
        return &LoadScene(name);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

// Repeated calls with one name give the same cached tree, so a change made to it shows up for
// later callers.
Object* Content::Template(std::string_view name) {
    try {
        return &LoadTemplate(name);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace st
