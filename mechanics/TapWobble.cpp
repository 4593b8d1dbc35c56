#include "mechanics/TapWobble.h"

#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "shell/SoundManager.h"

void TapWobble::Update() {
    st::Vec3 e = transform().localEulerAngles();
    if (play::TappedOn(&gameObject())) {
        // A tap during a wobble starts it again from where the picture rests.
        if (t_ < 0) baseZ_ = e.z;
        t_ = 0;
        if (SoundManager* sound = SoundManager::Instance.get()) {
            if (clip)
                sound->PlayAud(clip);
            else
                sound->PlayClick();
        }
    }
    if (t_ < 0) return;
    t_ += engine().deltaTime();
    if (t_ >= seconds) {
        t_ = -1;
        transform().SetLocalEulerAngles({e.x, e.y, baseZ_});
        return;
    }
    float swing = degrees * (1 - t_ / seconds) * std::sin(2 * 3.14159265f * hz * t_);
    transform().SetLocalEulerAngles({e.x, e.y, baseZ_ + swing});
}

void TapWobble::Register() {
    ST_REGISTER(TapWobble, degrees, seconds, hz, clip);
}
