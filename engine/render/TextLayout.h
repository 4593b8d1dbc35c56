#pragma once
// Text placement without any GL: UTF-8 decoding, line breaking inside a label's width and alignment in
// its rectangle. A font supplies the measures; the platform draws the placed glyphs.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace st {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Measures of one font at one pixel size.
class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    virtual float Advance(uint32_t codepoint) const = 0;
    virtual float Ascent() const = 0;      // above the baseline, positive
    virtual float Descent() const = 0;     // below the baseline, negative
    virtual float LineHeight() const = 0;  // baseline to baseline
};

struct PlacedGlyph {
    uint32_t codepoint;
    Vec2 pen;  // baseline start, pixels from the rectangle's bottom left, y up
};

struct TextLine {
    int first = 0, count = 0;  // into glyphs()
    float width = 0;           // without trailing spaces
};

class TextLayout {
  public:
    static constexpr uint32_t kReplacement = 0xFFFD;

    // Decodes UTF-8. A stray or cut-short byte becomes U+FFFD, and so does a whole sequence that spells an
    // overlong form, a surrogate or a value past U+10FFFF.
    static void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);

    // Lays out `text` in a rectangle of `size` pixels. With `wrap`, lines break at spaces before they pass
    // the width (a word longer than the width breaks inside it); '\n' always breaks. Text that does not
    // fit overflows the rectangle on the sides its alignment leaves open.
    void Layout(std::string_view text, const FontMetrics& font, Vec2 size, TextAlign align, bool wrap);

    // Visible glyphs (no spaces or line breaks), line after line.
    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    const std::vector<TextLine>& lines() const { return lines_; }

  private:
    struct Span {
        int begin, end;  // into codepoints_
        float width;
    };
    std::vector<uint32_t> codepoints_;
    std::vector<Span> spans_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<TextLine> lines_;
};

}  // namespace st
