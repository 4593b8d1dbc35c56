#include "engine/physics/Physics.h"

namespace st {

namespace {
constexpr float kFixedStep = 0.02f;
}

void PhysicsWorld::Simulate(float deltaTime) {
    accumulator_ += deltaTime;
    while (accumulator_ >= kFixedStep) accumulator_ -= kFixedStep;
    (void)engine_;
}

void PhysicsWorld::PointerNotices() {}

}  // namespace st
