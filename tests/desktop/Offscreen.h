#pragma once
// The window of the desktop tests: SDL's offscreen driver unless another is set (no display needed; ctest
// sets it too), unpaced, without sound.
#include <cstdlib>

#include "engine/platform/desktop/DesktopPlatform.h"

namespace testing_support {

inline st::DesktopOptions OffscreenWindow(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    st::DesktopOptions o;
    o.width = width, o.height = height;
    o.vsync = false;
    o.audio = false;
    return o;
}

}  // namespace testing_support
