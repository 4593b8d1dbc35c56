// Sprite sizes from SVG files and the sorting-layer table, with bad data refused and named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

using namespace st;

namespace {

// Sizes come out as a hundredth of the written numbers, so width 120 and height 60 give (1.2,
// 0.6), and the pivot is the middle, (0.5, 0.5), when there is no data-pivot. Units, zero,
// infinity, NaN and numbers past the float range such as 1e39 are refused, and so is a pivot with
// one number or a tag that never closes.
TEST(SvgSizeTest, ReadsWidthHeightAndPivotFromTheRootElement) {
    // A missing size marks text that must be refused; size and pivot are set or missing together.
    struct Case {
        const char* svg;
        std::optional<Vec2> size, pivot;
    } cases[] = {
        {R"(<svg width="120" height="60" viewBox="0 0 120 60">)", Vec2{1.2f, 0.6f}, Vec2{0.5f, 0.5f}},
        {"<?xml version=\"1.0\"?>\n<svg\n  height = \"50\"\twidth=\"200\">", Vec2{2, 0.5f}, Vec2{0.5f, 0.5f}},
        {R"(<svg width="100" height="200" data-pivot="0.5 0">)", Vec2{1, 2}, Vec2{0.5f, 0}},
        {R"(<svg width="100" height="200" data-pivot="1, 0.25">)", Vec2{1, 2}, Vec2{1, 0.25f}},
        // Only whole attributes count: stroke-width is not width.
        {R"(<svg stroke-width="3" width="10" height="10">)", Vec2{0.1f, 0.1f}, Vec2{0.5f, 0.5f}},
        {R"(<svg stroke-width="3" height="10">)", std::nullopt, std::nullopt},
        {R"(<svg width="10px" height="10">)", std::nullopt, std::nullopt},
        {R"(<svg width="0" height="10">)", std::nullopt, std::nullopt},
        {R"(<svg width="1e39" height="10">)", std::nullopt, std::nullopt},
        {R"(<svg width="inf" height="10">)", std::nullopt, std::nullopt},
        {R"(<svg width="nan" height="10">)", std::nullopt, std::nullopt},
        {R"(<svg width="10" height="10" data-pivot="0.5">)", std::nullopt, std::nullopt},
        {R"(<svg width="10" height="10)", std::nullopt, std::nullopt},
        {R"(<rect width="10" height="10"/>)", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        Vec2 size, pivot;
        bool ok = SpriteCatalog::ReadSvgSize(c.svg, size, pivot);
        // This has to stop the test on a mismatch: going on after a wrongly accepted text would
        // read the empty optionals below.
        ASSERT_EQ(ok, c.size.has_value());
        if (!ok) continue;
        EXPECT_FLOAT_EQ(size.x, c.size->x);
        EXPECT_FLOAT_EQ(size.y, c.size->y);
        EXPECT_FLOAT_EQ(pivot.x, c.pivot->x);
        EXPECT_FLOAT_EQ(pivot.y, c.pivot->y);
    }
}

// A reader that recursed once per character would crash the whole test program here, so the
// lengths climb to a million characters. Both places that hold numbers are tried, the size and the
// pivot.
TEST(SvgSizeTest, AVeryLongAttributeIsRefusedWithoutExhaustingTheStack) {
    for (size_t n : {20000u, 100000u, 1000000u}) {
        SCOPED_TRACE(n);
        // A run of ones is well formed but far too large for a float, while a run of x is no
        // number at all, so the two fills end in refusal for different reasons.
        for (char fill : {'1', 'x'}) {
            std::string value(n, fill);
            Vec2 size, pivot;
            EXPECT_FALSE(SpriteCatalog::ReadSvgSize("<svg width=\"" + value + "\" height=\"10\">", size, pivot));
            EXPECT_FALSE(SpriteCatalog::ReadSvgSize("<svg width=\"10\" height=\"10\" data-pivot=\"" + value + "\">",
                                                    size, pivot));
        }
        // A long run of zeros is still the number it spells.
        Vec2 size, pivot;
        // Length alone is no ground for refusal: the zeros followed by 50 still spell 50, which
        // gives a width of 0.5.
        EXPECT_TRUE(SpriteCatalog::ReadSvgSize("<svg width=\"" + std::string(n, '0') + "50\" height=\"10\">", size, pivot));
        EXPECT_FLOAT_EQ(size.x, 0.5f);
    }
}

TEST(SortingLayersTest, ReadsTheTableAndNamesTheLayerAndFieldOfABadValue) {
    std::string error;
    // The ids cover a negative value and the largest 32-bit integer, which must survive exactly.
    // The bare 5 and the object with only an id are skipped without failing the table.
    auto layers = SpriteCatalog::ParseSortingLayers(
        R"({"layers": [{"name": "Back", "id": -7, "position": 0}, {"name": "Top", "id": 2147483647}, 5, {"id": 3}]})",
        error);
    // The result is dereferenced below, so a refused table has to end the test here, with its
    // error shown.
    ASSERT_TRUE(layers) << error;
    ASSERT_EQ(layers->size(), 2u);  // an entry that is not a named object is left out
    EXPECT_EQ((*layers)[0].id, -7);
    EXPECT_EQ((*layers)[1].id, 2147483647);
    // Top has no position in the table, and a field left out reads as 0 rather than as an error.
    EXPECT_EQ((*layers)[1].position, 0);

    // A field that is present must be a whole number that fits 32 bits, so null and 2.5 are
    // refused where a missing field is not. 4294967297 is 2^32 + 1 and would turn into 1 if it
    // were merely cut to 32 bits. A layer without a usable name is given by its place counted from
    // 1, hence "layer 2" for the second entry.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"layers": [{"name": "Back", "id": "x"}]})", R"(layer "Back": field "id")"},
        {R"({"layers": [{"name": "Back", "id": 1e20}]})", R"(layer "Back": field "id")"},
        {R"({"layers": [{"name": "Back", "id": 4294967297}]})", R"(layer "Back": field "id")"},
        {R"({"layers": [{"name": "Back", "position": 2.5}]})", R"(layer "Back": field "position")"},
        {R"({"layers": [{"name": "Back", "position": null}]})", R"(layer "Back": field "position")"},
        {R"({"layers": [{"name": "A"}, {"name": 7}]})", R"(layer 2: field "name")"},
        {R"({"layers": {}})", R"(expected {"layers")"},
        {"not json", R"(expected {"layers")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(SpriteCatalog::ParseSortingLayers(c.text, error));
        // The message carries the path of the table even though only text was passed in.
        EXPECT_NE(error.find("data/config/sorting-layers.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(SortingLayersTest, ABadFileLeavesTheDefaultLayerAndSaysWhy) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path / "data/config");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the engine can read it.
    std::ofstream(dir / "data/config/sorting-layers.json") << R"({"layers": [{"name": "Back", "id": "x"}]})";
    // The capture starts before the engine is built so that it also holds what is logged during
    // construction.
    LogCapture log;
    Engine engine({dir / "data", "", {720, 1280}});
    auto& layers = engine.sprites().sortingLayers();
    // One bad id rejects the table as a whole: Back does not appear with a corrected id, and only
    // the default layer remains.
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].name, "Default");
    EXPECT_TRUE(log.Contains(R"(data/config/sorting-layers.json: layer "Back": field "id")"));
}

}  // namespace
