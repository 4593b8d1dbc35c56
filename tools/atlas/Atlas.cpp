/*
 * Turns rasterised SVG pictures into atlas pages and a JSON manifest. SpriteFromSvg makes one
 * sprite from an SVG and its PNG; BuildAtlas takes the sprites through Pack, ComposePages and
 * ManifestJson in memory; WriteAtlas then puts the result on disk. One index ties a sprite to its
 * size, image and placement throughout, so these lists must keep the same order. Problems are
 * thrown as exceptions, and BuildAtlas touches no files.
 */
#include "tools/atlas/Atlas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "tools/atlas/SvgInfo.h"

namespace st::atlas {

Image DropPartialEdge(const Image& image, double exactWidth, double exactHeight) {
    // Whole pixels the drawing covers; a side that is whole already keeps all of them.
    int w = std::min(image.width, std::max(1, int(std::floor(exactWidth + 1e-6))));
    // The small addend keeps a side that floating point left just under a whole number:
    // 719.9999999 still gives 720, while 720.64 also gives 720 and drops the 721st row.
    int h = std::min(image.height, std::max(1, int(std::floor(exactHeight + 1e-6))));
    if (w == image.width && h == image.height) return image;
    // Only the part to be kept is tested; the alpha of the partial column and row plays no role. A
    // single pixel below 255 returns the picture uncut.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (image.At(x, y)[3] != 255) return image;
    Image out(w, h);
    // Copied row by row, because the rows of the two images differ in length when a column is
    // dropped.
    for (int y = 0; y < h; ++y) std::copy_n(image.At(0, y), size_t(w) * 4, out.At(0, y));
    return out;
}

Sprite SpriteFromSvg(const std::string& svgPath, const std::string& pngPath) {
    SvgInfo info = ReadSvgInfo(svgPath);
    Sprite s;
    s.name = std::filesystem::path(svgPath).stem().string();
    s.source = svgPath;
    s.image = LoadPng(pngPath);
    // World size comes from the SVG and not from the pixels, so the crop and the density below
    // change the sharpness but not the size in the world. A width of 120 gives 1.2 units and 153.6
    // expected pixels, so a PNG 154 wide passes.
    s.worldWidth = info.width / kSvgUnitsPerWorld;
    s.worldHeight = info.height / kSvgUnitsPerWorld;
    s.pivotX = info.pivotX;
    s.pivotY = info.pivotY;
    double ew = s.worldWidth * kPixelsPerWorld, eh = s.worldHeight * kPixelsPerWorld;
    // rsvg-convert rounds partial pixels up; anything further off means another scale was used.
    if (std::abs(s.image.width - ew) >= 1.0 || std::abs(s.image.height - eh) >= 1.0)
        throw ImageError(pngPath + ": " + std::to_string(s.image.width) + "x" + std::to_string(s.image.height) +
                         " px, expected about " + std::to_string(ew) + "x" + std::to_string(eh) + " for " + svgPath);
    // Has to come before the resize: `ew` and `eh` are pixels at full density and would not fit a
    // reduced picture.
    s.image = DropPartialEdge(s.image, ew, eh);
    // At density 0.5 a width of 720 becomes 360. The lower bound of 1 keeps a very thin picture
    // from vanishing.
    if (info.density < 1)
        s.image = Resize(s.image, std::max(1, int(std::lround(s.image.width * info.density))),
                         std::max(1, int(std::lround(s.image.height * info.density))));
    return s;
}

// Expects `layout.placements[i]` to belong to `sprites[i]`, and names to be unique, since a
// repeated name would replace the earlier entry in the map. The page file names must be formed as
// in WriteAtlas.
std::string ManifestJson(const std::string& atlasName, const Layout& layout, const std::vector<Sprite>& sprites) {
    using json = nlohmann::ordered_json;
    json pages = json::array();
    for (size_t k = 0; k < layout.pages.size(); ++k)
        pages.push_back({{"file", atlasName + "_" + std::to_string(k) + ".png"},
                         {"width", layout.pages[k].width},
                         {"height", layout.pages[k].height}});
    // Sorted by name, so the file is the same whatever order the pictures came in.
    std::map<std::string, size_t> order;
    for (size_t i = 0; i < sprites.size(); ++i) order[sprites[i].name] = i;
    json table = json::object();
    for (const auto& [name, i] : order) {
        const Placement& p = layout.placements[i];
        const Sprite& s = sprites[i];
        table[name] = {{"page", p.page},
                       {"rect", {p.x, p.y, p.width, p.height}},
                       {"size", {s.worldWidth, s.worldHeight}},
                       {"pivot", {s.pivotX, s.pivotY}}};
    }
    // One page and one sprite a line: small, and readable in a diff.
    std::string out = "{\"pages\": [";
    for (size_t k = 0; k < pages.size(); ++k) out += (k ? ",\n  " : "\n  ") + pages[k].dump();
    out += "],\n \"sprites\": {";
    bool first = true;
    // The lines are joined by hand, so the key goes through `json(name).dump()` to get its quotes
    // and escapes.
    for (const auto& [name, entry] : table.items()) {
        out += (first ? "\n  " : ",\n  ") + json(name).dump() + ": " + entry.dump();
        first = false;
    }
    return out + "}}\n";
}

AtlasResult BuildAtlas(const std::string& atlasName, const std::vector<Sprite>& sprites, const PackOptions& options) {
    // Checked before packing, as ManifestJson would keep just one of two sprites with the same
    // name. The stored pointer lets the error name both source files.
    std::map<std::string, const Sprite*> seen;
    for (const Sprite& s : sprites) {
        auto [it, fresh] = seen.emplace(s.name, &s);
        if (!fresh)
            throw PackError("sprite name '" + s.name + "' is used twice: " + it->second->source + " and " + s.source);
    }
    std::vector<PicSize> sizes;
    std::vector<const Image*> pics;
    // `pics` points into `sprites` and copies no pixels, so `sprites` must stay unchanged until
    // ComposePages is done.
    for (const Sprite& s : sprites) {
        sizes.push_back({s.name, s.image.width, s.image.height});
        pics.push_back(&s.image);
    }
    AtlasResult r;
    r.layout = Pack(sizes, options);
    r.pages = ComposePages(r.layout, pics, options);
    r.manifest = ManifestJson(atlasName, r.layout, sprites);
    return r;
}

void WriteAtlas(const std::string& dir, const std::string& atlasName, const AtlasResult& result) {
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    for (size_t k = 0; k < result.pages.size(); ++k)
        SavePng((fs::path(dir) / (atlasName + "_" + std::to_string(k) + ".png")).string(), result.pages[k]);
    // Starts at the first number not just written and stops at the first file that is not there.
    // If an earlier build left four pages and this one has two, _2 and _3 go and the missing _4
    // ends the loop.
    for (size_t k = result.pages.size();; ++k) {
        fs::path stale = fs::path(dir) / (atlasName + "_" + std::to_string(k) + ".png");
        if (!fs::remove(stale)) break;
    }
    // The manifest goes last: it is the build's output, so a failure above leaves it stale and the
    // step re-runs.
    fs::path json = fs::path(dir) / (atlasName + ".json");
    std::ofstream out(json, std::ios::binary | std::ios::trunc);
    out << result.manifest;
    // The flush pushes out buffered text, so a full disk shows here. A file that could not be
    // opened is caught here too, as the stream stays in its failed state.
    if (!out.flush()) throw ImageError(json.string() + ": cannot write");
}

}  // namespace st::atlas
