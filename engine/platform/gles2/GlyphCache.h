#pragma once
// TrueType glyphs rasterised with stb_truetype into one alpha texture, on first use per size. When the
// texture is full it starts over; the renderer flushes what it drew with the old contents first.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/TextLayout.h"

namespace st {

struct Glyph {
    float x0, y0, x1, y1;  // quad relative to the pen, pixels, y up
    float u0, v0, u1, v1;  // in the cache texture, v down as uploaded
};

class GlyphCache {
  public:
    static constexpr int kSize = 512;  // enough for every label of a screen at once

    GlyphCache();
    ~GlyphCache();
    // False with a log line when the font cannot be read.
    bool Load(const std::string& ttfPath);
    bool loaded() const { return font_ != nullptr; }

    // Measures at a pixel size (em height); the size is rounded to whole pixels.
    const FontMetrics& Metrics(float pixels);
    // A glyph at a pixel size; nullptr when the texture is full (call Reset and draw again).
    const Glyph* Get(uint32_t codepoint, float pixels);
    void Reset();

    // The bitmap and the rows changed since the last upload.
    const std::vector<uint8_t>& bitmap() const { return bitmap_; }
    bool dirty() const { return dirtyMax_ > dirtyMin_; }
    int dirtyMin() const { return dirtyMin_; }
    int dirtyMax() const { return dirtyMax_; }
    void MarkUploaded() { dirtyMin_ = kSize, dirtyMax_ = 0; }
    uint64_t generation() const { return generation_; }

  private:
    class SizeMetrics;
    static int Quantise(float pixels);
    struct FontData;
    std::unique_ptr<FontData> font_;
    std::unordered_map<int, std::unique_ptr<SizeMetrics>> metrics_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::vector<uint8_t> bitmap_;
    std::vector<uint8_t> scratch_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    int dirtyMin_ = kSize, dirtyMax_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace st
