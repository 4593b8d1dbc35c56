#pragma once
// A jar whose lid is stuck: dragged, the lid only jerks on its seat. Hot water poured over it loosens it,
// as it does a real one; then it drags off, and a lid let go well clear of its seat opens the jar. The
// kettle is hot only once the stove under it has been lit for a while; a cold pour is a wrong try. The
// kettle pours when let go over the jar and goes back to the stove when let go anywhere.
#include "engine/core/Engine.h"

class StuckLid : public st::Component {
  public:
    st::Ref<st::Object> _lid;
    st::Ref<st::Object> _kettle;
    st::Ref<st::Object> _pourAt;  // where the kettle tilts over the jar
    st::Ref<st::Object> _stream;  // the water, shown while it pours
    st::Ref<st::Object> _knob;    // the stove's switch
    st::Ref<st::Object> _flame;   // shown while the stove is lit
    st::Ref<st::Object> _steam;   // shown once the kettle is hot
    float _heatSeconds = 1.5f;
    float _pourSeconds = 0.8f;
    float _reach = 0.9f;     // a kettle let go this close to _pourAt pours
    float _offDistance = 1;  // a loose lid let go this far from its seat is off

    void Start() override;
    void Update() override;
    void EndPour();
    bool lit() const { return lit_; }
    bool hot() const { return heat_ >= _heatSeconds; }
    bool loose() const { return loose_; }
    bool pouring() const { return pouring_; }
    bool rattling() const { return rattle_ > 0; }
    static void Register();

  private:
    void KettleHome();
    void Pour();
    void Lid(const st::Input& in);

    st::Vec3 seat_, kettleHome_;
    bool lit_ = false, loose_ = false, pouring_ = false;
    float heat_ = 0;
    float jerk_ = 0;    // play seconds the stuck lid has been rattling
    float rattle_ = 0;  // seconds of rattle left once the finger is off
};
