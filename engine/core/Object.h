#pragma once
// Scene objects: name, active flag, layer, transform, components and children.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace st {

class Component;
class Object;
class Engine;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Touched();
    }
    Vec3 localEulerAngles() const { return {Repeat360(localEuler_.x), Repeat360(localEuler_.y), Repeat360(localEuler_.z)}; }
    void SetLocalEulerAngles(Vec3 e) {
        SetEuler(e);
        Touched();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Touched();
    }
    Quat localRotation() const { return localRotation_; }
    // Moves on with every change of the local placement or the parent: caches of world placements compare it
    // along the parent chain instead of the values.
    uint32_t version() const { return version_; }

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().ToEuler(); }
    void SetEulerAngles(Vec3 e);
    Vec3 lossyScale() const;

    // Moves by v; along the object's own axes (turned and mirrored, not scaled) for Space::Self.
    void Translate(Vec3 v, Space space = Space::Self);
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    int GetSiblingIndex() const;
    Object& gameObject() const { return owner_; }
    // Finds a descendant by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

private:
    friend class Object;
    friend class Engine;
    void Touched();
    // The angles with their rotation, worked out once: placing a picture goes through every parent's.
    void SetEuler(Vec3 e) {
        localEuler_ = e;
        localRotation_ = Quat::Euler(e);
        turned_ = e.x != 0 || e.y != 0 || e.z != 0;
    }
    Object& owner_;
    uint32_t version_ = 0;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Quat localRotation_{};
    bool turned_ = false;
    Vec3 localScale_{1, 1, 1};
    Ref<Object> parent_;
    std::vector<Ref<Object>> children_;
};

class Object : public Node {
public:
    explicit Object(std::string name = "Object");
    ~Object() override;

    std::string name;
    int layer = 0;
    Transform transform{*this};

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeHidden = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const;
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parentObject())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> c);

    Object* parentObject() const;
    Object* root();
    bool isPrototype() const { return prototype_; }
    bool isDestroyed() const { return destroyRequested_; }
    bool isPersistent() const { return persistent_; }
    uint64_t creationSeq() const { return seq_; }
    Engine* engine() const { return engine_; }
    // Tells the engine's caches of world state (the physics bodies) that this object's placement, shown
    // state or components changed: noted once until they next look (Engine::TakeChanged).
    void NoteChanged() {
        if (!changeNoted_) NoteChangedFirst();
    }

private:
    friend class Engine;
    friend class Transform;
    void Activate();  // first activation of hidden-at-creation components
    void NoteChangedFirst();
    bool active_ = true;
    bool changeNoted_ = false;
    bool prototype_ = false;
    bool persistent_ = false;
    bool destroyRequested_ = false;
    uint64_t seq_ = 0;
    Engine* engine_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace st

#include "engine/core/Component.h"

namespace st {

inline void Transform::Touched() {
    ++version_;
    owner_.NoteChanged();
}

// Shows or hides a referenced object; an absent one is left alone.
inline void SetShown(const Ref<Object>& object, bool shown) {
    if (Object* o = object.get()) o->SetActive(shown);
}

template <class T>
T* Object::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

template <class T>
T* Object::GetComponentInChildren(bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform.childCount(); ++i)
        if (T* t = transform.GetChild(i)->gameObject().GetComponentInChildren<T>(includeHidden)) return t;
    return nullptr;
}

template <class T>
void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeHidden) const {
    if (!includeHidden && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (int i = 0; i < transform.childCount(); ++i)
        transform.GetChild(i)->gameObject().GetComponentsInChildren<T>(out, includeHidden);
}

}  // namespace st
