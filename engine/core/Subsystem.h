#pragma once
// A service the engine runs at fixed points of its frame. The core knows only this shape; which services
// exist and in what order they run is wired above it (engine/runtime).
namespace st {

class Object;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Step 2 of a frame, after the input snapshot and before the first-frame calls.
    virtual void Step(float /*deltaTime*/) {}
    // Step 4, after the first-frame calls: pointer events, in the order the services were wired.
    virtual void Pointers() {}
    // A tree of objects was created (a scene, a copy), before its creation calls.
    virtual void OnTreeCreated(Object& /*root*/) {}
    // Objects marked for destruction are about to be freed.
    virtual void OnObjectsDestroyed() {}
    virtual void OnScreenSize() {}
    // The engine is closing; every object still exists.
    virtual void Shutdown() {}
};

}  // namespace st
