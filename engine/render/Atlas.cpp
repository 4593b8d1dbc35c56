/*
 * Turns an atlas manifest into a page list and catalog sprites with UVs. Load records the atlas
 * name and folder, reads the JSON and hands it to Parse, which checks the pages first because each
 * sprite's rect is measured against its page. Parse gathers its results in local lists and
 * publishes them once everything has passed; PagePath then joins the stored folder to a page's
 * file name.
 */
#include "engine/render/Atlas.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"
#include "engine/data/Resources.h"
#include "engine/render/Sprite.h"

namespace st {

bool Atlas::Parse(const std::string& text, SpriteCatalog& catalog, std::string& error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    // The messages and sp.atlas both use the name member, so it has to be set before Parse runs,
    // as Load does.
    auto fail = [&](const std::string& why) {
        error = "atlas " + name + ": " + why;
        return false;
    };
    if (j.is_discarded() || !j.is_object()) return fail("not JSON");
    if (!j.contains("pages") || !j["pages"].is_array() || !j.contains("sprites") || !j["sprites"].is_object())
        return fail("expected {\"pages\": [...], \"sprites\": {...}}");
    std::vector<AtlasPage> read;
    for (auto& p : j["pages"]) {
        if (!p.is_object() || !p.contains("file") || !p["file"].is_string())
            return fail("a page needs a file");
        AtlasPage page{p["file"].get<std::string>()};
        for (auto [field, out] : {std::pair{"width", &page.width}, std::pair{"height", &page.height}})
            if (!JsonNumberField(p, field, *out))
                return fail("page " + page.file + ": field \"" + field + "\": expected " + JsonNumberExpected<int>());
        if (page.width <= 0 || page.height <= 0)
            return fail("page " + page.file + " needs a width and a height");
        read.push_back(std::move(page));
    }
    std::vector<Sprite> sprites;
    for (auto& [key, s] : j["sprites"].items()) {
        // Copies exactly n numbers into out; on false, out may be partly filled, so callers give
        // up at once. The init capture of s is needed because lambdas could not capture structured
        // bindings before C++20.
        auto nums = [&, &s = s](const char* field, size_t n, float* out) {
            if (!s.is_object() || !s.contains(field) || !s[field].is_array() || s[field].size() != n)
                return false;
            for (size_t i = 0; i < n; ++i) {
                auto v = JsonNumber<float>(s[field][i]);
                if (!v) return false;
                out[i] = *v;
            }
            return true;
        };
        float rect[4], size[2], pivot[2] = {0.5f, 0.5f};
        if (!nums("rect", 4, rect) || !nums("size", 2, size))
            return fail("sprite " + key + " needs rect and size");
        if (s.contains("pivot") && !nums("pivot", 2, pivot)) return fail("sprite " + key + ": bad pivot");
        int page = -1;
        if (!s.is_object() || !JsonNumberField(s, "page", page))
            return fail("sprite " + key + ": field \"page\": expected " + JsonNumberExpected<int>());
        if (page < 0 || page >= static_cast<int>(read.size()))
            return fail("sprite " + key + ": no such page");
        AtlasPage& pg = read[static_cast<size_t>(page)];
        // A region must lie on its page: its rows and columns decide how much of the page reaches the GPU.
        // Summed in double, which holds any float and any int exactly.
        double right = double(rect[0]) + rect[2], bottom = double(rect[1]) + rect[3];
        // Written as a negated conjunction so that a NaN, which fails these comparisons, is
        // rejected too. Zero-sized rects pass, and an edge may touch the page border.
        if (!(rect[0] >= 0 && rect[1] >= 0 && rect[2] >= 0 && rect[3] >= 0 && right <= pg.width &&
              bottom <= pg.height))
            return fail("sprite " + key + ": field \"rect\": [" + std::to_string(rect[0]) + ", " +
                        std::to_string(rect[1]) + ", " + std::to_string(rect[2]) + ", " + std::to_string(rect[3]) +
                        "] does not lie on page " + pg.file);
        // Rounds the far edges up to whole texels and adds one more without passing the page: on a
        // page 256 high, a bottom of 100 gives min(255, 100) + 1 = 101 rows, and a bottom of 256
        // gives 256. The max keeps the largest need among the page's sprites.
        int bottomRow = static_cast<int>(std::ceil(bottom)), rightColumn = static_cast<int>(std::ceil(right));
        pg.usedHeight = std::max(pg.usedHeight, std::min(pg.height - 1, bottomRow) + 1);
        pg.usedWidth = std::max(pg.usedWidth, std::min(pg.width - 1, rightColumn) + 1);
        Sprite sp;
        sp.name = key;
        sp.size = {size[0], size[1]};
        sp.pivot = {pivot[0], pivot[1]};
        sp.atlas = name;
        sp.page = page;
        // UVs with v up: the rect's top-left origin turns into v1 at its top edge.
        float w = static_cast<float>(pg.width), h = static_cast<float>(pg.height);
        // On a page 256 high, a rect with y 64 and height 32 gets v1 = 1 - 64/256 = 0.75 and v0 =
        // 1 - 96/256 = 0.625.
        sp.u0 = rect[0] / w;
        sp.u1 = (rect[0] + rect[2]) / w;
        sp.v1 = 1 - rect[1] / h;
        sp.v0 = 1 - (rect[1] + rect[3]) / h;
        sprites.push_back(std::move(sp));
    }
    pages = std::move(read);
    for (auto& s : sprites) catalog.Add(std::move(s));
    return true;
}

bool Atlas::Load(const std::string& folder, const std::string& atlasName, SpriteCatalog& catalog,
                 std::string& error) {
    name = atlasName;
    dir = folder;
    auto text = Resources::ReadFile(folder + "/" + atlasName + ".json");
    if (!text) {
        error = "atlas " + atlasName + ": cannot read " + folder + "/" + atlasName + ".json";
        return false;
    }
    return Parse(*text, catalog, error);
}

// Returns an empty string for an index outside pages, including the -1 a Sprite carries by
// default.
std::string Atlas::PagePath(int page) const {
    if (page < 0 || page >= static_cast<int>(pages.size())) return {};
    return dir + "/" + pages[static_cast<size_t>(page)].file;
}

}  // namespace st
