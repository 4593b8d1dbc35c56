#pragma once
// Marks the object a verdict was about: a ring sized to it that follows it while the ring's animation
// plays, and for a wrong answer a short shake of the object itself, which ends where the object is meant
// to be.
#include "engine/core/Engine.h"

class VerdictMark : public st::Component {
public:
    // After the level's own movers, so the shake shows on top of wherever they put the object.
    static constexpr int kExecutionOrder = 1000;
    float shake = 0;             // world units side to side at the start; 0 shakes nothing
    float shakeSeconds = 0.35f;  // dying away over this time
    float shakeHz = 14;
    float margin = 1.15f;  // the ring's size over the object's larger side

    // Before the mark's first frame, so its animation grows from the size set here.
    void Mark(st::Object& target);
    void Update() override;
    void OnDestroy() override;
    // Ends the shake at once, the object back where it is meant to be.
    void Settle();
    st::Object* target() const { return target_.get(); }
    static void Register();

private:
    void Follow();
    void ShakeTo(st::Vec3 offset);

    st::Ref<st::Object> target_;
    st::Vec3 base_;     // where the level means the object to be
    st::Vec3 written_;  // the position the shake last gave it
    bool shaking_ = false;
    float t_ = 0;
};
