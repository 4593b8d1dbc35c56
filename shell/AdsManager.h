#pragma once
// The advert controller; kept alive across scene loads once a scene carries it.
#include "engine/core/Engine.h"

class AdsManager : public st::Component {
public:
    static inline st::Ref<AdsManager> Instance;
    void ShowFull();
    void ShowRewardVideo();
    static void Register();
};
