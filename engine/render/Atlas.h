#pragma once
// An atlas manifest built by tools/atlas: its pages and the sprite regions it adds to the catalog.
#include <string>
#include <vector>

namespace st {

class SpriteCatalog;

struct AtlasPage {
    std::string file;  // beside the manifest
    int width = 0, height = 0;
    // Rows from the top and columns from the left that hold pictures, with the empty texel beside their
    // last that linear filtering reads: packing leaves the rest empty, so it need not reach the GPU.
    int usedWidth = 0, usedHeight = 0;
};

class Atlas {
  public:
    std::string name;  // "common", "Level_016"
    std::string dir;   // folder of the manifest and its pages
    std::vector<AtlasPage> pages;

    // Parses a manifest and adds (or replaces) its sprites in the catalog with their page and UVs.
    // False with `error` set when the text is not a manifest; the catalog is then left unchanged.
    bool Parse(const std::string& json, SpriteCatalog& catalog, std::string& error);
    // Reads <dir>/<name>.json.
    bool Load(const std::string& dir, const std::string& name, SpriteCatalog& catalog, std::string& error);
    std::string PagePath(int page) const;
};

}  // namespace st
