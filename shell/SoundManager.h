#pragma once
// The sound player; kept alive across scene loads once a scene carries it.
#include "engine/core/Engine.h"

class SoundManager : public st::Component {
public:
    static inline st::Ref<SoundManager> Instance;
    void PlayClick();
    static void Register();
};
