#include "engine/render/Sprite.h"

#include <filesystem>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace st {

namespace fs = std::filesystem;

bool SpriteCatalog::ReadSvgSize(const std::string& text, Vec2& size, Vec2& pivot) {
    auto start = text.find("<svg");
    if (start == std::string::npos) return false;
    auto end = text.find('>', start);
    std::string tag = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto attr = [&](const char* name, std::string& out) {
        std::smatch m;
        std::regex re(std::string("\\s") + name + "\\s*=\\s*\"([^\"]*)\"");
        if (!std::regex_search(tag, m, re)) return false;
        out = m[1];
        return true;
    };
    std::string w, h, p;
    if (!attr("width", w) || !attr("height", h)) return false;
    try {
        size_t used = 0;
        float fw = std::stof(w, &used);
        if (used != w.size()) return false;
        float fh = std::stof(h, &used);
        if (used != h.size()) return false;
        size = {fw / 100.f, fh / 100.f};
        pivot = {0.5f, 0.5f};
        if (attr("data-pivot", p)) {
            size_t split = 0;
            float px = std::stof(p, &split);
            float py = std::stof(p.substr(split));
            pivot = {px, py};
        }
    } catch (...) {
        return false;
    }
    return size.x > 0 && size.y > 0;
}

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
    if (!text || !ReadSvgSize(*text, s.size, s.pivot)) {
        Log::Error("picture " + svg->second + " has no plain width and height");
        return nullptr;
    }
    return &Add(std::move(s));
}

Sprite& SpriteCatalog::Add(Sprite sprite) {
    auto& slot = sprites_[sprite.name];
    if (!slot) slot = std::make_unique<Sprite>();
    *slot = std::move(sprite);
    return *slot;
}

const std::vector<SortingLayer>& SpriteCatalog::sortingLayers() {
    if (layersLoaded_) return layers_;
    layersLoaded_ = true;
    if (auto text = resources_.ReadText("config/sorting-layers")) {
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_discarded() && j.contains("layers") && j["layers"].is_array()) {
            for (auto& l : j["layers"])
                if (l.is_object() && l.value("name", "") != "")
                    layers_.push_back({l.value("name", ""), l.value("id", 0), l.value("position", 0)});
        } else {
            Log::Error("data/config/sorting-layers.json: expected {\"layers\": [{\"name\", \"id\", \"position\"}]}");
        }
    }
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
