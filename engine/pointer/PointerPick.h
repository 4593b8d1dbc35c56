#pragma once
// What the primary pointer touches in the world: the pick among overlapping sprites, shared by the game's
// pick and the press notices to colliders. It sits above physics (the hits) and render (the sprite order).
#include <cstddef>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/Physics.h"

namespace st {

class Engine;
class Object;

// The pick rule among overlapping sprites: scanning the hits in order, the smallest sorting layer id wins,
// then the highest sorting order, a full tie keeps the earlier hit. The scan stops at the first hit
// without a sprite renderer (the first hit itself when it has none). Returns an index into `hits`; 0 for
// an empty list.
size_t SpriteOrderedChoice(const std::vector<RaycastHit2D>& hits);

// The colliders at or along the ray (as PhysicsWorld::RaycastAll), and the one the pick rule chooses; an
// empty hit when there are none.
RaycastHit2D PickSpriteOrdered(PhysicsWorld& physics, Vec2 origin, Vec2 direction = {},
                               float distance = PhysicsWorld::kInfinity,
                               int layerMask = PhysicsWorld::kDefaultRaycastLayers);

// Step 4 of a frame, after the UI's pointer events: OnMouseDown to the components of the picked object
// when the primary pointer goes down, OnMouseUp to the same object when it comes up.
class PointerNotices : public Subsystem {
public:
    explicit PointerNotices(Engine& engine) : engine_(engine) {}
    void Pointers() override;

private:
    Engine& engine_;
    Ref<Object> pressed_;  // the object a primary press landed on, until its release
};

}  // namespace st
