#pragma once
// Real fingers by the platform's own ids (SDL's, a browser's), to the engine's finger ids from
// kTouchFingerBase up: a finger keeps its id while it is down, and a freed one is reused.
#include <cstdint>

#include "engine/core/Input.h"

namespace st {

class TouchSlots {
public:
    static constexpr int kMax = 10;

    // The engine id of `platformId`; with `create`, a new one when it has none. -1 when there is none (or
    // when kMax fingers are down already).
    int Find(int64_t platformId, bool create) {
        for (int i = 0; i < kMax; ++i)
            if (used_[i] && ids_[i] == platformId) return kTouchFingerBase + i;
        if (!create) return -1;
        for (int i = 0; i < kMax; ++i)
            if (!used_[i]) {
                used_[i] = true;
                ids_[i] = platformId;
                return kTouchFingerBase + i;
            }
        return -1;
    }
    // The finger came up: its slot is free again.
    void Release(int fingerId) {
        int i = fingerId - kTouchFingerBase;
        if (i >= 0 && i < kMax) used_[i] = false;
    }

private:
    int64_t ids_[kMax] = {};
    bool used_[kMax] = {};
};

}  // namespace st
