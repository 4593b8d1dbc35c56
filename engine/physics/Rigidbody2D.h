#pragma once
// A 2D body: static, kinematic (moved by its velocity) or dynamic (gravity, forces, collisions).
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace st {

enum class BodyType { Static, Kinematic, Dynamic };
template <>
struct EnumNames<BodyType> {
    static constexpr std::pair<const char*, BodyType> values[] = {
        {"static", BodyType::Static}, {"kinematic", BodyType::Kinematic}, {"dynamic", BodyType::Dynamic}};
};

class Rigidbody2D : public Component {
  public:
    BodyType type = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    bool freezeRotation = false;  // stays upright whatever hits it (a walking character)

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Velocity changes by force / mass x step at the next fixed step.
    void AddForce(Vec2 force);

    void Awake() override;
    static void Register();
};

}  // namespace st
