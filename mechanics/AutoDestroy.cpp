#include "mechanics/AutoDestroy.h"

#include "engine/core/RegisterClass.h"

void AutoDestroy::Register() {
    ST_REGISTER(AutoDestroy, time);
}
