#pragma once
// Sprites by name, and the sorting-layer table. Without a built atlas a sprite's size comes from its SVG
// (100 SVG units to one world unit), so headless runs need no build artefacts.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace st {

class Resources;

struct Sprite {
    std::string name;
    Vec2 size{1, 1};        // world units
    Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom left
    std::string atlas;      // atlas the picture is packed in, once known
    int page = -1;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Pixels of a picture per world unit at full density: one of them is one reference UI pixel.
constexpr float kSourcePixelsPerUnit = 128;

// Why a nine-slice border does not fit the sprite ("" when it does): both borders of a side together may
// not be wider than the picture.
std::string SliceBorderError(const Sprite& sprite, float border);

struct SortingLayer {
    std::string name;
    int id = 0;        // what the pick compares
    int position = 0;  // what drawing sorts by
};

class SpriteCatalog {
public:
    explicit SpriteCatalog(Resources& resources) : resources_(resources) {}

    const Sprite* Find(std::string_view name);
    // Adds or replaces a sprite (atlas manifests, tests).
    Sprite& Add(Sprite sprite);

    const std::vector<SortingLayer>& sortingLayers();
    const SortingLayer* FindLayer(std::string_view name);
    const SortingLayer* LayerById(int id);

    // The layers of data/config/sorting-layers.json; nullopt with `error` naming the layer and field when bad.
    static std::optional<std::vector<SortingLayer>> ParseSortingLayers(const std::string& text, std::string& error);

    // Reads width, height and data-pivot from an SVG's root element.
    static bool ReadSvgSize(const std::string& svgText, Vec2& size, Vec2& pivot);

private:
    void IndexArt();
    Resources& resources_;
    bool artIndexed_ = false;
    std::unordered_map<std::string, std::string> svgPaths_;  // name -> file
    std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::vector<SortingLayer> layers_;
    bool layersLoaded_ = false;
};

}  // namespace st
