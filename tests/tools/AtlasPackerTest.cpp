/*
 * Runs the atlas builder from bare picture sizes up to files on disk, and checks each stage
 * against the numbers it must produce. Pack turns sizes and options into a Layout whose placements
 * stand in the order of the input, ComposePages draws the pictures into it, and BuildAtlas yields
 * layout, pages and a JSON manifest together. ExpectSoundLayout holds the geometric rules that the
 * packing tests share, while Grid, Mixed and Sizes supply picture sets that have sizes but no
 * pixels. Tests that need real SVG and PNG files use the AtlasFiles fixture, which gives each of
 * them its own temporary directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <unistd.h>

#include "tools/atlas/Atlas.h"
#include "tools/atlas/Packer.h"

using namespace st::atlas;

namespace {

// Columns and rows of a page the engine uploads: up to the far edge of the farthest extruded picture.
PageSize UsedPart(const Layout& layout, int page, const PackOptions& o) {
    PageSize part;
    for (const Placement& p : layout.placements)
        if (p.page == page) {
            // A placement's x is the picture's own corner, so the left border already lies before
            // it and only the right one is added: 50 px at x 1 with a 1 px border ends at 52.
            part.width = std::max(part.width, p.x + p.width + o.extrude);
            part.height = std::max(part.height, p.y + p.height + o.extrude);
        }
    return part;
}

// Checks what the engine relies on: every picture on a real page, inside it with room for its
// extruded border, and no two pictures (with borders) closer than the padding.
void ExpectSoundLayout(const std::vector<PicSize>& pics, const Layout& layout, const PackOptions& o) {
    // The loops below index placements by picture, so a wrong count has to stop here. An ASSERT in
    // a helper returns from the helper alone; the calling test carries on.
    ASSERT_EQ(layout.placements.size(), pics.size());
    for (const PageSize& p : layout.pages) {
        EXPECT_LE(p.width, o.maxPageSize);
        EXPECT_LE(p.height, o.maxPageSize);
    }
    std::vector<int> used(layout.pages.size(), 0);
    for (size_t i = 0; i < pics.size(); ++i) {
        const Placement& a = layout.placements[i];
        SCOPED_TRACE(pics[i].name);
        // Fatal, because the page number indexes both used and layout.pages in the lines that
        // follow.
        ASSERT_GE(a.page, 0);
        ASSERT_LT(a.page, int(layout.pages.size()));
        ++used[size_t(a.page)];
        EXPECT_EQ(a.width, pics[i].width);
        EXPECT_EQ(a.height, pics[i].height);
        const PageSize& page = layout.pages[size_t(a.page)];
        EXPECT_GE(a.x, o.extrude);
        EXPECT_GE(a.y, o.extrude);
        EXPECT_LE(a.x + a.width + o.extrude, page.width);
        EXPECT_LE(a.y + a.height + o.extrude, page.height);
        for (size_t j = i + 1; j < pics.size(); ++j) {
            const Placement& b = layout.placements[j];
            if (b.page != a.page) continue;
            // Two neighbours each bring a border, with the padding between them: 2 * 1 + 2 = 4 px
            // by default, 2 * 3 + 5 = 11 px for the wide options, and 0 for the bare ones, where
            // pictures may touch.
            int gap = 2 * o.extrude + o.padding;
            // Being apart on one axis is enough. With the default gap, a 50 px picture at x 1 lets
            // its neighbour start at 1 + 50 + 4 = 55 or later, whatever their rows are.
            bool apartX = a.x + a.width + gap <= b.x || b.x + b.width + gap <= a.x;
            bool apartY = a.y + a.height + gap <= b.y || b.y + b.height + gap <= a.y;
            EXPECT_TRUE(apartX || apartY) << pics[i].name << " and " << pics[j].name << " are too close";
        }
    }
    for (size_t k = 0; k < used.size(); ++k) EXPECT_GT(used[k], 0) << "page " << k << " is empty";
    // Each page is its used part exactly: every texel of it is uploaded.
    for (size_t k = 0; k < layout.pages.size(); ++k) {
        PageSize part = UsedPart(layout, int(k), o);
        EXPECT_EQ(layout.pages[k].width, part.width) << "page " << k;
        EXPECT_EQ(layout.pages[k].height, part.height) << "page " << k;
    }
}

// Texels the engine uploads over all pages.
long UsedArea(const Layout& layout, const PackOptions& o) {
    long sum = 0;
    for (size_t k = 0; k < layout.pages.size(); ++k) {
        PageSize part = UsedPart(layout, int(k), o);
        // Widened before the multiplication, so that the product is not computed in int.
        sum += long(part.width) * part.height;
    }
    return sum;
}

// Numbering from 100 keeps every suffix at three digits for up to 900 pictures, so sorting by name
// gives the order of creation.
std::vector<PicSize> Grid(int count, int w, int h) {
    std::vector<PicSize> out;
    for (int i = 0; i < count; ++i) out.push_back({"pic_" + std::to_string(100 + i), w, h});
    return out;
}

// The same seed repeats the same sizes within one build. Width is drawn before height, since a
// braced list is evaluated left to right; changing that order or the seed changes the sets the
// page and texel limits below were chosen for.
std::vector<PicSize> Mixed(int count, int maxSide, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> side(1, maxSide);
    std::vector<PicSize> out;
    for (int i = 0; i < count; ++i) out.push_back({"mixed_" + std::to_string(i), side(rng), side(rng)});
    return out;
}

// One picture set with an inclusive range of page counts. The range is wide where the exact count
// is left to the packer: 60 pages for 60 pictures would still pass.
struct PackCase {
    const char* what;
    std::vector<PicSize> pics;
    PackOptions options;
    size_t minPages, maxPages;
};

TEST(AtlasPacker, PlacesEveryPictureApart) {
    PackOptions small;
    small.maxPageSize = 256;
    PackOptions wide;
    wide.padding = 5;
    wide.extrude = 3;
    PackOptions bare;
    bare.padding = 0;
    bare.extrude = 0;
    // The edge cases come from the 1 px border on each side. A 2046 px picture takes 2046 + 2 =
    // 2048 and fills a page alone, so the tiny one needs a second. Four 508 px pictures in a row
    // take 4 * 510 + 3 * 2 = 2046, so 16 fit on one page. On a 256 page, a 254 px side fits
    // exactly.
    const PackCase cases[] = {
        {"one picture", {{"only", 150, 90}}, {}, 1, 1},
        {"one pixel", {{"dot", 1, 1}}, {}, 1, 1},
        {"a menu's worth on one page", Mixed(40, 200, 1), {}, 1, 1},
        {"exactly the largest picture", {{"huge", 2046, 2046}, {"tiny", 8, 8}}, {}, 2, 2},
        // 100 px + 2 + 2 = 104 px cells: two a row on a 256 page, so four a page.
        {"spills onto more pages", Grid(9, 100, 100), small, 3, 3},
        {"tall and wide on small pages", {{"tall", 20, 254}, {"wide", 254, 20}, {"sq", 120, 120}}, small, 1, 3},
        {"many mixed on small pages", Mixed(60, 120, 7), small, 2, 60},
        {"wider padding and border", Mixed(30, 300, 3), wide, 1, 1},
        {"no gap and no border", Mixed(30, 100, 4), bare, 1, 1},
        {"equal cells filling a page exactly", Grid(16, 508, 508), {}, 1, 1},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.what);
        Layout layout = Pack(c.pics, c.options);
        // Checked for every case, so the page counts below only add how tightly the set was
        // packed.
        ExpectSoundLayout(c.pics, layout, c.options);
        EXPECT_GE(layout.pages.size(), c.minPages);
        EXPECT_LE(layout.pages.size(), c.maxPages);
    }
}

TEST(AtlasPacker, APageIsJustTheSizeOfWhatItHolds) {
    // Two 50 px pictures side by side: each with its 1 px border, and the 2 px gap between them.
    Layout layout = Pack({{"a", 50, 50}, {"b", 50, 50}});
    ASSERT_EQ(layout.pages.size(), 1u);
    // Larger and smaller side are compared instead of width and height, because the packer may
    // just as well stack the two pictures.
    EXPECT_EQ(std::max(layout.pages[0].width, layout.pages[0].height), 52 + 2 + 52);
    EXPECT_EQ(std::min(layout.pages[0].width, layout.pages[0].height), 52);
}

// The suffix is the number of pictures already in the list, so names start at 0 and stay unique
// even when two sizes are equal.
std::vector<PicSize> Sizes(const char* stem, const std::vector<std::pair<int, int>>& sizes) {
    std::vector<PicSize> out;
    for (auto [w, h] : sizes) out.push_back({stem + std::to_string(out.size()), w, h});
    return out;
}

// Level_008's pictures: one power-of-two page by area left a third of its used rows empty.
std::vector<PicSize> Level8() {
    // The pictures cover 1,000,090 px without borders, against the 1024 x 1180 = 1,208,320 texels
    // allowed further down, which leaves about a sixth for borders, gaps and waste. Two sizes
    // occur twice and differ only in name.
    return Sizes("level8_", {{768, 410}, {448, 768}, {256, 384}, {224, 384}, {224, 384}, {154, 154}, {141, 167},
                             {141, 167}});
}

// The small pictures run from 60 x 100 to 193 x 43, getting wider as they get lower, so they have
// to be fitted into the strips left beside and below the 1500 px square.
std::vector<PicSize> HugeAndSmall() {
    std::vector<std::pair<int, int>> sizes = {{1500, 1500}};
    for (int i = 0; i < 20; ++i) sizes.push_back({60 + 7 * i, 100 - 3 * i});
    return Sizes("huge_", sizes);
}

// Changes the page limit alone; border and padding keep their defaults.
PackOptions PagesUpTo(int size) {
    PackOptions o;
    o.maxPageSize = size;
    return o;
}

// A layout may depend on the set of pictures but not on the order they are passed in. Each set is
// packed once as given and again after three shuffles, and placements are matched by name because
// they follow their own input's order.
TEST(AtlasPacker, SameLayoutWhateverTheInputOrder) {
    struct Case {
        const char* what;
        std::vector<PicSize> pics;
        PackOptions options;
    };
    // The 100 px squares need several pages: four in a row take 4 * 102 + 3 * 2 = 414 of 512, and
    // a fifth would need 518. That makes 16 a page and three pages for 40, so the choice of page
    // is tested as well as the position.
    const Case cases[] = {
        {"mixed sizes", Mixed(50, 300, 11), {}},
        // Equal cells are told apart by name alone.
        {"equal squares", Grid(30, 154, 154), {}},
        {"equal squares over several pages", Grid(40, 100, 100), PagesUpTo(512)},
        {"Level_008", Level8(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout a = Pack(c.pics, c.options);
        for (unsigned seed : {5u, 6u, 7u}) {
            auto shuffled = c.pics;
            std::mt19937 rng(seed);
            std::shuffle(shuffled.begin(), shuffled.end(), rng);
            Layout b = Pack(shuffled, c.options);
            // Must be fatal, as the loop below reads both page lists with one index.
            ASSERT_EQ(a.pages.size(), b.pages.size());
            for (size_t k = 0; k < a.pages.size(); ++k) {
                EXPECT_EQ(a.pages[k].width, b.pages[k].width);
                EXPECT_EQ(a.pages[k].height, b.pages[k].height);
            }
            for (size_t i = 0; i < c.pics.size(); ++i) {
                // Finds where the shuffle moved picture i. The search cannot miss, since shuffled
                // holds the same pictures, but it relies on names being unique within a set.
                auto j = size_t(std::find_if(shuffled.begin(), shuffled.end(),
                                             [&](const PicSize& p) { return p.name == c.pics[i].name; }) -
                                shuffled.begin());
                SCOPED_TRACE(c.pics[i].name);
                EXPECT_EQ(a.placements[i].page, b.placements[j].page);
                EXPECT_EQ(a.placements[i].x, b.placements[j].x);
                EXPECT_EQ(a.placements[i].y, b.placements[j].y);
            }
        }
    }
}

TEST(AtlasPacker, UploadsFewerTexelsThanOnePackingIntoTheSmallestPage) {
    struct Case {
        const char* what;
        std::vector<PicSize> pics;
        PackOptions options;
        size_t pages;
        long before;  // used texels when one skyline packing took the smallest page by area that held all
        long most;    // what this set needs at most
    };
    // Where both limits are equal, the figure is that of a plain grid. Thirty 154 px squares in 5
    // x 6 take 788 x 946 = 745448. Six 900 px squares take 1806 x 1806 + 1806 x 902 = 4890648.
    // Nine 100 px squares on small pages take 2 * 206 x 206 + 102 x 102 = 95276.
    const Case cases[] = {
        // 997 x 1571 before; the pictures fit in about 1024 x 1180.
        {"Level_008", Level8(), {}, 1, 1568856, 1024L * 1180},
        {"many equal squares", Grid(30, 154, 154), {}, 1, 745448, 745448},
        {"one huge picture and small ones", HugeAndSmall(), {}, 1, 3000996, 1600L * 1600},
        {"a menu's worth", Mixed(40, 200, 1), {}, 1, 583110, 540000},
        // Four 904 px cells a page: the second page holds the last two.
        {"spills onto a second page", Grid(6, 900, 900), {}, 2, 4890648, 4890648},
        {"spills onto small pages", Grid(9, 100, 100), PagesUpTo(256), 3, 95276, 95276},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout layout = Pack(c.pics, c.options);
        // Soundness is checked along with the area, so a saving cannot come from overlapping
        // pictures or squeezed gaps.
        ExpectSoundLayout(c.pics, layout, c.options);
        EXPECT_EQ(layout.pages.size(), c.pages);
        long used = UsedArea(layout, c.options);
        EXPECT_LE(used, c.before);
        EXPECT_LE(used, c.most);
    }
}

// The border counts towards the limit: 2047 + 2 = 2049 is one too many for a 2048 page, while 2046
// passes in the packing test above. A picture with a zero side is an error too and is not skipped.
TEST(AtlasPacker, RefusesPicturesThatFitNoPage) {
    struct Case {
        PicSize pic;
        const char* message;
    };
    const Case cases[] = {
        {{"bg_giant", 2047, 10}, "does not fit a 2048x2048 page"},
        {{"bg_tall", 10, 4000}, "does not fit a 2048x2048 page"},
        {{"nothing", 0, 10}, "empty picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pic.name);
        try {
            // A good picture goes first, so the message has to pick out the one at fault.
            Pack({{"fine", 10, 10}, c.pic});
            // Not FAIL, which would return from the test and leave the remaining cases unchecked.
            ADD_FAILURE() << "packed";
        } catch (const PackError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("'" + c.pic.name + "'"), std::string::npos) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
        }
    }
}

// Every pixel is fully opaque, so any alpha below 255 that a test finds was put there by the test
// or by the code it calls.
Image Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.At(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    return img;
}

TEST(AtlasPacker, ExtrudesEdgesAndLeavesGapsClear) {
    // A 3x2 picture whose every pixel is distinct, beside a solid one.
    Image pic(3, 2);
    // Red encodes the column (10 to 12) and green the row (20 to 21), so a border texel copied
    // from the wrong pixel shows up as a wrong colour.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = pic.At(x, y);
            p[0] = uint8_t(10 + x), p[1] = uint8_t(20 + y), p[2] = 7, p[3] = 255;
        }
    Image other = Solid(5, 5, 200, 0, 0);
    Layout layout = Pack({{"pic", 3, 2}, {"other", 5, 5}});
    // Images are passed in the same order as the sizes given to Pack, since both are matched to
    // placements by index.
    auto pages = ComposePages(layout, {&pic, &other});
    ASSERT_EQ(pages.size(), 1u);
    const Image& page = pages[0];
    const Placement& at = layout.placements[0];
    // Covers the 3 x 2 picture and one border texel on each side. Clamping names the pixel each
    // texel must repeat: (-1, -1) repeats (0, 0), and (3, 2) repeats (2, 1), so corners are
    // covered as well as edges.
    for (int y = -1; y <= 2; ++y)
        for (int x = -1; x <= 3; ++x) {
            const uint8_t* got = page.At(at.x + x, at.y + y);
            const uint8_t* want = pic.At(std::clamp(x, 0, 2), std::clamp(y, 0, 1));
            EXPECT_EQ(std::vector<uint8_t>(got, got + 4), std::vector<uint8_t>(want, want + 4))
                << "at " << x << "," << y;
        }
    // Everything outside both extruded cells stays transparent.
    const PackOptions o;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            bool inside = false;
            for (const Placement& p : layout.placements)
                inside |= x >= p.x - o.extrude && x < p.x + p.width + o.extrude && y >= p.y - o.extrude &&
                          y < p.y + p.height + o.extrude;
            if (!inside) {
                // Stops at the first stray texel instead of reporting one failure for each of
                // them.
                ASSERT_EQ(page.At(x, y)[3], 0) << "at " << x << "," << y;
            }
        }
}

// World size is derived from the pixels, so at 128 px per world unit a 128 px sprite measures 1.0.
// The source path is a label for messages and no such file is opened. Blue is 255 everywhere,
// which the manifest test looks for on the finished page.
Sprite MakeSprite(const std::string& name, int w, int h, double pivotX = 0.5, double pivotY = 0.5) {
    Sprite s;
    s.name = name;
    s.source = "data/art/common/" + name + ".svg";
    s.image = Solid(w, h, 0, 128, 255);
    s.worldWidth = w / kPixelsPerWorld;
    s.worldHeight = h / kPixelsPerWorld;
    s.pivotX = pivotX;
    s.pivotY = pivotY;
    return s;
}

// Reads the manifest the way a consumer would, by page index and sprite name, and holds it against
// the composed pages. The backgrounds force a second page: stacked they need 902 + 2 + 602 = 1506
// rows, more than the 1024 allowed.
TEST(AtlasManifest, DescribesEveryPageAndSprite) {
    std::vector<Sprite> sprites = {MakeSprite("btn_play", 154, 77), MakeSprite("star", 128, 128, 0.5, 0.0),
                                   MakeSprite("bg_play", 900, 900), MakeSprite("bg_menu", 900, 600)};
    PackOptions o;
    o.maxPageSize = 1024;  // the two backgrounds cannot share a page
    AtlasResult r = BuildAtlas("common", sprites, o);
    auto j = nlohmann::json::parse(r.manifest);

    ASSERT_EQ(j.at("pages").size(), r.pages.size());
    ASSERT_GE(r.pages.size(), 2u);
    for (size_t k = 0; k < r.pages.size(); ++k) {
        const auto& page = j["pages"][k];
        // The number in the file name is the page's index, which is also what a sprite's "page"
        // field refers to.
        EXPECT_EQ(page.at("file"), "common_" + std::to_string(k) + ".png");
        EXPECT_EQ(page.at("width"), r.pages[k].width);
        EXPECT_EQ(page.at("height"), r.pages[k].height);
    }
    ASSERT_EQ(j.at("sprites").size(), sprites.size());
    for (const Sprite& s : sprites) {
        SCOPED_TRACE(s.name);
        const auto& e = j["sprites"].at(s.name);
        int page = e.at("page");
        // The cast turns a negative page into a huge number, so this one comparison rejects both
        // ends of the range.
        ASSERT_LT(size_t(page), r.pages.size());
        int x = e["rect"][0], y = e["rect"][1], w = e["rect"][2], h = e["rect"][3];
        EXPECT_EQ(w, s.image.width);
        EXPECT_EQ(h, s.image.height);
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, int(j["pages"][size_t(page)]["width"]));
        EXPECT_LE(y + h, int(j["pages"][size_t(page)]["height"]));
        // The rectangle really holds the picture.
        EXPECT_EQ(r.pages[size_t(page)].At(x, y)[2], 255);
        // The last texel of the rectangle lies at x + w - 1, still inside it. Together with the
        // first corner this catches a rectangle that is shifted into clear space.
        EXPECT_EQ(r.pages[size_t(page)].At(x + w - 1, y + h - 1)[2], 255);
        EXPECT_DOUBLE_EQ(e["size"][0].get<double>(), s.worldWidth);
        EXPECT_DOUBLE_EQ(e["size"][1].get<double>(), s.worldHeight);
        EXPECT_DOUBLE_EQ(e["pivot"][0].get<double>(), s.pivotX);
        EXPECT_DOUBLE_EQ(e["pivot"][1].get<double>(), s.pivotY);
    }
}

// Sprites are looked up by name alone, so two files with the same stem cannot share an atlas. The
// sizes differ here, which shows that the name by itself is enough for the refusal, and both paths
// must appear so the clash can be found.
TEST(AtlasManifest, RefusesADuplicateNameNamingBothFiles) {
    Sprite a = MakeSprite("star", 10, 10), b = MakeSprite("star", 12, 12);
    b.source = "data/art/levels/Level_002/star.svg";
    try {
        BuildAtlas("common", {a, b});
        FAIL() << "built";
    } catch (const PackError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("data/art/common/star.svg"), std::string::npos) << m;
        EXPECT_NE(m.find("data/art/levels/Level_002/star.svg"), std::string::npos) << m;
    }
}

// Gives each test an empty directory named after the process and the test, so tests running side
// by side do not see each other's files. SetUp also clears the directory first, in case an earlier
// run ended before TearDown.
class AtlasFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("sidethink_atlas_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void WriteSvg(const std::string& name, const std::string& attrs) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything reads it.
        std::ofstream(Path(name)) << "<svg xmlns=\"http://www.w3.org/2000/svg\" " << attrs << "/>\n";
    }
    std::filesystem::path dir_;
};

// World size comes from the SVG, not from the rounded raster: 121 / 100 = 1.21, whereas 155 px /
// 128 would give about 1.211.
TEST_F(AtlasFiles, TakesSizeAndPivotFromTheSvg) {
    // 121 x 77 SVG units at 1.28 px each: rsvg-convert rounds 154.88 x 98.56 up.
    WriteSvg("btn_wide.svg", R"(width="121" height="77" viewBox="0 0 121 77" data-pivot="0.25 0")");
    SavePng(Path("btn_wide.png"), Solid(155, 99, 1, 2, 3));
    Sprite s = SpriteFromSvg(Path("btn_wide.svg"), Path("btn_wide.png"));
    EXPECT_EQ(s.name, "btn_wide");
    EXPECT_DOUBLE_EQ(s.worldWidth, 1.21);
    EXPECT_DOUBLE_EQ(s.worldHeight, 0.77);
    EXPECT_DOUBLE_EQ(s.pivotX, 0.25);
    EXPECT_DOUBLE_EQ(s.pivotY, 0.0);
}

TEST_F(AtlasFiles, ALowerDensityKeepsTheWorldSizeWithFewerPixels) {
    // 100 x 50 units at 1.28 px each is 128 x 64 px; half density keeps 64 x 32 of them.
    WriteSvg("bg.svg", R"(width="100" height="50" viewBox="0 0 100 50" data-density="0.5")");
    SavePng(Path("bg.png"), Solid(128, 64, 200, 100, 50));
    Sprite s = SpriteFromSvg(Path("bg.svg"), Path("bg.png"));
    EXPECT_EQ(s.image.width, 64);
    EXPECT_EQ(s.image.height, 32);
    EXPECT_DOUBLE_EQ(s.worldWidth, 1.0);
    EXPECT_DOUBLE_EQ(s.worldHeight, 0.5);
    const uint8_t* px = s.image.At(10, 10);
    EXPECT_NEAR(px[0], 200, 2);  // a solid colour stays that colour
    EXPECT_EQ(px[3], 255);
}

// 100 units should arrive as 128 px. A 100 px raster is refused, since accepting it would pair the
// right world size with too few pixels.
TEST_F(AtlasFiles, RefusesAPictureAtAnotherScale) {
    WriteSvg("star.svg", R"(width="100" height="100" viewBox="0 0 100 100")");
    SavePng(Path("star.png"), Solid(100, 100, 1, 2, 3));  // rasterised at 1 px per unit
    EXPECT_THROW(SpriteFromSvg(Path("star.svg"), Path("star.png")), ImageError);
}

TEST_F(AtlasFiles, WritesPagesAndDropsStaleOnes) {
    // Stands for a page left by an earlier, larger build. The new atlas has one page, so
    // WriteAtlas has to remove this file, not just overwrite common_0.png.
    std::ofstream(Path("common_1.png")) << "old";
    AtlasResult r = BuildAtlas("common", {MakeSprite("a", 20, 20), MakeSprite("b", 30, 10)});
    ASSERT_EQ(r.pages.size(), 1u);
    WriteAtlas(dir_.string(), "common", r);
    Image page = LoadPng(Path("common_0.png"));
    EXPECT_EQ(page.width, r.pages[0].width);
    EXPECT_EQ(page.rgba, r.pages[0].rgba);
    EXPECT_FALSE(std::filesystem::exists(Path("common_1.png")));
    auto j = nlohmann::json::parse(std::ifstream(Path("common.json")));
    EXPECT_EQ(j["sprites"].size(), 2u);
}

}  // namespace

namespace {

// Rasterising rounds a fractional size up to a partly covered last column or row; an opaque picture
// drops it so the renderer sees it opaque to its edges.
TEST(AtlasEdges, AnOpaquePictureDropsOnlyItsPartlyCoveredEdge) {
    // Width and height are the raster's size after rounding up, the exact pair is the size before
    // it, and the kept pair is what must remain.
    struct Case {
        const char* what;
        int width, height;
        double exactWidth, exactHeight;
        int holeX, holeY;  // a see-through pixel, or -1
        int keptWidth, keptHeight;
    };
    const Case cases[] = {
        {"a full-screen background 720.64 px wide", 721, 64, 720.64, 64, -1, -1, 720, 64},
        {"both sides fractional", 155, 99, 154.88, 98.56, -1, -1, 154, 98},
        {"whole sizes stay", 128, 64, 128, 64, -1, -1, 128, 64},
        {"a see-through pixel inside keeps the edge", 721, 64, 720.64, 64, 300, 10, 721, 64},
        {"a see-through pixel at the first column keeps it", 155, 99, 154.88, 98.56, 0, 50, 155, 99},
        {"thinner than a pixel stays", 1, 1, 0.4, 0.4, -1, -1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image img = Solid(c.width, c.height, 10, 20, 30);
        // The last column and row are made see-through first, then put back to 255 on any side
        // whose exact size is whole. Taking the minimum keeps the shared corner at the column's
        // lower alpha. The hole comes last so that none of these steps can paint over it.
        for (int y = 0; y < c.height; ++y) img.At(c.width - 1, y)[3] = 163;
        for (int x = 0; x < c.width; ++x) img.At(x, c.height - 1)[3] = std::min<uint8_t>(img.At(x, c.height - 1)[3], 200);
        if (c.exactWidth == c.width) for (int y = 0; y < c.height; ++y) img.At(c.width - 1, y)[3] = 255;
        if (c.exactHeight == c.height) for (int x = 0; x < c.width; ++x) img.At(x, c.height - 1)[3] = 255;
        if (c.holeX >= 0) img.At(c.holeX, c.holeY)[3] = 0;
        Image out = DropPartialEdge(img, c.exactWidth, c.exactHeight);
        EXPECT_EQ(out.width, c.keptWidth);
        EXPECT_EQ(out.height, c.keptHeight);
        ASSERT_EQ(out.rgba.size(), size_t(out.width) * size_t(out.height) * 4);
        // Only alpha was altered above, so the last kept pixel must still carry the blue of 30.
        EXPECT_EQ(out.At(out.width - 1, out.height - 1)[2], 30);
    }
}

}  // namespace

#ifdef SIDETHINK_RSVG_CONVERT
// The whole way from an SVG through rsvg-convert, as the build runs it, to the packed page: an SVG
// painted to its edges lands as a rect whose every texel is opaque, its extruded border too, which is
// what lets the renderer draw it unblended and skip the clear under it.
TEST_F(AtlasFiles, AnOpaqueSvgPacksAsAnAllOpaqueRect) {
    struct Case {
        const char* name;
        const char* size;  // width and height in SVG units
        const char* density;
    };
    const Case cases[] = {
        {"bg_wide", "563 1000", "0.5"},   // 720.64 x 1280 px, halved
        {"bg_exact", "562.5 1000", "0.5"},
        {"card", "121 77", "1"},          // 154.88 x 98.56 px
    };
    std::vector<Sprite> sprites;
    for (const Case& c : cases) {
        // h is cut from the full "563 1000" before w is shortened on the next line; the other way
        // round, the height would be lost.
        std::string w = c.size, h = w.substr(w.find(' ') + 1);
        w = w.substr(0, w.find(' '));
        std::ofstream(Path(std::string(c.name) + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
            << "\" viewBox=\"0 0 " << w << " " << h << "\" data-density=\"" << c.density << "\">"
            << "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#8a5cf6\"/>"
            << "<stop offset=\"1\" stop-color=\"#3a86ff\"/></linearGradient></defs>"
            << "<rect width=\"" << w << "\" height=\"" << h << "\" fill=\"url(#g)\"/>"
            << "<circle cx=\"40\" cy=\"40\" r=\"30\" fill=\"#ffffff\" fill-opacity=\"0.12\"/></svg>\n";
        // The zoom is pixels per SVG unit, 128 / 100 = 1.28. Program and paths are quoted for the
        // shell, so a space in them does not split the command.
        std::string cmd = std::string("'") + SIDETHINK_RSVG_CONVERT + "' --zoom=" + std::to_string(kPixelsPerWorld / kSvgUnitsPerWorld) +
                          " --format=png --output='" + Path(std::string(c.name) + ".png") + "' '" +
                          Path(std::string(c.name) + ".svg") + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        sprites.push_back(SpriteFromSvg(Path(std::string(c.name) + ".svg"), Path(std::string(c.name) + ".png")));
    }
    PackOptions o;
    AtlasResult r = BuildAtlas("common", sprites, o);
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE(sprites[i].name);
        const Placement& p = r.layout.placements[i];
        const Image& page = r.pages[size_t(p.page)];
        int transparent = 0;
        // The range includes the border, because a see-through texel there would count against the
        // picture just as one inside it.
        for (int y = p.y - o.extrude; y < p.y + p.height + o.extrude; ++y)
            for (int x = p.x - o.extrude; x < p.x + p.width + o.extrude; ++x) transparent += page.At(x, y)[3] != 255;
        EXPECT_EQ(transparent, 0) << p.width << "x" << p.height;
    }
    // The backgrounds fill the screen's 720 x 1280 at half density with whole pixels.
    EXPECT_EQ(r.layout.placements[0].width, 360);
    // Both backgrounds end at the same size: 562.5 units are exactly 720 px, while 563 units are
    // rasterised at 721, lose the partly covered column, and are then halved to 360 like the
    // other.
    EXPECT_EQ(r.layout.placements[0].height, 640);
    EXPECT_EQ(r.layout.placements[1].width, 360);
}
#endif
