// Text layout: UTF-8 decoding, line breaking and alignment, with a fixed-width font.
#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

using namespace st;

namespace {

// Every character 10 wide; lines 12 apart, ascent 8, descent -2 (a block of one line is 10 high).
struct FixedFont : FontMetrics {
    // The character is ignored and a space is as wide as a letter, so a line's width is ten times
    // its character count: "abc def" is 70.
    float Advance(uint32_t) const override { return 10; }
    float Ascent() const override { return 8; }
    // Descent is negative because it lies below the baseline, so a line's own height is ascent
    // minus descent, 8 - (-2) = 10.
    float Descent() const override { return -2; }
    float LineHeight() const override { return 12; }
};

std::vector<uint32_t> Decode(std::string_view s) {
    std::vector<uint32_t> out;
    TextLayout::DecodeUtf8(s, out);
    return out;
}

// A malformed sequence becomes one replacement character however many bytes it has: the three
// bytes E0 80 AF give a single one. A byte that cannot continue a sequence is not swallowed with
// it, so C4 followed by A gives the replacement and then A.
TEST(TextLayoutTest, DecodesUtf8AndReplacesWhatIsMalformed) {
    constexpr uint32_t R = TextLayout::kReplacement;
    // Some literals below are split in two because a hex escape takes in every hex digit after it:
    // "\x80" followed directly by b would be read as one escape.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<uint32_t> want;
    } cases[] = {
        {"ascii", "nA 1", {'n', 'A', ' ', '1'}},
        {"Turkish letters",
         "\xC3\xA7\xC4\x9F\xC4\xB1\xC4\xB0\xC3\xB6\xC5\x9F\xC3\xBC\xC3\x87\xC4\x9E\xC3\x96\xC5\x9E\xC3\x9C",
         {0xE7, 0x11F, 0x131, 0x130, 0xF6, 0x15F, 0xFC, 0xC7, 0x11E, 0xD6, 0x15E, 0xDC}},
        {"ordinal", "n\xC2\xBA 5", {'n', 0xBA, ' ', '5'}},
        {"three and four bytes", "\xE2\x82\xAC\xF0\x9F\x98\x80", {0x20AC, 0x1F600}},
        {"lone continuation",
         "a\x80"
         "b",
         {'a', R, 'b'}},
        {"cut short at the end", "a\xC4", {'a', R}},
        {"bad continuation keeps the next byte",
         "\xC4"
         "A",
         {R, 'A'}},
        {"overlong", "\xC0\xAF", {R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R}},
        {"surrogate", "\xED\xA0\x80", {R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R}},
        {"empty", "", {}},
    };
    for (auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.want) << c.name;
}

// Spaces inside a line count towards its width, but those at a break or at the end do not, and
// neither spaces nor newlines produce glyphs. So "abc def" is 70 wide with 6 glyphs.
TEST(TextLayoutTest, WrapsAtSpacesBreaksLongWordsAndKeepsHardBreaks) {
    FixedFont font;
    struct Case {
        const char* name;
        std::string text;
        float width;
        bool wrap;
        std::vector<float> lineWidths;
        size_t glyphs;
    } cases[] = {
        {"fits", "abc def", 100, true, {70}, 6},
        {"breaks at the last space that fits", "abc def ghi", 75, true, {70, 30}, 9},
        {"trailing spaces do not count", "abc    ", 35, true, {30}, 3},
        {"a word longer than the line breaks inside", "abcdefgh", 30, true, {30, 30, 20}, 8},
        {"long word after a short one", "ab cdefgh", 40, true, {20, 40, 20}, 8},
        {"no wrap keeps one line", "abc def ghi", 30, false, {110}, 9},
        {"newline always breaks", "ab\ncd", 100, false, {20, 20}, 4},
        {"empty line kept", "ab\n\ncd", 100, true, {20, 0, 20}, 4},
        {"Turkish letters measure as one each",
         "\xC4\x9F\xC3\xBC\xC5\x9F \xC4\xB0\xC3\xA7",
         35,
         true,
         {30, 20},
         5},
    };
    for (auto& c : cases) {
        TextLayout t;
        // In the case "ab cdefgh" at width 40, the long word does not join "ab", since the line
        // would be 90 wide. It starts its own line and is cut after four letters, which gives 20,
        // 40 and 20.
        t.Layout(c.text, font, {c.width, 100}, TextAlign::TopLeft, c.wrap);
        std::vector<float> widths;
        for (auto& l : t.lines()) widths.push_back(l.width);
        EXPECT_EQ(widths, c.lineWidths) << c.name;
        EXPECT_EQ(t.glyphs().size(), c.glyphs) << c.name;
    }
}

TEST(TextLayoutTest, AlignsEachLineAndTheBlockInTheRectangle) {
    FixedFont font;
    // "ab cdef" in 45 wide: lines "ab" (20) and "cdef" (40); block height 12 + 10 = 22 in a 100 high box.
    struct Case {
        TextAlign align;
        float firstX, secondX, firstBaseline;
    } cases[] = {
        {TextAlign::TopLeft, 0, 0, 92},       {TextAlign::Top, 12.5f, 2.5f, 92},
        {TextAlign::TopRight, 25, 5, 92},     {TextAlign::Left, 0, 0, 53},
        {TextAlign::Center, 12.5f, 2.5f, 53}, {TextAlign::Right, 25, 5, 53},
        {TextAlign::BottomLeft, 0, 0, 14},    {TextAlign::Bottom, 12.5f, 2.5f, 14},
        {TextAlign::BottomRight, 25, 5, 14},
    };
    for (auto& c : cases) {
        TextLayout t;
        t.Layout("ab cdef", font, {45, 100}, c.align, true);
        ASSERT_EQ(t.lines().size(), 2u);
        const auto& g = t.glyphs();
        // The space at the break has no glyph, so indices 0 and 1 are "ab" and index 2 is the "c"
        // that opens the second line. The positions below rely on this.
        ASSERT_EQ(g.size(), 6u);
        EXPECT_FLOAT_EQ(g[0].pen.x, c.firstX) << static_cast<int>(c.align);
        EXPECT_FLOAT_EQ(g[1].pen.x, c.firstX + 10) << static_cast<int>(c.align);
        EXPECT_FLOAT_EQ(g[2].pen.x, c.secondX) << static_cast<int>(c.align);
        EXPECT_FLOAT_EQ(g[0].pen.y, c.firstBaseline) << static_cast<int>(c.align);
        EXPECT_FLOAT_EQ(g[2].pen.y, c.firstBaseline - 12) << static_cast<int>(c.align);
    }
}

// Text that does not fit is neither clipped nor pushed back inside: the block sticks out 13 above
// and 13 below the box.
TEST(TextLayoutTest, TextTallerThanItsBoxOverflowsAroundTheCentre) {
    FixedFont font;
    TextLayout t;
    t.Layout("a\nb\nc\nd", font, {50, 20}, TextAlign::Center, true);
    // Block 3 x 12 + 10 = 46 high, centred on a 20 high box: top at 33.
    ASSERT_EQ(t.glyphs().size(), 4u);
    EXPECT_FLOAT_EQ(t.glyphs()[0].pen.y, 33 - 8);
    // The fourth baseline is three line heights down, at -11, which is below the bottom edge of
    // the box at 0.
    EXPECT_FLOAT_EQ(t.glyphs()[3].pen.y, 33 - 8 - 36);
}

}  // namespace
