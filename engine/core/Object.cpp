/*
 * Keeps the scene tree and turns local placements into world ones and back. World values are not
 * stored: position, rotation and scale are worked out on each call by climbing the parents.
 * Placement changes go through Touched, which moves the version on and notes the object for the
 * engine, and objects that become shown are handed to Engine::OnActivated. Components reach the
 * engine through their object, so delayed calls and sequences need an object that already has one.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace st {

// ---- Transform ----

Transform* Transform::parent() const {
    Object* p = parent_.get();
    return p ? &p->transform : nullptr;
}

Transform* Transform::GetChild(int i) const {
    // Null for an index out of range, and below also when the child reference no longer yields an
    // object.
    if (i < 0 || i >= childCount()) return nullptr;
    Object* c = children_[static_cast<size_t>(i)].get();
    return c ? &c->transform : nullptr;
}

int Transform::GetSiblingIndex() const {
    Transform* p = parent();
    if (!p) return 0;
    for (int i = 0; i < p->childCount(); ++i)
        if (p->GetChild(i) == this) return i;
    return 0;
}

// Takes the first child with the name at each step and never goes back to try a sibling of the
// same name: with two children "A", the path "A/B" looks only under the first. An empty path gives
// this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (int i = 0; i < t->childCount() && !next; ++i)
            if (t->GetChild(i)->owner_.name == part) next = t->GetChild(i);
        t = next;
    }
    return const_cast<Transform*>(t);
}

// Scale, then turn, then shift, then the same in each parent. With scale 2, a z turn of 90 and
// position (10, 0), the point (1, 0) becomes (2, 0), (0, 2) and at last (10, 2).
Vec3 Transform::TransformPoint(Vec3 p) const {
    Vec3 scaled = Vec3::Scale(localScale_, p);
    Vec3 inParent = localPosition_ + (turned_ ? localRotation_.Rotate(scaled) : scaled);
    Transform* par = parent();
    return par ? par->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost parent first. An axis with scale 0 can't be undone
// and gives 0.
Vec3 Transform::InverseTransformPoint(Vec3 w) const {
    Transform* par = parent();
    Vec3 inParent = par ? par->InverseTransformPoint(w) : w;
    Vec3 r = localRotation().Inverse().Rotate(inParent - localPosition_);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z)};
}

Vec3 Transform::position() const {
    Transform* par = parent();
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(p) : p;
    Touched();
}

Quat Transform::rotation() const {
    Transform* par = parent();
    return par ? par->rotation() * localRotation() : localRotation();
}

void Transform::SetEulerAngles(Vec3 e) {
    Transform* par = parent();
    SetEuler(par ? (par->rotation().Inverse() * Quat::Euler(e)).ToEuler() : e);
    Touched();
}

// Multiplies axis by axis and leaves turns out, so it is only approximate for a child turned under
// an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    Transform* par = parent();
    return par ? Vec3::Scale(par->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vec3 v, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation().Rotate(v) : v));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent()) return;
    for (Transform* a = newParent; a; a = a->parent())
        if (a == this) return;  // no cycles
    // The world placement has to be read before the links change, as these calls climb the old
    // parents.
    Vec3 pos = position(), scale = lossyScale();
    Quat rot = rotation();
    if (Transform* old = parent()) {
        auto& kids = old->children_;
        for (auto it = kids.begin(); it != kids.end(); ++it)
            if (it->get() == &owner_) {
                kids.erase(it);
                break;
            }
    }
    parent_ = newParent ? &newParent->owner_ : nullptr;
    Touched();
    if (newParent) newParent->children_.push_back(&owner_);
    if (worldPositionStays) {
        SetPosition(pos);
        SetEuler(newParent ? (newParent->rotation().Inverse() * rot).ToEuler() : rot.ToEuler());
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent of 2 becomes 3 locally; where the parent's scale is 0, the
        // world scale is kept as the local one.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
    }
    // Leaving a hidden parent can show the object. The call also comes when it was already shown
    // before the move.
    if (owner_.engine_ && !owner_.prototype_ && owner_.activeInHierarchy()) owner_.engine_->OnActivated(owner_);
}

// ---- Object ----

Object::Object(std::string n) : name(std::move(n)) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parentObject())
        if (!o->active_) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    NoteChanged();
    if (active && engine_ && !prototype_ && activeInHierarchy()) engine_->OnActivated(*this);
}

void Object::NoteChangedFirst() {
    // The flag stays off here, so an object changed before it has an engine is noted on its first
    // change afterwards.
    if (!engine_ || prototype_) return;
    changeNoted_ = true;
    engine_->changed_.push_back(this);
}

Object* Object::parentObject() const { return transform.parent_.get(); }

Object* Object::root() {
    Object* o = this;
    while (Object* p = o->parentObject()) o = p;
    return o;
}

Component* Object::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    // A class that was never registered gets a ClassInfo without fields or methods, so info_ is
    // set from here on.
    if (!raw->info_) raw->info_ = &ClassRegistry::Get().Of(typeid(*raw), typeid(*raw).name());
    components_.push_back(std::move(c));
    if (engine_) engine_->OnComponentAdded(*raw);
    return raw;
}

// ---- Component ----

Transform& Component::transform() const { return object_->transform; }
Engine& Component::engine() const { return *object_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled && object_ && object_->activeInHierarchy(); }

bool Component::Invoke(std::string_view method, float delay, std::optional<int> arg) {
    return engine().ScheduleCall(*this, method, delay, arg);
}
std::string_view Component::MethodName(const MemberSlot& method) const {
    for (auto& [name, m] : info_->methods)
        if (m.member == method) return name;
    return {};
}

bool Component::InvokeMember(const MemberSlot& method, float delay, std::optional<int> arg) {
    std::string_view name = MethodName(method);
    // Calls are scheduled by name, so a member without a registered name can't be scheduled at
    // all.
    if (name.empty()) {
        Log::Error("delayed call of a method " + info_->name + " does not register, on \"" + gameObject().name + "\"");
        return false;
    }
    return Invoke(name, delay, arg);
}

void Component::CancelInvoke(std::string_view method) { engine().CancelCalls(this, method); }
void Component::CancelInvoke() { engine().CancelCalls(this, std::nullopt); }
bool Component::IsInvoking(std::string_view method) const { return engine().HasCall(this, method); }
void Component::StartSequence(std::vector<SequenceStep> steps) { engine().StartSequence(*this, std::move(steps)); }
void Component::StopSequences() { engine().StopSequences(this); }

}  // namespace st
