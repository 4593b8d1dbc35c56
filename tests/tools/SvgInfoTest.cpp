/*
 * Feeds SVG text held in tables to ParseSvgInfo and checks what comes out. Rows of the first table
 * must yield a size, a pivot and a density; rows of the second must throw SvgError with a message
 * that names the file and the reason. A last test builds its input in code, as the numbers in it
 * run to thousands of digits. Nothing is read from disk: the path handed to the parser serves as a
 * label.
 */
#include <gtest/gtest.h>

#include "tools/atlas/SvgInfo.h"

using st::atlas::ParseSvgInfo;
using st::atlas::SvgError;

namespace {

// One accepted input and the values expected from it. `density` comes last and defaults to 1, so a
// row that leaves it out also checks that a missing data-density reads as 1.
struct GoodCase {
    const char* what;
    const char* svg;
    double width, height, pivotX, pivotY;
    double density = 1;
};

// Rows without data-pivot expect the centre, 0.5 and 0.5. Some inputs stop after the opening tag
// with no closing one, so the parser has to accept a root element that is never closed. The
// viewBox may start away from zero: "-20 -20 40 40" still matches a 40 by 40 picture, since its
// last two numbers are the size.
const GoodCase kGood[] = {
    {"plain", R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="60" viewBox="0 0 120 60"/>)", 120, 60,
     0.5, 0.5},
    {"prolog and comment first",
     "<?xml version=\"1.0\"?>\n<!-- a <svg> in a comment -->\n<!DOCTYPE svg>\n"
     "<svg width=\"563\" height=\"1000\" viewBox=\"0 0 563 1000\"><rect/></svg>",
     563, 1000, 0.5, 0.5},
    {"single quotes, decimals, commas in viewBox",
     "<svg width='562.5' height='80' viewBox='0,0,562.5,80'></svg>", 562.5, 80, 0.5, 0.5},
    {"pivot at the feet", R"(<svg width="100" height="200" viewBox="0 0 100 200" data-pivot="0.5 0">)", 100, 200,
     0.5, 0.0},
    {"pivot with comma and spaces around =",
     "<svg\n  width = \"40\"\n  height=\"40\" viewBox=\"-20 -20 40 40\" data-pivot=\"1, 0.25\">", 40, 40, 1.0,
     0.25},
    {"half density", R"(<svg width="563" height="1000" viewBox="0 0 563 1000" data-density="0.5">)", 563, 1000, 0.5,
     0.5, 0.5},
};

TEST(SvgInfo, ReadsSizeAndPivot) {
    for (const GoodCase& c : kGood) {
        SCOPED_TRACE(c.what);
        auto info = ParseSvgInfo(c.svg, "pic.svg");
        EXPECT_DOUBLE_EQ(info.width, c.width);
        EXPECT_DOUBLE_EQ(info.height, c.height);
        EXPECT_DOUBLE_EQ(info.pivotX, c.pivotX);
        EXPECT_DOUBLE_EQ(info.pivotY, c.pivotY);
        EXPECT_DOUBLE_EQ(info.density, c.density);
    }
}

// One refused input and the words its error must contain.
struct BadCase {
    const char* what;
    const char* svg;
    const char* message;  // part of the expected error
};

// Each row is meant to fail for the one reason in its last column. The html row has a valid svg
// nested inside, so finding the tag somewhere in the text is not enough: it has to be the root.
const BadCase kBad[] = {
    {"no width", R"(<svg height="60" viewBox="0 0 120 60"/>)", "needs a width"},
    {"no viewBox", R"(<svg width="120" height="60"/>)", "needs a viewBox"},
    {"unit px", R"(<svg width="120px" height="60" viewBox="0 0 120 60"/>)", "plain number"},
    {"unit mm", R"(<svg width="120" height="6mm" viewBox="0 0 120 60"/>)", "plain number"},
    {"percent", R"(<svg width="100%" height="60" viewBox="0 0 120 60"/>)", "plain number"},
    {"zero size", R"(<svg width="0" height="60" viewBox="0 0 0 60"/>)", "positive"},
    {"viewBox scales the drawing", R"(<svg width="120" height="60" viewBox="0 0 240 120"/>)", "does not match"},
    {"viewBox of three numbers", R"(<svg width="120" height="60" viewBox="0 0 120"/>)", "four numbers"},
    {"viewBox with a word", R"(<svg width="120" height="60" viewBox="0 0 120 sixty"/>)", "not a number"},
    {"pivot outside the picture", R"(<svg width="10" height="10" viewBox="0 0 10 10" data-pivot="0.5 1.5"/>)",
     "within 0..1"},
    {"pivot of one number", R"(<svg width="10" height="10" viewBox="0 0 10 10" data-pivot="0.5"/>)",
     "two numbers"},
    {"density too low", R"(<svg width="10" height="10" viewBox="0 0 10 10" data-density="0.1"/>)", "0.25 to 1"},
    {"density above 1", R"(<svg width="10" height="10" viewBox="0 0 10 10" data-density="2"/>)", "0.25 to 1"},
    {"density as a word", R"(<svg width="10" height="10" viewBox="0 0 10 10" data-density="half"/>)", "0.25 to 1"},
    {"root is not svg", R"(<html><svg width="10" height="10" viewBox="0 0 10 10"/></html>)", "not <svg>"},
    {"svgfoo is not svg", R"(<svgfoo width="10"/>)", "not <svg>"},
    {"empty file", "", "no <svg>"},
    {"unquoted value", R"(<svg width=10 height="10" viewBox="0 0 10 10"/>)", "not quoted"},
    {"tag never closes", R"(<svg width="10" height="10" viewBox="0 0 10 10")", "unterminated"},
};

TEST(SvgInfo, RejectsWhatBreaksTheScale) {
    for (const BadCase& c : kBad) {
        SCOPED_TRACE(c.what);
        // A plain EXPECT_THROW would not show the message, hence the try block. ADD_FAILURE does
        // not stop the test, so the remaining rows still run after an input is wrongly accepted.
        try {
            ParseSvgInfo(c.svg, "data/art/common/pic.svg");
            ADD_FAILURE() << "accepted";
        } catch (const SvgError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("data/art/common/pic.svg"), std::string::npos) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
        }
    }
}

}  // namespace

namespace {

TEST(SvgInfo, AWidthTooLongForADoubleIsRefused) {
    // Hundreds of digits read as infinity, which would also match an equally long viewBox.
    for (size_t n : {400u, 100000u}) {
        // Both lengths overflow, as the largest double is about 1.8e308 and has 309 digits. The
        // same digits go into width and viewBox, so the refusal cannot come from two differing
        // sizes.
        std::string digits(n, '9');
        std::string svg = "<svg width=\"" + digits + "\" height=\"10\" viewBox=\"0 0 " + digits + " 10\"/>";
        EXPECT_THROW(ParseSvgInfo(svg, "pic.svg"), SvgError) << n;
    }
}

}  // namespace
