/*
 * Registers one shared detector, seeds its filter from the first reading, and on each CheckShake
 * call moves the filter and compares the reading with it.
 */
#include "mechanics/ShakeControl.h"

#include <algorithm>

#include "engine/core/RegisterClass.h"

void ShakeControl::Awake() {
    // The first live detector stays the scene's one; a stale one (its scene gone) gives way.
    if (!Instance) Instance = this;
}

void ShakeControl::Start() {
    lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
    // CheckShake compares squared lengths, so 2 becomes 4 and no root is needed.
    shakeDetectionThreshold *= shakeDetectionThreshold;
    // Starting from the current reading keeps gravity itself from counting as a departure.
    lowPassValue = engine().input().acceleration();
}

void ShakeControl::CheckShake() {
    st::Vec3 a = engine().input().acceleration();
    float f = std::clamp(lowPassFilterFactor, 0.f, 1.f);
    lowPassValue = lowPassValue + (a - lowPassValue) * f;
    st::Vec3 d = a - lowPassValue;
    _checkShake = d.x * d.x + d.y * d.y + d.z * d.z >= shakeDetectionThreshold;
}

void ShakeControl::Register() {
    ST_REGISTER(ShakeControl, _checkShake).Method("CheckShake", &ShakeControl::CheckShake);
}
