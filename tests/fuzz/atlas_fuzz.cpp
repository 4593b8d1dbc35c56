// Atlas manifests: a manifest is refused with a reason, or every sprite it gives lies on its page.
#include <cmath>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/data/Resources.h"
#include "engine/render/Atlas.h"
#include "engine/render/Sprite.h"

// Feeds one input to the manifest parser and, when it is accepted, parses the same text again to
// learn which sprite names to look up in the catalog. The second parse may throw, so accepting
// text that is not JSON also ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    st::Resources resources(SIDETHINK_DATA_DIR);
    st::SpriteCatalog catalog(resources);
    st::Atlas atlas;
    atlas.name = "fuzz";
    std::string error;
    if (!atlas.Parse(fuzz::Text(data, size), catalog, error)) {
        FUZZ_CHECK(!error.empty(), "refused without a reason");
        return 0;
    }
    auto doc = nlohmann::json::parse(fuzz::Text(data, size));
    for (auto& [name, _] : doc["sprites"].items()) {
        const st::Sprite* s = catalog.Find(name);
        // Written as conditions that must hold, so a NaN coordinate fails too: every comparison
        // with NaN is false. A sprite of zero width or height passes.
        FUZZ_CHECK(s && s->u0 >= 0 && s->u1 <= 1 && s->v0 >= 0 && s->v1 <= 1 && s->u0 <= s->u1 && s->v0 <= s->v1,
                   "sprite " + name + " reaches off its page");
    }
    for (auto& page : atlas.pages)
        FUZZ_CHECK(page.width > 0 && page.height > 0 && page.usedHeight >= 0 && page.usedHeight <= page.height &&
                       page.usedWidth >= 0 && page.usedWidth <= page.width,
                   "a page's used rows or columns outside the page");
    return 0;
}
