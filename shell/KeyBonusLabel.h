#pragma once
// Shows the keys a watched video pays ("+1") on the label of its object, from the advert controller.
#include "engine/core/Engine.h"

class KeyBonusLabel : public st::Component {
  public:
    void Start() override;
    static void Register();
};
