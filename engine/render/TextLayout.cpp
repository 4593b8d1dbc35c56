/*
 * Turns UTF-8 text into positioned glyphs in two passes. Layout decodes into code points, cuts
 * them into one span per line with its measured width, then walks the spans to place each visible
 * glyph by the alignment. The member buffers are cleared and refilled on each call, so references
 * from glyphs() and lines() show the latest layout only.
 */
#include "engine/render/TextLayout.h"

namespace st {

void TextLayout::DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0, n = s.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // Advancing by a single byte means a cut-off E2 82 at the end yields two replacements, one
        // for each byte.
        if (len == 0 || i + static_cast<size_t>(len) > n) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Smallest value that needs each length, indexed by len. C0 AF decodes to 0x2F, below the
        // 0x80 minimum for two bytes, so the pair becomes one replacement.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok) {
            // Only the lead byte is bad; what follows is read again on its own.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
}

namespace {
bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t';
}
}  // namespace

void TextLayout::Layout(std::string_view text, const FontMetrics& font, Vec2 size, TextAlign align,
                        bool wrap) {
    DecodeUtf8(text, codepoints_);
    spans_.clear();
    glyphs_.clear();
    lines_.clear();

    // 1. Break into spans of code points, one per line.
    const int n = static_cast<int>(codepoints_.size());
    int start = 0;
    float width = 0;
    int lastSpace = -1;  // index of the last space in the current line
    // Holds back the width of spaces until a visible character follows, so trailing spaces do not
    // shift centred or right-aligned lines; leading ones still count.
    auto trimmed = [&](int b, int e) {
        float w = 0, tail = 0;
        for (int k = b; k < e; ++k) {
            float a = font.Advance(codepoints_[static_cast<size_t>(k)]);
            if (IsSpace(codepoints_[static_cast<size_t>(k)])) {
                tail += a;
            } else {
                w += tail + a;
                tail = 0;
            }
        }
        return w;
    };
    for (int i = 0; i < n; ++i) {
        uint32_t c = codepoints_[static_cast<size_t>(i)];
        if (c == '\n') {
            spans_.push_back({start, i, trimmed(start, i)});
            start = i + 1, width = 0, lastSpace = -1;
            continue;
        }
        if (c == '\r') continue;
        float a = font.Advance(c);
        if (IsSpace(c)) {
            lastSpace = i;
            width += a;
            continue;
        }
        // The i > start test keeps at least one code point on a line, even when a single glyph is
        // wider than the rectangle. The small tolerance absorbs rounding in the summed advances.
        if (wrap && i > start && width + a > size.x + 0.01f) {
            // With advances of 1 and a width of 4, "ab cd" overflows at d: the line ends before
            // the space at index 2 and the next starts at c.
            if (lastSpace >= start) {
                spans_.push_back({start, lastSpace, trimmed(start, lastSpace)});
                start = lastSpace + 1;
            } else {
                spans_.push_back({start, i, trimmed(start, i)});
                start = i;
            }
            lastSpace = -1;
            width = 0;
            // The part of the word already scanned moves to the new line, so its width is summed
            // again before the current glyph is added.
            for (int k = start; k < i; ++k) width += font.Advance(codepoints_[static_cast<size_t>(k)]);
            // Leading spaces of a wrapped line are dropped from its start.
            while (start < i && IsSpace(codepoints_[static_cast<size_t>(start)])) {
                width -= font.Advance(codepoints_[static_cast<size_t>(start)]);
                ++start;
            }
        }
        width += a;
    }
    // Runs for empty text too, so there is always at least one span and the size() - 1 below
    // cannot wrap around. A final '\n' therefore gives an empty last line.
    spans_.push_back({start, n, trimmed(start, n)});

    // 2. Place the lines in the rectangle.
    float ascent = font.Ascent(), lineHeight = font.LineHeight();
    // Descent is negative, so subtracting it adds height. Two lines with line height 20, ascent 15
    // and descent -5 make 40; centred in a height of 100, top is 70 and the baselines lie at 55
    // and 35.
    float block = static_cast<float>(spans_.size() - 1) * lineHeight + (ascent - font.Descent());
    float top;
    switch (align) {
        case TextAlign::TopLeft:
        case TextAlign::Top:
        case TextAlign::TopRight:
            top = size.y;
            break;
        case TextAlign::BottomLeft:
        case TextAlign::Bottom:
        case TextAlign::BottomRight:
            top = block;
            break;
        default:
            top = (size.y + block) * 0.5f;
            break;
    }
    int column = 0;  // 0 left, 1 centre, 2 right
    switch (align) {
        case TextAlign::TopLeft:
        case TextAlign::Left:
        case TextAlign::BottomLeft:
            column = 0;
            break;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight:
            column = 2;
            break;
        default:
            column = 1;
            break;
    }
    for (size_t l = 0; l < spans_.size(); ++l) {
        const Span& s = spans_[l];
        // For a line wider than the rectangle, x turns negative when centred or right-aligned, so
        // the overflow goes to both sides or to the left.
        float x = column == 0 ? 0 : column == 1 ? (size.x - s.width) * 0.5f : size.x - s.width;
        float baseline = top - ascent - static_cast<float>(l) * lineHeight;
        TextLine line{static_cast<int>(glyphs_.size()), 0, s.width};
        for (int k = s.begin; k < s.end; ++k) {
            uint32_t c = codepoints_[static_cast<size_t>(k)];
            if (c == '\r') continue;
            // Spaces move the pen without producing a glyph, which is why the line's count comes
            // from the growth of glyphs_ and not from the span's length.
            if (!IsSpace(c)) glyphs_.push_back({c, {x, baseline}});
            x += font.Advance(c);
        }
        line.count = static_cast<int>(glyphs_.size()) - line.first;
        lines_.push_back(line);
    }
}

}  // namespace st
