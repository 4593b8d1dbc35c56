/*
 * Looks up sprites by name and holds the sorting-layer table, loading both lazily. Find answers
 * from the sprites already added, and otherwise falls back to an index of SVG files built on the
 * first miss, reading the picture's size and pivot from its root tag and storing the result
 * through Add. The layer table is read on first use and stays unchanged afterwards, so pointers
 * from FindLayer and LayerById remain good for the catalog's lifetime.
 */
#include "engine/render/Sprite.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/JsonNumber.h"
#include "engine/data/Resources.h"

namespace st {

// Works in source pixels: a sprite of 1 x 0.5 units is 128 x 64, so a border of 32 just fits (2 *
// 32 = 64) and 33 does not. A very long sprite name cuts the message short at the buffer's end.
std::string SliceBorderError(const Sprite& s, float border) {
    float w = s.size.x * kSourcePixelsPerUnit, h = s.size.y * kSourcePixelsPerUnit;
    if (border >= 0 && 2 * border <= w && 2 * border <= h) return "";
    char buf[160];
    std::snprintf(buf, sizeof buf, "nine-slice border %g does not fit sprite \"%s\" (%g x %g pixels): %s",
                  static_cast<double>(border), s.name.c_str(), static_cast<double>(w), static_cast<double>(h),
                  border < 0 ? "it may not be negative" : "two borders must fit across each side");
    return buf;
}

namespace fs = std::filesystem;

namespace {

// The value of `name="..."` in an element's tag, found by a plain scan: a regular expression recursed once
// per character of the value and overflowed the stack on a long one.
bool TagAttribute(std::string_view tag, std::string_view name, std::string& out) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // Requires whitespace before the name, so a search for "width" skips the match inside
        // "stroke-width" and moves on to the next one.
        if (at == 0 || !isSpace(tag[at - 1])) continue;
        size_t i = at + name.size();
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && isSpace(tag[i])) ++i;
        // Only double-quoted values are recognised; an opening quote that is never closed ends the
        // search with false.
        if (i >= tag.size() || tag[i] != '"') continue;
        size_t end = tag.find('"', i + 1);
        if (end == std::string_view::npos) return false;
        out.assign(tag.substr(i + 1, end - i - 1));
        return true;
    }
    return false;
}

// A whole attribute value (or, given `used`, its leading number) as a finite float.
bool ReadFloat(const std::string& s, float& out, size_t* used = nullptr) {
    const char* begin = s.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure here.
    errno = 0;
    double v = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE) return false;
    // Without `used` the number must fill the value, so "100px" is refused; with it, the caller
    // continues from the reported offset.
    if (!used && *end != '\0') return false;
    auto f = CheckedNumber<float>(v);
    if (!f) return false;
    out = *f;
    if (used) *used = static_cast<size_t>(end - begin);
    return true;
}

}  // namespace

// Converts at 100 SVG units per world unit, so width="256" gives 2.56. A missing pivot means the
// centre, but a malformed one fails the whole read. Size and pivot may already be written when
// false is returned, so callers must not use them then.
bool SpriteCatalog::ReadSvgSize(const std::string& text, Vec2& size, Vec2& pivot) {
    auto start = text.find("<svg");
    if (start == std::string::npos) return false;
    auto end = text.find('>', start);
    std::string_view tag = std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string w, h, p;
    float fw, fh;
    if (!TagAttribute(tag, "width", w) || !TagAttribute(tag, "height", h)) return false;
    if (!ReadFloat(w, fw) || !ReadFloat(h, fh)) return false;
    size = {fw / 100.f, fh / 100.f};
    pivot = {0.5f, 0.5f};
    if (TagAttribute(tag, "data-pivot", p)) {
        size_t split = 0;
        float px, py;
        // For "0.5,0.25" split becomes 3, the rest is ",0.25", and skipping the comma leaves 0.25
        // for y. A lone "0.5" leaves nothing to read and fails.
        if (!ReadFloat(p, px, &split)) return false;
        std::string second = p.substr(split);
        size_t skip = second.find_first_not_of(" \t\n\r,");
        if (skip == std::string::npos || !ReadFloat(second.substr(skip), py, &split)) return false;
        pivot = {px, py};
    }
    return size.x > 0 && size.y > 0;
}

// Marked as done before scanning, so a missing art folder is not searched again on each miss. The
// error_code overloads end the loop on a filesystem error without throwing. emplace keeps the
// first file of a given stem, and directory order is unspecified, so stems need to be unique
// across subfolders.
void SpriteCatalog::IndexArt() {
    artIndexed_ = true;
    std::error_code ec;
    fs::path art = fs::path(resources_.dataDir()) / "art";
    for (auto it = fs::recursive_directory_iterator(art, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == ".svg") svgPaths_.emplace(it->path().stem().string(), it->path().string());
}

const Sprite* SpriteCatalog::Find(std::string_view name) {
    std::string key(name);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second.get();
    if (!artIndexed_) IndexArt();
    auto svg = svgPaths_.find(key);
    if (svg == svgPaths_.end()) return nullptr;
    auto text = Resources::ReadFile(svg->second);
    Sprite s;
    s.name = key;
    // A failed read is not remembered: the next lookup of the name reads the file and logs again.
    if (!text || !ReadSvgSize(*text, s.size, s.pivot)) {
        Log::Error("picture " + svg->second + " has no plain width and height");
        return nullptr;
    }
    return &Add(std::move(s));
}

// Assigns into the existing Sprite instead of allocating a new one, so pointers handed out earlier
// stay valid and see the new page and UVs.
Sprite& SpriteCatalog::Add(Sprite sprite) {
    auto& slot = sprites_[sprite.name];
    if (!slot) slot = std::make_unique<Sprite>();
    *slot = std::move(sprite);
    return *slot;
}

std::optional<std::vector<SortingLayer>> SpriteCatalog::ParseSortingLayers(const std::string& text,
                                                                          std::string& error) {
    const std::string file = "data/config/sorting-layers.json";
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("layers") || !j["layers"].is_array()) {
        error = file + ": expected {\"layers\": [{\"name\", \"id\", \"position\"}]}";
        return std::nullopt;
    }
    std::vector<SortingLayer> layers;
    // Entries that are not objects are skipped, whereas a wrongly typed field in a named layer
    // rejects the whole list. Messages count layers from 1.
    for (size_t i = 0; i < j["layers"].size(); ++i) {
        const auto& l = j["layers"][i];
        if (!l.is_object()) continue;
        auto name = l.find("name");
        if (name != l.end() && !name->is_string()) {
            error = file + ": layer " + std::to_string(i + 1) + ": field \"name\": expected a string";
            return std::nullopt;
        }
        if (name == l.end() || name->get<std::string>().empty()) continue;  // an unnamed layer is left out
        SortingLayer layer{name->get<std::string>(), 0, 0};
        for (auto [key, out] : {std::pair{"id", &layer.id}, std::pair{"position", &layer.position}})
            if (!JsonNumberField(l, key, *out)) {
                error = file + ": layer \"" + layer.name + "\": field \"" + key + "\": expected " +
                        JsonNumberExpected<int>();
                return std::nullopt;
            }
        layers.push_back(std::move(layer));
    }
    return layers;
}

const std::vector<SortingLayer>& SpriteCatalog::sortingLayers() {
    if (layersLoaded_) return layers_;
    // Must be set before the FindLayer call below, which calls back into this method and would
    // otherwise recurse without end. It also means a bad file is reported once.
    layersLoaded_ = true;
    if (auto text = resources_.ReadText("config/sorting-layers")) {
        std::string error;
        if (auto layers = ParseSortingLayers(*text, error))
            layers_ = std::move(*layers);
        else
            Log::Error(error);
    }
    // Guarantees a "Default" layer even when the file is absent, rejected or does not list one.
    if (!FindLayer("Default")) layers_.push_back({"Default", 0, 0});
    return layers_;
}

const SortingLayer* SpriteCatalog::FindLayer(std::string_view name) {
    for (auto& l : sortingLayers())
        if (l.name == name) return &l;
    return nullptr;
}

const SortingLayer* SpriteCatalog::LayerById(int id) {
    for (auto& l : sortingLayers())
        if (l.id == id) return &l;
    return nullptr;
}

}  // namespace st
