/*
 * Passes velocity and force calls to the physics world, which keeps the motion in the object's
 * Box2D body.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/physics/Physics.h"

namespace st {

// Zero while the object is untracked.
Vec2 Rigidbody2D::velocity() const {
    return engine().physics().Velocity(*this);
}
void Rigidbody2D::SetVelocity(Vec2 v) {
    engine().physics().SetVelocity(*this, v);
}
void Rigidbody2D::AddForce(Vec2 force) {
    engine().physics().AddForce(*this, force);
}
// Creates the body up front; Track ignores prototypes.
void Rigidbody2D::Awake() {
    engine().physics().Track(gameObject());
}

// Sync compares these fields with the body's last copy, so plain writes take effect by the next
// step.
void Rigidbody2D::Register() {
    ClassRegistry::Get()
        .Add<Rigidbody2D>("Rigidbody2D")
        .Field("type", &Rigidbody2D::type)
        .Field("mass", &Rigidbody2D::mass)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

}  // namespace st
