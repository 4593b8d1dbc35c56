#pragma once
// Level 48: the bud opens once its plant has been watered and stands in the sunshine. The watering can
// starts empty and fills under the tap; an empty can let go over the pot waters nothing and is a wrong
// try. Either way the can goes back to where it stood, out of the plant's way. The pot let go on the sunny
// sill settles there for good.
#include "engine/core/Engine.h"

class PlantCare : public st::Component {
  public:
    st::Ref<st::Object> _can;
    st::Ref<st::Object> _canWater;  // the water in the can, shown while it is full
    st::Ref<st::Object> _tap;       // the can let go under it fills up
    st::Ref<st::Object> _pot;
    st::Ref<st::Object> _soilWet;  // shown once the plant is watered; the can is let go over it
    st::Ref<st::Object> _sill;     // the sunny spot; the pot let go near it stands there
    st::Ref<st::Object> _bud;
    st::Ref<st::Object> _bloom;  // shown in place of the bud
    float _reach = 0.8f;

    void Start() override;
    void Update() override;
    bool canFull() const { return full_; }
    bool watered() const { return watered_; }
    bool inSun() const { return inSun_; }
    static void Register();

  private:
    bool Near(const st::Ref<st::Object>& a, const st::Ref<st::Object>& b) const;

    bool full_ = false, watered_ = false, inSun_ = false;
    bool canBack_ = false;  // the can is on its way back to where it stood
    st::Vec2 canStart_;
};
