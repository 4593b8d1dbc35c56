// The draw list: world sorting, picture placement, canvases after the world, batching by atlas page.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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
    // The fixed screen lets the tests write expected corners as plain numbers. Screen y grows
    // upwards: the world point (1, 0) lands at (225 + 80, 400) = (305, 400), and (0, -1) at (225,
    // 320).
    Engine engine{EngineOptions{std::string(SIDETHINK_TEST_DIR) + "/fixtures/render", "", {450, 800}}};
    DrawList list;

    // The pointer returned is to the catalogue's own sprite, not to the local one, so it outlives
    // the call. With the default page of -1 the sprite belongs to no atlas page.
    const Sprite* MakeSprite(const std::string& name, const std::string& atlas = "", int page = -1) {
        Sprite s;
        s.name = name;
        s.size = {1, 1};
        s.atlas = atlas;
        s.page = page;
        // Four different values, so a swapped or mirrored coordinate shows up in the checks.
        s.u0 = 0.1f, s.v0 = 0.2f, s.u1 = 0.3f, s.v1 = 0.4f;
        return &engine.sprites().Add(s);
    }
    // A null sprite is replaced by "plain" here, so a test that wants a renderer with no picture
    // must clear it afterwards. The layer has to be one the fixtures define, because its id is
    // read straight from the lookup.
    SpriteRenderer* World(const std::string& name, const char* layer, int order,
                          const Sprite* sprite = nullptr) {
        Object* o = engine.CreateObject(name);
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->sprite = sprite ? sprite : MakeSprite("plain");
        sr->sortingLayer.id = engine.sprites().FindLayer(layer)->id;
        sr->sortingOrder = order;
        return sr;
    }
    // Turns draw items back into object names. An item does not say which object it came from, so
    // it is matched by sprite and by the exact place of its first corner. Two listed objects with
    // one sprite at one place would each be named for both items, so tests must keep them apart.
    // Items of objects not in the objects list are passed over.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (auto& d : list.items())
            for (Object* o : objects)
                if (o->GetComponent<SpriteRenderer>() &&
                    o->GetComponent<SpriteRenderer>()->sprite == d.sprite && d.corners[0] == Corner(o))
                    names.push_back(o->name);
        return names;
    }
    // The bottom left of a picture one unit square with its pivot in the middle, which is what
    // MakeSprite gives; other sizes would not match in Order().
    Vec2 Corner(Object* o) {
        Vec3 p = engine.camera().WorldToScreenPoint(o->transform.TransformPoint({-0.5f, -0.5f, 0}));
        return {p.x, p.y};
    }
    // Filled by the test itself; World() does not add to it.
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
    // The layer decides first: B leads with order 50 and A comes last with -100. Within Default, D
    // and E (order 1) precede C (order 2), and their tie falls to D, made first.
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "D", "E", "C", "A"}));
}

// Each sprite but the first is switched off in a different way, so a count above one means that
// one of these ways is not honoured.
TEST_F(DrawListTest, HiddenDisabledAndTransparentSpritesAreLeftOut) {
    World("shown", "Default", 0);
    World("disabled", "Default", 0)->enabled = false;
    World("clear", "Default", 0)->color.a = 0;
    World("hidden", "Default", 0)->gameObject().SetActive(false);
    Object* parent = engine.CreateObject("parent");
    // The child stays active itself; only its parent is off, so the state of the ancestors has to
    // be looked at too.
    World("child", "Default", 0)->transform().SetParent(&parent->transform);
    parent->SetActive(false);
    World("none", "Default", 0)->sprite = nullptr;
    list.Build(engine);
    EXPECT_EQ(list.items().size(), 1u);
}

TEST_F(DrawListTest, PicturesAreTurnedMirroredAndScaledThroughTheTransform) {
    const Sprite* s = MakeSprite("pic", "common", 0);
    SpriteRenderer* sr = World("pic", "Default", 0, s);
    // The corners belong to the picture, not to the screen: after a quarter turn about z the
    // picture's bottom left (-0.5, -0.5) is at (0.5, -0.5), so it lands at (225 + 40, 400 - 40) =
    // (265, 360). With scale (2, 0.5) it is at (-1, -0.25), which gives (145, 380).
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
        // Turning and mirroring move the corners and leave the texture coordinates as they were.
        EXPECT_FLOAT_EQ(d.u0, 0.1f);
        EXPECT_FLOAT_EQ(d.v1, 0.4f);
    }
    // The last case left the picture stretched; it is put back so that the corner below shows the
    // effect of the flip alone.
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
    // Holds a character of two bytes in UTF-8, which must come through to the draw list unchanged.
    text->text = "n\xC2\xBA 1";
    text->fontSize = 40;
    Object* fx = engine.CreateObject("Effect", &panel->transform);
    fx->AddComponent<SpriteRenderer>()->sprite = MakeSprite("fx");
    engine.ui().Layout();
    // Set after the layout, since the effect hangs under the panel and would be carried along if
    // the panel moved. Under a canvas a position is in screen pixels, not world units.
    fx->transform.SetPosition({100, 200, 0});
    list.Build(engine);

    // The world sprite, then the panel's image, its label and its effect: a parent before its
    // children, and those in the order they were made.
    ASSERT_EQ(list.items().size(), 4u);
    EXPECT_EQ(list.items()[0].kind, DrawKind::Quad);  // the world, whatever its layer
    const DrawItem& img = list.items()[1];
    // An image without a sprite is drawn with the white texture, so its colour alone decides what
    // is seen.
    EXPECT_EQ(img.texture, kWhiteTexture);
    EXPECT_EQ(img.color, (Color{0, 1, 0, 1}));
    EXPECT_NEAR(img.corners[0].x, 225 - 50, 1e-3);  // 160 reference pixels x 0.625
    EXPECT_NEAR(img.corners[2].y, 400 + 50, 1e-3);
    const DrawItem& txt = list.items()[2];
    ASSERT_EQ(txt.kind, DrawKind::Text);
    // A text item carries only an index; the string, its size and its box are in texts(). They are
    // scaled like the rest of the UI: font 40 x 0.625 = 25, width 320 x 0.625 = 200, height 80 x
    // 0.625 = 50.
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
    // Made before "back", so creation order alone would give the wrong result.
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
    // The object is at x = 1, so its points are at (1, 0), (2, 0) and (2, 1) in the world, which
    // is (305, 400), (385, 400) and (385, 480) on screen. The third segment exists only because
    // the line is closed.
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
    // The first point keeps its value of (0, 0) but no longer follows the object, so it moves from
    // x = 305 to 225. With the loop off, two points give one segment.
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
    // The names are listed out of drawing order on purpose, and each label shows its canvas's name
    // so that texts() reveals the order.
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
    // Same page as "1" and "2", but "3" lies between them in drawing order. It must start a batch
    // of its own, because joining the first would draw it beneath "3".
    World("5", "Top", 0, l0);
    World("6", "Top", 1, l0);
    list.Build(engine);
    // Items added by hand go behind those that Build made and last only until the next Build.
    list.AddQuad({0, 0}, {10, 10}, {1, 1, 1, 1});
    list.AddLine({0, 0}, {10, 10}, 2, {1, 1, 1, 1});
    list.AddText("x", {0, 0}, {10, 10}, 10, TextAlign::Center, false, {1, 1, 1, 1});
    list.AddText("y", {0, 0}, {10, 10}, 10, TextAlign::Center, false, {1, 1, 1, 1});
    // Refers to the list's own batches, which the second Build below rewrites, so b is not to be
    // read after it.
    const auto& b = list.batches();
    // Two of a0, one a1, one a0, two of l0, the white quad, the line, and the two texts together:
    // seven runs.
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
    // Two pages of "common" and one of "Level_001". A page used again keeps its entry, and the
    // white quad adds none.
    EXPECT_EQ(list.textures().size(), 3u);

    // The page table is kept from frame to frame, so texture ids stay put.
    list.Build(engine);
    EXPECT_EQ(list.textures().size(), 3u);
    // Only the four batches of world sprites remain.
    EXPECT_EQ(list.batches().size(), 4u);
}

}  // namespace

namespace {

// Nine-slice pieces as the test writes them: x0 x1 y0 y1, then u0 u1 v0 v1.
struct Piece {
    float x0, x1, y0, y1, u0, u1, v0, v1;
};

void ExpectPieces(const std::vector<SlicePiece>& got, const std::vector<Piece>& want) {
    // Stops this helper before a shorter result is read past its end; the calling loop still goes
    // on to its next case.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        const SlicePiece& g = got[i];
        const Piece& w = want[i];
        EXPECT_FLOAT_EQ(g.lo.x, w.x0); EXPECT_FLOAT_EQ(g.hi.x, w.x1);
        EXPECT_FLOAT_EQ(g.lo.y, w.y0); EXPECT_FLOAT_EQ(g.hi.y, w.y1);
        EXPECT_FLOAT_EQ(g.u0, w.u0); EXPECT_FLOAT_EQ(g.u1, w.u1);
        EXPECT_FLOAT_EQ(g.v0, w.v0); EXPECT_FLOAT_EQ(g.v1, w.v1);
    }
}

}  // namespace

TEST(NineSlice, CornersKeepTheirSizeEdgesAndMiddleStretch) {
    // A picture at u 0..1, v 0..1 with a border of 0.25 of it, drawn with a 10-pixel border.
    struct Case {
        const char* name;
        Vec2 lo, hi;
        std::vector<Piece> want;  // the middle, then from the bottom left on
    } cases[] = {
        {"stretched",
         {0, 0},
         {100, 40},
         {{10, 90, 10, 30, .25f, .75f, .25f, .75f},
          {90, 100, 10, 30, .75f, 1, .25f, .75f},
          {0, 10, 30, 40, 0, .25f, .75f, 1},
          {10, 90, 30, 40, .25f, .75f, .75f, 1},
          {90, 100, 30, 40, .75f, 1, .75f, 1},
          {0, 10, 0, 10, 0, .25f, 0, .25f},
          {10, 90, 0, 10, .25f, .75f, 0, .25f},
          {90, 100, 0, 10, .75f, 1, 0, .25f},
          {0, 10, 10, 30, 0, .25f, .25f, .75f}}},
        // Exactly two borders high: no middle row, the corners meet.
        {"exact borders",
         {-50, 5},
         {50, 25},
         {{-50, -40, 15, 25, 0, .25f, .75f, 1},
          {-40, 40, 15, 25, .25f, .75f, .75f, 1},
          {40, 50, 15, 25, .75f, 1, .75f, 1},
          {-50, -40, 5, 15, 0, .25f, 0, .25f},
          {-40, 40, 5, 15, .25f, .75f, 0, .25f},
          {40, 50, 5, 15, .75f, 1, 0, .25f}}},
        // Smaller than two borders across: each side's corner takes half, squeezed, no middle column.
        {"smaller than the borders",
         {0, 0},
         {8, 30},
         {{4, 8, 10, 20, .75f, 1, .25f, .75f},
          {0, 4, 20, 30, 0, .25f, .75f, 1},
          {4, 8, 20, 30, .75f, 1, .75f, 1},
          {0, 4, 0, 10, 0, .25f, 0, .25f},
          {4, 8, 0, 10, .75f, 1, 0, .25f},
          {0, 4, 10, 20, 0, .25f, .25f, .75f}}},
        {"nothing to draw", {3, 3}, {3, 50}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three columns by three rows is the most there can be; the count returned says how many
        // were filled, and only those are compared.
        SlicePiece out[9];
        int n = NineSlice(c.lo, c.hi, 10, {.25f, .25f}, 0, 0, 1, 1, out);
        ExpectPieces(std::vector<SlicePiece>(out, out + n), c.want);
    }
}

TEST(NineSlice, ABorderThatDoesNotFitTheSpriteIsNamed) {
    Sprite s;
    s.name = "panel";
    s.size = {4, 2};  // 512 x 256 source pixels
    struct Case {
        float border;
        bool fits;
    } cases[] = {{77, true}, {128, true}, {128.5f, false}, {300, false}, {-1, false}};
    // The limit is half the shorter side, 256 / 2 = 128, and a border of exactly that still fits.
    // A negative one never does. An empty string means that the border fits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.border);
        std::string why = SliceBorderError(s, c.border);
        EXPECT_EQ(why.empty(), c.fits) << why;
        if (!c.fits) {
            EXPECT_NE(why.find("panel"), std::string::npos) << why;
        }
    }
}

TEST_F(DrawListTest, ANineSlicedImageDrawsNinePiecesInPixelsAndABadBorderDrawsItWholeWithAnError) {
    const Sprite* sprite = MakeSprite("panel", "ui", 0);  // 128 x 128 source pixels, uv 0.1..0.3 x 0.2..0.4
    Object* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    struct Case {
        const char* name;
        float border;
        size_t items;
        // The sprite allows up to 128 / 2 = 64, so 65 is just too wide: it is reported, and the
        // picture is drawn as one piece, as with no border at all.
        bool error;
    } cases[] = {{"sliced", 32, 9, false}, {"whole", 0, 1, false}, {"too wide", 65, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so an error from one is not found in the next.
        LogCapture log;
        Object* o = engine.CreateObject(c.name, &canvas->transform);
        o->AddComponent<UiRect>()->size = {400, 300};
        auto* img = o->AddComponent<UiImage>();
        img->sprite = sprite;
        img->border = c.border;
        // Called once sprite and border are set. The log is read straight afterwards, so the
        // complaint has to come by now and not from Build.
        img->Awake();
        EXPECT_EQ(log.Contains("does not fit sprite \"panel\""), c.error);
        engine.ui().Layout();
        list.Build(engine);
        ASSERT_EQ(list.items().size(), c.items);
        if (c.items == 9) {
            // The middle: 32 source pixels in at UI scale 0.625 is 20 screen pixels, and a quarter of the uv.
            const DrawItem& m = list.items()[0];
            // 400 x 0.625 = 250 less a 20-pixel border on both sides leaves 210. In u the border
            // is a quarter of 0.2, so the middle runs from 0.1 + 0.05 to 0.3 - 0.05.
            EXPECT_FLOAT_EQ(m.corners[2].x - m.corners[0].x, 400 * 0.625f - 40);
            EXPECT_FLOAT_EQ(m.corners[2].y - m.corners[0].y, 300 * 0.625f - 40);
            EXPECT_FLOAT_EQ(m.u0, 0.15f); EXPECT_FLOAT_EQ(m.u1, 0.25f);
            EXPECT_FLOAT_EQ(m.v0, 0.25f); EXPECT_FLOAT_EQ(m.v1, 0.35f);
        }
        // The canvas is shared by all cases; an image left showing would add its items to the next
        // case's count.
        o->SetActive(false);
    }
}
