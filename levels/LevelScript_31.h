#pragma once
// A snow globe: shake the phone held upright in portrait and it snows. A shake with the phone lying flat or
// held sideways does not count. A shake is detected in one tick and judged with the next tick's hold.
#include "engine/core/Engine.h"

class LevelScript_31 : public st::Component {
  public:
    st::Ref<st::Object> _snow;  // shown once it snows

    void Update() override;
    // Held upright in portrait: as the platform reads it, and as the shake detector's filtered gravity
    // reads it, so a flat phone jolted along its length (which reads upright for a moment) does not count.
    bool Upright() const;
    static void Register();
};
