#pragma once
// Base of every behaviour: engine callbacks, delayed calls by method name and timed sequences.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MemberSlot.h"

namespace st {

class Object;
class Transform;
class Engine;
struct ClassInfo;
struct Collision2D;
struct PointerEventData;

// Every member named by a typed delayed call in the program, noted before main so that a class's
// registration can check them (ClassBuilder).
void NoteDelayedCall(const std::type_info& type, const MemberSlot& member, const char* signature);

template <class M>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
    using Class = C;
};

template <auto Method>
struct DelayedCallTarget {
    static const MemberSlot& Slot() { return slot; }

private:
    static MemberSlot Note() {
        MemberSlot s = ToSlot(Method);
        NoteDelayedCall(typeid(typename MemberOf<decltype(Method)>::Class), s, __PRETTY_FUNCTION__);
        return s;
    }
    static inline const MemberSlot slot = Note();
};

// One step of a timed sequence: wait, then run.
struct SequenceStep {
    float wait = 0;
    std::function<void()> action;
};

// What the draw list makes of a component. The list walks every component of every object each frame;
// asking this costs a call where a type test costs a walk of class names.
enum class DrawRole : uint8_t { None, Sprite, Lines, UiImage, UiText, ScrollView };

class Component : public Node {
public:
    ~Component() override = default;

    Object& gameObject() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    const ClassInfo& classInfo() const { return *info_; }
    bool enabled = true;
    bool started() const { return started_; }
    // Enabled and on an object that is shown with all its parents.
    bool isActiveAndEnabled() const;

    virtual DrawRole drawRole() const { return DrawRole::None; }
    // Creation call: when the object is created, or first shown if it was created hidden.
    virtual void Awake() {}
    // First frame: once, before the first frame tick.
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    // A press of the primary pointer on this object's collider, and the matching release.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    // UI pointer events on this component's element; only components that ask for them get them.
    virtual bool ReceivesPointerEvents() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}

    // Calls a registered method of this component by name after `delay` game seconds. An unknown name is
    // logged as an error and returns false.
    bool Invoke(std::string_view method, float delay, std::optional<int> arg = std::nullopt);
    // The same by member, Invoke<&C::Method>(delay): a misspelt method does not compile, and one its class
    // does not register as a method is reported when the class registers, before any call.
    template <auto Method>
    bool Invoke(float delay) {
        return InvokeMember(DelayedCallTarget<Method>::Slot(), delay, std::nullopt);
    }
    template <auto Method>
    bool Invoke(float delay, int arg) {
        return InvokeMember(DelayedCallTarget<Method>::Slot(), delay, arg);
    }
    // The registered name of a method of this component's class; empty when it is not registered.
    std::string_view MethodName(const MemberSlot& method) const;
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    // By member, as Invoke<&C::Method>: checked the same way.
    template <auto Method>
    void CancelInvoke() {
        std::string_view name = MethodName(DelayedCallTarget<Method>::Slot());
        if (!name.empty()) CancelInvoke(name);
    }
    template <auto Method>
    bool IsInvoking() const {
        std::string_view name = MethodName(DelayedCallTarget<Method>::Slot());
        return !name.empty() && IsInvoking(name);
    }
    // Runs the steps one after another; dies with the component or when its object is hidden.
    void StartSequence(std::vector<SequenceStep> steps);
    void StopSequences();

protected:
    Component() = default;

private:
    bool InvokeMember(const MemberSlot& method, float delay, std::optional<int> arg);

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    const ClassInfo* info_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    uint64_t seq_ = 0;
};

}  // namespace st
