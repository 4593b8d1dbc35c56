#pragma once
// The physics world behind colliders and bodies; the only code that will include Box2D.
namespace st {

class Engine;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
    // Step 2 of a frame: fixed steps of 0.02 s for the accumulated time.
    void Simulate(float deltaTime);
    // Step 4: press and release notices on colliders.
    void PointerNotices();
    void OnObjectsDestroyed() {}

private:
    Engine& engine_;
    float accumulator_ = 0;
};

}  // namespace st
