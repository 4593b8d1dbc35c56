#pragma once
// The physics world behind colliders and bodies; the only code that includes Box2D.
//
// Every object with a Collider2D or a Rigidbody2D gets one Box2D body: its Rigidbody2D decides the type,
// otherwise it is static (moving its transform still moves it). A collider belongs to the body of its own
// object. Shapes follow the object's world position, rotation (mirror turns included) and lossy scale.
// Before every step and every query the bodies of objects noted as changed (moved, shown, hidden,
// re-parented, given components: Object::NoteChanged) and of everything under them are brought in step,
// and collider fields are compared, so a query sees where game code put an object this frame; simulated
// bodies write their place back after the steps.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace st {

class Engine;
class Object;
class Transform;
class Collider2D;
class Rigidbody2D;
class Component;

// What a collision-begin notice tells each of the two objects.
struct Collision2D {
    Ref<Object> gameObject;         // the other object
    Ref<Collider2D> collider;       // the other object's collider
    Ref<Collider2D> otherCollider;  // this object's collider that was touched
    Vec2 point;                     // a contact point in world units
    Vec2 relativeVelocity;          // the other body's velocity minus this one's
};

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vec2 point;
    float distance = 0;
    Object* gameObject() const;
    Transform* transform() const;
    explicit operator bool() const;
};

class PhysicsWorld {
  public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr int kIgnoreRaycastLayer = 2;
    // Every layer but the ignore-raycast one: what pointer picks use.
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Step 2 of a frame: fixed steps of 0.02 s for the accumulated time.
    void Simulate(float deltaTime);
    void OnObjectsDestroyed();

    // Queries over enabled colliders of shown objects whose layer bit is in the mask. A zero direction (or
    // distance) asks for the colliders containing `origin`, in creation order (object, then collider on
    // it). Otherwise the ray from `origin`, `distance` long, gives the colliders it meets, nearest first
    // (colliders containing the origin at distance 0), ties in creation order.
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction = {}, float distance = kInfinity,
                                         int layerMask = kDefaultRaycastLayers);
    // The colliders containing `origin` in RaycastAll's order, without gathering them: `visit` gets each
    // with its object and returns false to stop.
    using PointVisitor = std::function<bool(Collider2D&, Object&)>;
    void ForEachAt(Vec2 origin, int layerMask, const PointVisitor& visit);
    // The same, handing the visitor also the component `find` gives for each collider's object (the
    // pointer's sprite renderer). `find` is asked once per collider and its answer kept until the object
    // gains components, so it must depend on nothing else. A collider whose companion the visitor does not
    // want (Wants false) is passed over without testing the point against it.
    using CompanionFinder = Component* (*)(const Object&);
    struct CompanionVisitor {
        virtual bool Wants(Component* companion) = 0;
        // Returns false to stop.
        virtual bool Visit(Collider2D& collider, Object& object, Component* companion) = 0;

      protected:
        ~CompanionVisitor() = default;
    };
    void ForEachAt(Vec2 origin, int layerMask, CompanionFinder find, CompanionVisitor& visitor);
    // The first of RaycastAll, or an empty hit.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction = {}, float distance = kInfinity,
                         int layerMask = kDefaultRaycastLayers);

    // ---- used by Collider2D and Rigidbody2D ----
    void Track(Object& object);
    Vec2 Velocity(const Rigidbody2D& body);
    void SetVelocity(Rigidbody2D& body, Vec2 v);
    void AddForce(Rigidbody2D& body, Vec2 force);

    // Fixed steps run so far; tests read it.
    long steps() const { return steps_; }
    // Time gathered towards the next fixed step (0 to one step): how far the frame is past the last step,
    // for drawing a body between steps.
    float pendingTime() const { return accumulator_; }

  private:
    struct Impl;
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    float accumulator_ = 0;
    long steps_ = 0;
};

}  // namespace st
