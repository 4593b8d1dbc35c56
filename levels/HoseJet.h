#pragma once
// A garden hose whose nozzle is lost: with the tap on, its open end only dribbles a puddle at its mouth,
// far short of the bonfire. A finger held over the mouth narrows it, as a thumb does, and the water shoots
// out in a long jet that reaches the fire; the fire is out once the jet has been on it `_putOutSeconds` in
// all. A finger in the fire is a wrong try. The tap turns on and off with a tap.
#include "engine/core/Engine.h"

class HoseJet : public st::Component {
  public:
    st::Ref<st::Object> _faucet;  // the tap on the wall
    st::Ref<st::Object> _handle;  // its handle, turned while the water runs
    st::Ref<st::Object> _mouth;   // the hose's open end
    st::Ref<st::Object> _dribble;
    st::Ref<st::Object> _puddle;
    st::Ref<st::Object> _jet;
    st::Ref<st::Object> _fire;    // the bonfire, touched for the wrong try
    st::Ref<st::Object> _flames;  // shrink as the jet puts them out
    st::Ref<st::Object> _steam;   // while the jet hits the flames
    float _putOutSeconds = 2;
    float _cover = 0.45f;      // a finger this close to the mouth covers it
    float _puddleSeconds = 3;  // of dribbling, to the puddle's full size

    void Start() override;
    void Update() override;
    bool running() const { return running_; }
    bool jetting() const { return jetting_; }
    // How far the fire is put out, 0 to 1.
    float doused() const;
    static void Register();

  private:
    bool Covered(const st::Input& in) const;
    void Show();

    bool running_ = false, jetting_ = false;
    double doused_ = 0;  // seconds of jet on the fire, summed in double so every frame rate gets there alike
    float dribbled_ = 0;
    st::Vec3 flameScale_{1, 1, 1};
};
