#pragma once
// The scene's one shake detector: a low-pass filtered accelerometer reading, and a shake whenever the
// reading departs from it by 2 g or more. It does nothing by itself; the one level component that needs it
// calls CheckShake once a frame and reads _checkShake.
#include "engine/core/Engine.h"

class ShakeControl : public st::Component {
  public:
    static inline st::Ref<ShakeControl> Instance;

    bool _checkShake = false;  // result of the last CheckShake; callers may clear it

    void Awake() override;
    void Start() override;
    void CheckShake();
    st::Vec3 lowPass() const { return lowPassValue; }
    static void Register();

  private:
    float accelerometerUpdateInterval = 1.0f / 60.0f;
    float lowPassKernelWidthInSeconds = 1.0f;
    float shakeDetectionThreshold = 2.0f;  // squared from the first frame on
    float lowPassFilterFactor = 0;
    st::Vec3 lowPassValue;
};
