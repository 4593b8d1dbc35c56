// The SVG size readers: the engine's (pictures without a built atlas) and the atlas tool's.
#include <cmath>

#include "FuzzSupport.h"
#include "engine/render/Sprite.h"
#include "tools/atlas/SvgInfo.h"

// Gives the same text to both size readers, which refuse in different ways: the engine's returns
// false and the atlas tool's throws SvgError.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = fuzz::Text(data, size);
    st::Vec2 size2, pivot;
    if (st::SpriteCatalog::ReadSvgSize(text, size2, pivot))
        FUZZ_CHECK(std::isfinite(size2.x) && std::isfinite(size2.y) && size2.x > 0 && size2.y > 0 &&
                       std::isfinite(pivot.x) && std::isfinite(pivot.y),
                   "an SVG size that is not a finite positive number");
    // Only SvgError counts as a refusal; another exception type escapes and ends the run. A failed
    // check aborts instead of throwing, so the catch cannot swallow it.
    try {
        auto info = st::atlas::ParseSvgInfo(text, "fuzz.svg");
        FUZZ_CHECK(std::isfinite(info.width) && std::isfinite(info.height) && info.width > 0 && info.height > 0,
                   "the atlas tool accepted a size that is not a finite positive number");
        FUZZ_CHECK(info.pivotX >= 0 && info.pivotX <= 1 && info.pivotY >= 0 && info.pivotY <= 1,
                   "a pivot outside the picture");
    } catch (const st::atlas::SvgError&) {
    }
    return 0;
}
