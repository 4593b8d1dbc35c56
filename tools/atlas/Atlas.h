#pragma once
// One atlas: its pictures, the manifest the engine reads and the files it is written to.
//
// Manifest:
//   {"pages": [{"file": "common_0.png", "width": 1024, "height": 1024}],
//    "sprites": {"btn_play": {"page": 0, "rect": [x, y, w, h], "size": [1.2, 0.6], "pivot": [0.5, 0.5]}}}
// rect: pixels, origin top left of the page; size: world units; pivot: 0..1 from the bottom left.
#include <string>
#include <vector>

#include "tools/atlas/Image.h"
#include "tools/atlas/Packer.h"

namespace st::atlas {

struct Sprite {
    std::string name;
    std::string source;  // file the picture came from, for messages
    Image image;
    double worldWidth = 0, worldHeight = 0;
    double pivotX = 0.5, pivotY = 0.5;
};

// 100 SVG units make one world unit; pictures are rasterised at 128 pixels per world unit.
constexpr double kSvgUnitsPerWorld = 100.0;
constexpr double kPixelsPerWorld = 128.0;

// A picture opaque in every whole pixel of its `exactWidth` x `exactHeight` (in pixels, maybe fractional)
// loses the partly covered last column and row that rasterising rounds up to, so it stays opaque to its
// edges and the renderer can draw it unblended. Any other picture comes back as it is.
Image DropPartialEdge(const Image& image, double exactWidth, double exactHeight);

// Loads a rasterised SVG and takes size and pivot from the SVG; fails when the picture was not
// rasterised at kPixelsPerWorld. Opaque pictures lose a partly covered edge (DropPartialEdge).
Sprite SpriteFromSvg(const std::string& svgPath, const std::string& pngPath);

std::string ManifestJson(const std::string& atlasName, const Layout& layout, const std::vector<Sprite>& sprites);

struct AtlasResult {
    Layout layout;
    std::vector<Image> pages;
    std::string manifest;
};

// Packs and composes in memory; fails on duplicate names.
AtlasResult BuildAtlas(const std::string& atlasName, const std::vector<Sprite>& sprites,
                       const PackOptions& options = {});

// Writes <dir>/<name>.json and <dir>/<name>_<k>.png, removing pages left over from a larger build.
void WriteAtlas(const std::string& dir, const std::string& atlasName, const AtlasResult& result);

}  // namespace st::atlas
