/*
 * Rasterises glyphs on first use into one square alpha bitmap, packed left to right in rows, and
 * returns quads with their texture coordinates. Load must succeed before Metrics or Get, as both
 * use the font unchecked. Get takes its scale from the metrics of the rounded size, then draws at
 * the pen position. When it finds no room the caller has to Reset, which forgets every glyph and
 * raises the generation. Changed rows gather in one dirty range until MarkUploaded.
 */
#include "engine/platform/gles2/GlyphCache.h"

#include <algorithm>
#include <cmath>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace st {

struct GlyphCache::FontData {
    // The file mapped where it can be: only the pages of the glyphs drawn come into memory, and the
    // system may drop them again. Elsewhere (the browser) it is read whole.
    const unsigned char* data = nullptr;
    // Stays 0 when the data lies in `bytes`, so the destructor unmaps only a real mapping.
    size_t mapped = 0;
    std::string bytes;
    // Keeps a pointer into `data`, so the font's bytes must live as long as this does.
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;

    FontData() = default;
    // A copy would unmap the same memory twice.
    FontData(const FontData&) = delete;
    FontData& operator=(const FontData&) = delete;
    ~FontData() {
#ifndef __EMSCRIPTEN__
        if (mapped) munmap(const_cast<unsigned char*>(data), mapped);
#endif
    }
    bool Open(const std::string& path) {
#ifndef __EMSCRIPTEN__
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        void* p = MAP_FAILED;
        // An empty file cannot be mapped, and a directory or device is not wanted; these fall
        // through to ReadFile, as does a failed mmap.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
            p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        // The mapping outlives the descriptor.
        close(fd);
        if (p != MAP_FAILED) {
            data = static_cast<const unsigned char*>(p), mapped = static_cast<size_t>(st.st_size);
            return true;
        }
#endif
        auto read = Resources::ReadFile(path);
        if (!read) return false;
        bytes = std::move(*read);
        // Points into the string's own storage, so `bytes` must not change or move from here on.
        data = reinterpret_cast<const unsigned char*>(bytes.data());
        return true;
    }
};

class GlyphCache::SizeMetrics : public FontMetrics {
  public:
    SizeMetrics(FontData& f, int pixels)
        : font_(f), scale_(stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(pixels))) {
        // Negative means not measured yet, since 0 is a valid advance.
        std::fill(std::begin(ascii_), std::end(ascii_), -1.f);
    }
    float Advance(uint32_t cp) const override {
        if (cp < 128 && ascii_[cp] >= 0) return ascii_[cp];
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font_.info, static_cast<int>(cp), &adv, &lsb);
        // With 2048 units to the em and a size of 32 pixels the scale is 1/64, so an advance of
        // 1024 units is 16 pixels.
        float a = static_cast<float>(adv) * scale_;
        if (cp < 128) ascii_[cp] = a;
        return a;
    }
    float Ascent() const override { return static_cast<float>(font_.ascent) * scale_; }
    float Descent() const override { return static_cast<float>(font_.descent) * scale_; }
    float LineHeight() const override {
        return static_cast<float>(font_.ascent - font_.descent + font_.lineGap) * scale_;
    }
    float scale() const { return scale_; }

  private:
    FontData& font_;
    float scale_;
    mutable float ascii_[128];  // advances of ASCII, filled on use
};

GlyphCache::GlyphCache() : bitmap_(static_cast<size_t>(kSize) * kSize, 0) {}
GlyphCache::~GlyphCache() = default;

bool GlyphCache::Load(const std::string& path) {
    auto f = std::make_unique<FontData>();
    if (!f->Open(path)) {
        Log::Error("font " + path + " not found");
        return false;
    }
    const unsigned char* data = f->data;
    if (!stbtt_InitFont(&f->info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        Log::Error("font " + path + " is not TrueType");
        return false;
    }
    stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->lineGap);
    // The old font is replaced only once the new one has parsed, so a failed Load leaves the cache
    // as it was. The metrics refer to the old font and the glyphs were drawn from it, so both are
    // cleared next.
    font_ = std::move(f);
    metrics_.clear();
    Reset();
    return true;
}

int GlyphCache::Quantise(float pixels) {
    // 15.6 becomes 16, 2 becomes 4 and 300 becomes 256. Metrics and Get both round here, so
    // measuring and drawing agree.
    return std::clamp(static_cast<int>(std::lround(pixels)), 4, 256);
}

const FontMetrics& GlyphCache::Metrics(float pixels) {
    int px = Quantise(pixels);
    // Held by pointer, so a returned reference survives later insertions, until the next Load.
    auto& m = metrics_[px];
    if (!m) m = std::make_unique<SizeMetrics>(*font_, px);
    return *m;
}

void GlyphCache::Reset() {
    glyphs_.clear();
    std::fill(bitmap_.begin(), bitmap_.end(), 0);
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    // The whole bitmap counts as changed, so the cleared texels are uploaded too.
    dirtyMin_ = 0, dirtyMax_ = kSize;
    ++generation_;
}

const Glyph* GlyphCache::Get(uint32_t cp, float pixels) {
    int px = Quantise(pixels);
    // Size in the high half, codepoint in the low: the same letter at 16 and 17 pixels is two
    // entries.
    uint64_t key = (static_cast<uint64_t>(px) << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    auto& m = static_cast<const SizeMetrics&>(Metrics(pixels));
    float s = m.scale();
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&font_->info, static_cast<int>(cp), s, s, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w > kSize - 2 || h > kSize - 2) w = h = 0;  // nothing sensible to cache
    // Each glyph keeps an empty texel after it. With the pen at 495 and a width of 20, 516 exceeds
    // 512, so a new row starts below the tallest glyph of this one.
    if (penX_ + w + 1 > kSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    // Nothing is cached on this way out, so the same glyph can be asked for again after Reset.
    if (penY_ + h + 1 > kSize) return nullptr;
    // A glyph without an outline, such as a space, draws nothing but is still stored, so the next
    // call finds it.
    if (w > 0 && h > 0) {
        scratch_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        stbtt_MakeCodepointBitmap(&font_->info, scratch_.data(), w, h, w, s, s, static_cast<int>(cp));
        for (int row = 0; row < h; ++row)
            std::copy_n(&scratch_[static_cast<size_t>(row * w)], w,
                        &bitmap_[static_cast<size_t>((penY_ + row) * kSize + penX_)]);
        dirtyMin_ = std::min(dirtyMin_, penY_);
        dirtyMax_ = std::max(dirtyMax_, penY_ + h);
    }
    const float k = 1.f / kSize;
    // The box from stb_truetype has y down and the quad y up, so top and bottom swap: -12 to 3
    // becomes -3 to 12.
    Glyph g{static_cast<float>(x0),
            static_cast<float>(-y1),
            static_cast<float>(x1),
            static_cast<float>(-y0),
            static_cast<float>(penX_) * k,
            static_cast<float>(penY_) * k,
            static_cast<float>(penX_ + w) * k,
            static_cast<float>(penY_ + h) * k};
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    // Pointers into an unordered_map survive rehashing, so this one holds until Reset.
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace st
