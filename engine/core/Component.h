#pragma once
// Base of every behaviour: engine callbacks, delayed calls by method name and timed sequences.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// One step of a timed sequence: wait, then run.
struct SequenceStep {
    float wait = 0;
    std::function<void()> action;
};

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
    // The same by member: a misspelt method does not compile, and one that is not registered is logged as
    // an error and returns false.
    template <class C>
    bool Invoke(void (C::*method)(), float delay) {
        return InvokeMember(ToSlot(method), delay, std::nullopt);
    }
    template <class C>
    bool Invoke(void (C::*method)(int), float delay, int arg) {
        return InvokeMember(ToSlot(method), delay, arg);
    }
    // The registered name of a method of this component's class; empty when it is not registered.
    std::string_view MethodName(const MemberSlot& method) const;
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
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
