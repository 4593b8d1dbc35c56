// The draw list: world sorting, picture placement, canvases after the world, batching by atlas page.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/Content.h"
#include "engine/draw/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"

using namespace st;

namespace {

// 450 x 800: 80 pixels per world unit, the world origin at (225, 400); UI scale 0.625.
struct DrawListTest : ::testing::Test {
    Engine engine{EngineOptions{std::string(SIDETHINK_TEST_DIR) + "/fixtures/render", "", {450, 800}}};
    DrawList list;

    const Sprite* MakeSprite(const std::string& name, const std::string& atlas = "", int page = -1) {
        Sprite s;
        s.name = name;
        s.size = {1, 1};
        s.atlas = atlas;
        s.page = page;
        s.u0 = 0.1f, s.v0 = 0.2f, s.u1 = 0.3f, s.v1 = 0.4f;
        return &engine.sprites().Add(s);
    }
    SpriteRenderer* World(const std::string& name, const char* layer, int order,
                          const Sprite* sprite = nullptr) {
        Object* o = engine.CreateObject(name);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = sprite ? sprite : MakeSprite("plain");
        sr->sortingLayer.id = engine.sprites().FindLayer(layer)->id;
        sr->sortingOrder = order;
        return sr;
    }
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (auto& d : list.items())
            for (Object* o : objects)
                if (o->GetComponent<SpriteRenderer>() &&
                    o->GetComponent<SpriteRenderer>()->sprite == d.sprite && d.corners[0] == Corner(o))
                    names.push_back(o->name);
        return names;
    }
    Vec2 Corner(Object* o) {
        Vec3 p = engine.camera().WorldToScreenPoint(o->transform.TransformPoint({-0.5f, -0.5f, 0}));
        return {p.x, p.y};
    }
    std::vector<Object*> objects;
};

TEST_F(DrawListTest, WorldSortsByLayerPositionThenOrderThenCreation) {
    // Ids run against positions here: drawing must follow the positions.
    struct Case {
        const char* name;
        const char* layer;
        int order;
    } cases[] = {
        {"A", "Top", -100}, {"B", "Back", 50}, {"C", "Default", 2}, {"D", "Default", 1}, {"E", "Default", 1}};
    float x = -2;
    for (auto& c : cases) {
        SpriteRenderer* sr = World(c.name, c.layer, c.order);
        sr->transform().SetPosition({x += 0.7f, 0, 0});  // apart, so each item is recognisable by place
        objects.push_back(&sr->gameObject());
    }
    list.Build(engine);
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "D", "E", "C", "A"}));
}

TEST_F(DrawListTest, HiddenDisabledAndTransparentSpritesAreLeftOut) {
    World("shown", "Default", 0);
    World("disabled", "Default", 0)->enabled = false;
    World("clear", "Default", 0)->color.a = 0;
    World("hidden", "Default", 0)->gameObject().SetActive(false);
    Object* parent = engine.CreateObject("parent");
    World("child", "Default", 0)->transform().SetParent(&parent->transform);
    parent->SetActive(false);
    World("none", "Default", 0)->sprite = nullptr;
    list.Build(engine);
    EXPECT_EQ(list.items().size(), 1u);
}

TEST_F(DrawListTest, PicturesAreTurnedMirroredAndScaledThroughTheTransform) {
    const Sprite* s = MakeSprite("pic", "common", 0);
    SpriteRenderer* sr = World("pic", "Default", 0, s);
    struct Case {
        Vec3 euler, scale;
        Vec2 bottomLeft, topRight;  // where the picture's own corners land on screen
    } cases[] = {
        {{0, 0, 0}, {1, 1, 1}, {185, 360}, {265, 440}},
        {{0, 180, 0}, {1, 1, 1}, {265, 360}, {185, 440}},  // a turn about y shows the picture mirrored
        {{0, 0, 90}, {1, 1, 1}, {265, 360}, {185, 440}},
        {{0, 0, 0}, {2, 0.5f, 1}, {145, 380}, {305, 420}},
    };
    for (auto& c : cases) {
        sr->transform().SetLocalEulerAngles(c.euler);
        sr->transform().SetLocalScale(c.scale);
        list.Build(engine);
        ASSERT_EQ(list.items().size(), 1u);
        const DrawItem& d = list.items()[0];
        EXPECT_NEAR(d.corners[0].x, c.bottomLeft.x, 1e-3) << c.euler.y << " " << c.euler.z;
        EXPECT_NEAR(d.corners[0].y, c.bottomLeft.y, 1e-3) << c.euler.y << " " << c.euler.z;
        EXPECT_NEAR(d.corners[2].x, c.topRight.x, 1e-3) << c.euler.y << " " << c.euler.z;
        EXPECT_NEAR(d.corners[2].y, c.topRight.y, 1e-3) << c.euler.y << " " << c.euler.z;
        EXPECT_FLOAT_EQ(d.u0, 0.1f);
        EXPECT_FLOAT_EQ(d.v1, 0.4f);
    }
    sr->transform().SetLocalEulerAngles({});
    sr->transform().SetLocalScale({1, 1, 1});
    sr->flipX = true;
    list.Build(engine);
    EXPECT_FLOAT_EQ(list.items()[0].u0, 0.3f);  // a flip swaps the picture's u, not its place
    EXPECT_FLOAT_EQ(list.items()[0].u1, 0.1f);
    EXPECT_NEAR(list.items()[0].corners[0].x, 185, 1e-3);
}

TEST_F(DrawListTest, CanvasesDrawAfterTheWorldInHierarchyOrderWithPanelSpritesInPixels) {
    World("front", "Top", 1000);
    Object* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    Object* panel = engine.CreateObject("Panel", &canvas->transform);
    auto* rect = panel->AddComponent<UiRect>();
    rect->size = {160, 160};
    panel->AddComponent<UiImage>()->color = {0, 1, 0, 1};
    Object* label = engine.CreateObject("Label", &panel->transform);
    auto* lrect = label->AddComponent<UiRect>();
    lrect->size = {320, 80};
    auto* text = label->AddComponent<UiText>();
    text->text = "n\xC2\xBA 1";
    text->fontSize = 40;
    Object* fx = engine.CreateObject("Effect", &panel->transform);
    fx->AddComponent<SpriteRenderer>()->sprite = MakeSprite("fx");
    engine.ui().Layout();
    fx->transform.SetPosition({100, 200, 0});
    list.Build(engine);

    ASSERT_EQ(list.items().size(), 4u);
    EXPECT_EQ(list.items()[0].kind, DrawKind::Quad);  // the world, whatever its layer
    const DrawItem& img = list.items()[1];
    EXPECT_EQ(img.texture, kWhiteTexture);
    EXPECT_EQ(img.color, (Color{0, 1, 0, 1}));
    EXPECT_NEAR(img.corners[0].x, 225 - 50, 1e-3);  // 160 reference pixels x 0.625
    EXPECT_NEAR(img.corners[2].y, 400 + 50, 1e-3);
    const DrawItem& txt = list.items()[2];
    ASSERT_EQ(txt.kind, DrawKind::Text);
    const DrawText& run = list.texts()[static_cast<size_t>(txt.text)];
    EXPECT_EQ(run.text, "n\xC2\xBA 1");
    EXPECT_FLOAT_EQ(run.fontSize, 25);
    EXPECT_NEAR(run.min.x, 225 - 100, 1e-3);
    EXPECT_NEAR(run.size.y, 50, 1e-3);
    const DrawItem& sprite = list.items()[3];
    EXPECT_NEAR(sprite.corners[0].x, 100 - 40, 1e-3);  // one world unit = 80 pixels
    EXPECT_NEAR(sprite.corners[2].y, 200 + 40, 1e-3);

    label->SetActive(false);
    list.Build(engine);
    EXPECT_EQ(list.items().size(), 3u);
}

TEST_F(DrawListTest, LinesFromDataSortWithSpritesAndFollowTheirObject) {
    World("front", "Top", 3);
    World("back", "Top", 1);
    auto protos = engine.content().LoadFile(std::string(SIDETHINK_TEST_DIR) + "/fixtures/render/Wire.json");
    ASSERT_EQ(protos.size(), 1u);
    Object* wire = engine.Instantiate(*protos[0]);
    list.Build(engine);
    // back (order 1), three segments of the closed wire (order 2), front (order 3).
    ASSERT_EQ(list.items().size(), 5u);
    const auto& items = list.items();
    EXPECT_EQ(items[0].kind, DrawKind::Quad);
    struct Seg {
        Vec2 a, b;
    } want[] = {{{305, 400}, {385, 400}}, {{385, 400}, {385, 480}}, {{385, 480}, {305, 400}}};
    for (int i = 0; i < 3; ++i) {
        const DrawItem& d = items[static_cast<size_t>(i + 1)];
        ASSERT_EQ(d.kind, DrawKind::Line) << i;
        EXPECT_EQ(d.corners[0], want[i].a) << i;  // local points, moved with the object at x = 1
        EXPECT_EQ(d.corners[1], want[i].b) << i;
        EXPECT_FLOAT_EQ(d.width, 8);  // 0.1 world units at 80 pixels each
        EXPECT_EQ(d.color, (Color{1, 0, 0, 1}));
    }
    EXPECT_EQ(items[4].kind, DrawKind::Quad);

    auto* line = wire->GetComponent<LineRenderer>();
    line->loop = false;
    line->useWorldSpace = true;
    line->SetPositionCount(2);
    line->SetPosition(1, {0, -1, 0});
    list.Build(engine);
    ASSERT_EQ(list.items().size(), 3u);
    EXPECT_EQ(list.items()[1].corners[0], (Vec2{225, 400}));
    EXPECT_EQ(list.items()[1].corners[1], (Vec2{225, 320}));
    line->SetPositionCount(1);  // one point draws nothing
    list.Build(engine);
    EXPECT_EQ(list.items().size(), 2u);
}

TEST_F(DrawListTest, CanvasesDrawBySortingOrderThenCreation) {
    struct Made {
        const char* name;
        int order;
    } made[] = {{"late", 5}, {"first", -1}, {"tieA", 2}, {"tieB", 2}};
    for (auto& m : made) {
        Object* canvas = engine.CreateObject(m.name);
        canvas->AddComponent<Canvas>()->sortingOrder = m.order;
        Object* label = engine.CreateObject("Label", &canvas->transform);
        label->AddComponent<UiRect>();
        label->AddComponent<UiText>()->text = m.name;
    }
    engine.ui().Layout();
    list.Build(engine);
    std::vector<std::string_view> order;
    for (auto& t : list.texts()) order.push_back(t.text);
    EXPECT_EQ(order, (std::vector<std::string_view>{"first", "tieA", "tieB", "late"}));
}

TEST_F(DrawListTest, BatchesFollowTheDrawingOrderAndBreakOnEveryPageChange) {
    const Sprite* a0 = MakeSprite("a0", "common", 0);
    const Sprite* a1 = MakeSprite("a1", "common", 1);
    const Sprite* l0 = MakeSprite("l0", "Level_001", 0);
    World("1", "Default", 1, a0);
    World("2", "Default", 2, a0);
    World("3", "Default", 3, a1);
    World("4", "Default", 4, a0);
    World("5", "Top", 0, l0);
    World("6", "Top", 1, l0);
    list.Build(engine);
    list.AddQuad({0, 0}, {10, 10}, {1, 1, 1, 1});
    list.AddLine({0, 0}, {10, 10}, 2, {1, 1, 1, 1});
    list.AddText("x", {0, 0}, {10, 10}, 10, TextAlign::Center, false, {1, 1, 1, 1});
    list.AddText("y", {0, 0}, {10, 10}, 10, TextAlign::Center, false, {1, 1, 1, 1});
    const auto& b = list.batches();
    ASSERT_EQ(b.size(), 7u);
    EXPECT_EQ(b[0].count, 2);
    EXPECT_EQ(b[1].count, 1);
    EXPECT_EQ(b[2].count, 1);
    EXPECT_EQ(b[0].texture, b[2].texture);
    EXPECT_NE(b[0].texture, b[1].texture);
    EXPECT_EQ(b[3].count, 2);
    EXPECT_EQ(list.textures()[static_cast<size_t>(b[3].texture)].atlas, "Level_001");
    EXPECT_EQ(b[4].kind, DrawKind::Quad);
    EXPECT_EQ(b[5].kind, DrawKind::Line);
    EXPECT_EQ(b[6].kind, DrawKind::Text);
    EXPECT_EQ(b[6].count, 2);
    EXPECT_EQ(list.textures().size(), 3u);

    // The page table is kept from frame to frame, so texture ids stay put.
    list.Build(engine);
    EXPECT_EQ(list.textures().size(), 3u);
    EXPECT_EQ(list.batches().size(), 4u);
}

}  // namespace
