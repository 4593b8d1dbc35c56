#pragma once
// Sun, clouds, ice and a car. A tap on the car sends it right; if the ice is still there it crashes (a wrong
// verdict) and the scene starts again half a second later. With every cloud dragged off the sun the ice
// melts away, and then the car drives through to the finish.
#include <vector>

#include "engine/core/Engine.h"

namespace st {
class SpriteRenderer;
}

class LevelScript_33 : public st::Component {
  public:
    static constexpr float kCover = 1.0f;       // a cloud this close to the sun still covers it
    static constexpr float kMeltPerSecond = 1.0f;
    static constexpr float kCrash = 1.0f;       // the car this close to the ice hits it
    static constexpr float kSpeed = 1.0f;       // units a second
    static constexpr float kFinishX = 2.0f;
    static constexpr float kResetDelay = 0.5f;

    st::Ref<st::Object> _theSun;
    std::vector<st::Ref<st::Object>> _arrCloud;
    st::Ref<st::Object> _ice;
    st::Ref<st::Object> _Car;

    void Start() override;
    void Update() override;
    bool melting() const { return _checkDone; }
    bool driving() const { return _canMove; }
    static void Register();

  private:
    void InitLevel();
    void MeltingIce();
    void CarMove();

    bool _checkDone = false;
    bool _canMove = false;
    st::Vec2 _tempPosCar;
    std::vector<st::Vec2> _arrPosCloud;
    float _alpha = 1;
    st::Ref<st::SpriteRenderer> _iceSpriteRenderer;
};
