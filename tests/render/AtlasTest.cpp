// Atlas manifests: regions become sprites with their page and UVs; a bad manifest changes nothing.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Atlas.h"
#include "engine/render/Sprite.h"

using namespace st;

namespace {

TEST(AtlasTest, RegionsBecomeSpritesWithPageAndUvsVUp) {
    Engine engine;
    const Sprite* before = engine.sprites().Find("btn_play");  // from the SVG, no page yet
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->page, -1);
    Atlas a;
    a.name = "common";
    a.dir = "/tmp/x";
    std::string error;
    ASSERT_TRUE(a.Parse(R"({"pages": [{"file": "common_0.png", "width": 200, "height": 100},
                                      {"file": "common_1.png", "width": 100, "height": 100}],
                           "sprites": {"btn_play": {"page": 1, "rect": [10, 20, 50, 40], "size": [1.5, 1.2], "pivot": [0.5, 0]},
                                       "new_one": {"page": 0, "rect": [0, 0, 200, 100], "size": [2, 1]}}})",
                        engine.sprites(), error))
        << error;
    // The sprite already handed out is updated in place, so loaded scenes see the atlas too.
    EXPECT_EQ(engine.sprites().Find("btn_play"), before);
    EXPECT_EQ(before->atlas, "common");
    EXPECT_EQ(before->page, 1);
    EXPECT_FLOAT_EQ(before->u0, 0.1f);
    EXPECT_FLOAT_EQ(before->u1, 0.6f);
    EXPECT_FLOAT_EQ(before->v1, 0.8f);  // top edge at 20 px from the top
    EXPECT_FLOAT_EQ(before->v0, 0.4f);
    EXPECT_FLOAT_EQ(before->size.x, 1.5f);
    EXPECT_FLOAT_EQ(before->pivot.y, 0);
    const Sprite* fresh = engine.sprites().Find("new_one");
    ASSERT_NE(fresh, nullptr);
    EXPECT_FLOAT_EQ(fresh->pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(fresh->v0, 0);
    EXPECT_FLOAT_EQ(fresh->v1, 1);
    // Only the rows and columns that hold pictures, and the texel past them, need to reach the GPU.
    EXPECT_EQ(a.pages[1].usedHeight, 61);
    EXPECT_EQ(a.pages[1].usedWidth, 61);
    EXPECT_EQ(a.pages[0].usedHeight, 100);
    EXPECT_EQ(a.pages[0].usedWidth, 200);
    EXPECT_EQ(a.PagePath(1), "/tmp/x/common_1.png");
    EXPECT_EQ(a.PagePath(2), "");
}

TEST(AtlasTest, BadManifestsAreRefusedWithoutTouchingTheCatalog) {
    const char* cases[] = {
        "not json",
        R"({"sprites": {}})",
        R"({"pages": [{"file": "p.png"}], "sprites": {}})",
        R"({"pages": [{"file": "p.png", "width": 10, "height": 10}], "sprites": {"btn_play": {"page": 3, "rect": [0, 0, 1, 1], "size": [1, 1]}}})",
        R"({"pages": [{"file": "p.png", "width": 10, "height": 10}], "sprites": {"btn_play": {"page": 0, "rect": [0, 0, 1], "size": [1, 1]}}})",
        R"({"pages": [{"file": "p.png", "width": 10, "height": 10}], "sprites": {"btn_play": {"page": 0, "rect": [0, 0, 1, 1], "size": ["a", 1]}}})",
    };
    Engine engine;
    for (const char* text : cases) {
        Atlas a;
        a.name = "common";
        std::string error;
        EXPECT_FALSE(a.Parse(text, engine.sprites(), error)) << text;
        EXPECT_NE(error.find("atlas common"), std::string::npos) << error;
        EXPECT_EQ(engine.sprites().Find("btn_play")->page, -1) << text;
    }
    Atlas missing;
    std::string error;
    EXPECT_FALSE(missing.Load("/nonexistent", "common", engine.sprites(), error));
}

TEST(AtlasTest, WrongTypesAndNumbersThatDoNotFitNameTheField) {
    // One page of 100 x 100 and one sprite, with one member swapped for something bad.
    auto manifest = [](const std::string& page, const std::string& sprite) {
        return R"({"pages": [{"file": "p.png", )" + page + R"(}], "sprites": {"btn_play": {)" + sprite + "}}}";
    };
    const std::string goodPage = R"("width": 100, "height": 100)";
    const std::string goodSprite = R"("page": 0, "rect": [0, 0, 10, 10], "size": [1, 1])";
    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {manifest(R"("width": "100", "height": 100)", goodSprite), "page p.png: field \"width\""},
        {manifest(R"("width": 100, "height": [100])", goodSprite), "page p.png: field \"height\""},
        {manifest(R"("width": 4294967396, "height": 100)", goodSprite), "page p.png: field \"width\""},
        {manifest(R"("width": 1e20, "height": 100)", goodSprite), "page p.png: field \"width\""},
        {manifest(goodPage, R"("page": "0", "rect": [0, 0, 10, 10], "size": [1, 1])"), "sprite btn_play: field \"page\""},
        {manifest(goodPage, R"("page": 4294967296, "rect": [0, 0, 10, 10], "size": [1, 1])"), "field \"page\""},
        {manifest(goodPage, R"("page": 0.5, "rect": [0, 0, 10, 10], "size": [1, 1])"), "field \"page\""},
        {manifest(goodPage, R"("page": 0, "rect": [0, 3e9, 10, 10], "size": [1, 1])"), "field \"rect\""},
        {manifest(goodPage, R"("page": 0, "rect": [0, 0, 10, 1e300], "size": [1, 1])"), "needs rect and size"},
        {manifest(goodPage, R"("page": 0, "rect": [0, 0, 10, 3e38], "size": [1, 1])"), "field \"rect\""},
        {manifest(goodPage, R"("page": 0, "rect": [-1, 0, 10, 10], "size": [1, 1])"), "field \"rect\""},
        {manifest(goodPage, R"("page": 0, "rect": [95, 0, 10, 10], "size": [1, 1])"), "field \"rect\""},
        {manifest(goodPage, R"("page": 0, "rect": [0, 0, 10, 10], "size": [1, 1e39])"), "needs rect and size"},
        {manifest(goodPage, R"("page": 0, "rect": [0, 0, 10, 10], "size": [1, 1], "pivot": [0, "x"])"), "bad pivot"},
    };
    Engine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Atlas a;
        a.name = "common";
        std::string error;
        EXPECT_FALSE(a.Parse(c.text, engine.sprites(), error));
        EXPECT_NE(error.find("atlas common: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(engine.sprites().Find("btn_play")->page, -1);
    }
    // A region reaching the page's last row and edge still fits.
    Atlas a;
    a.name = "common";
    std::string error;
    EXPECT_TRUE(a.Parse(manifest(goodPage, R"("page": 0, "rect": [90, 90, 10, 10], "size": [1, 1])"),
                        engine.sprites(), error))
        << error;
    EXPECT_EQ(a.pages[0].usedHeight, 100);
    EXPECT_EQ(a.pages[0].usedWidth, 100);
}

// The used part of a page is that of its furthest region each way, a part texel counting whole.
TEST(AtlasTest, UsedColumnsAndRowsReachTheFurthestRegionEachWay) {
    struct Case {
        const char* rects;
        int usedWidth, usedHeight;
    } cases[] = {
        {"[0, 0, 10, 20]", 11, 21},
        {"[30, 5, 10, 20], [2, 40, 5, 5]", 41, 46},       // the widest and the lowest are not the same region
        {"[30.25, 0, 10, 19.5]", 42, 21},                 // a part texel is a texel
        {"[0, 0, 0, 0]", 1, 1},
        {"[0, 0, 100, 10], [99, 99, 1, 1]", 100, 100},    // to the page's edge: the whole page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rects);
        std::string sprites, rects = c.rects;
        int n = 0;
        for (size_t at = 0; (at = rects.find('[', at)) != std::string::npos; ++at) {
            size_t end = rects.find(']', at);
            sprites += std::string(n ? ", " : "") + "\"s" + std::to_string(n) + "\": {\"page\": 0, \"rect\": " +
                       rects.substr(at, end - at + 1) + ", \"size\": [1, 1]}";
            ++n;
        }
        Engine engine;
        Atlas a;
        a.name = "test";
        std::string error;
        ASSERT_TRUE(a.Parse(R"({"pages": [{"file": "p.png", "width": 100, "height": 100}], "sprites": {)" + sprites + "}}",
                            engine.sprites(), error))
            << error;
        EXPECT_EQ(a.pages[0].usedWidth, c.usedWidth);
        EXPECT_EQ(a.pages[0].usedHeight, c.usedHeight);
    }
}

// The menu, the play screen and both: each set of pictures is an atlas of its own, so neither screen
// holds what only the other shows.
TEST(AtlasTest, TheBuiltScreenAtlasesCoverTheirPictures) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> sets = {
        {"common", {"panel", "star", "icon_key", "icon_lock", "btn_close"}},
        {"play", {"btn_play", "btn_hint", "fx_right", "fx_wrong", "fx_touch", "rays"}},
        {"menu", {"title", "level_tile", "level_tile_solved", "btn_settings", "flag_tr"}},
    };
    Engine engine;
    for (const auto& [atlas, names] : sets) {
        Atlas a;
        std::string error;
        ASSERT_TRUE(a.Load(std::string(SIDETHINK_ASSET_DIR) + "/atlas", atlas, engine.sprites(), error)) << error;
        for (const char* name : names) {
            const Sprite* s = engine.sprites().Find(name);
            ASSERT_NE(s, nullptr) << name;
            EXPECT_EQ(s->atlas, atlas) << name;
            EXPECT_LT(s->u0, s->u1) << name;
            EXPECT_LT(s->v0, s->v1) << name;
        }
    }
}

}  // namespace
