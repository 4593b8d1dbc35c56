// The grid layout, the scroll view and scroll bar, drags that start on buttons inside a view, and work
// posted to the main thread from another thread.
#include <gtest/gtest.h>

#include <thread>

#include "engine/ads/OverlayUi.h"
#include "engine/core/Engine.h"
#include "engine/draw/DrawList.h"
#include "engine/ui/Grid.h"
#include "engine/ui/ScrollView.h"

using namespace st;

namespace {

// A 400 x 400 view at the screen's centre holding a 2-column grid of 100 x 100 buttons (5 rows: 500 high,
// so it scrolls 100 reference pixels). The screen is the reference size: one pixel per reference pixel.
struct ScrollFixture : ::testing::Test {
    Engine engine;
    UiScrollView* view = nullptr;
    UiScrollbar* bar = nullptr;
    UiGrid* grid = nullptr;
    UiRect* content = nullptr;
    std::vector<UiButton*> buttons;
    std::vector<int> clicks;

    void SetUp() override {
        using namespace overlay;
        Object* canvas = MakeCanvas(engine, "Canvas", 0);
        Object* v = MakeElement(engine, *canvas, "View", Anchor::Center, {0, 0}, {400, 400});
        AddImage(engine, *v, "", {1, 1, 1, 1}, true);
        view = v->AddComponent<UiScrollView>();
        Object* c = MakeElement(engine, *v, "Content", Anchor::Top, {0, 0}, {200, 100});
        grid = c->AddComponent<UiGrid>();
        grid->cellSize = {100, 100};
        grid->columns = 2;
        content = c->GetComponent<UiRect>();
        view->content = content;
        Object* b = MakeElement(engine, *canvas, "Bar", Anchor::Right, {-10, 0}, {20, 400});
        AddImage(engine, *b, "", {1, 1, 1, 1}, true);
        bar = b->AddComponent<UiScrollbar>();
        Object* h = MakeElement(engine, *b, "Handle", Anchor::Top, {0, 0}, {20, 100});
        bar->handle = h->GetComponent<UiRect>();
        view->scrollbar = bar;
        for (int i = 0; i < 10; ++i)
            buttons.push_back(AddButton(engine, *c, "B" + std::to_string(i), Anchor::Center, {0, 0}, {10, 10},
                                        "", "", [this, i] { clicks.push_back(i); }));
        engine.ui().LayoutTree(*canvas);
        engine.Frame(1.f / 60.f);
    }
    Vec2 Centre(const UiButton* b) const {
        Vec2 lo, hi;
        b->gameObject().GetComponent<UiRect>()->ScreenRect(lo, hi);
        return (lo + hi) * 0.5f;
    }
    float ContentTop() const {
        Vec2 lo, hi;
        content->ScreenRect(lo, hi);
        return hi.y;
    }
    void Drag(Vec2 from, Vec2 by, int steps = 4) {
        Input& in = engine.input();
        in.FingerDown(0, from);
        engine.Frame(1.f / 60.f);
        for (int i = 1; i <= steps; ++i) {
            in.FingerMove(0, from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            engine.Frame(1.f / 60.f);
        }
        in.FingerUp(0);
        engine.Frame(1.f / 60.f);
    }
};

constexpr float kViewTop = 640 + 200;  // the view's top edge in screen pixels

TEST_F(ScrollFixture, TheGridFillsRowsLeftToRightAndGrowsToHoldThem) {
    EXPECT_FLOAT_EQ(content->size.y, 500);
    struct Case {
        int index;
        Vec2 centre;
    } cases[] = {{0, {310, kViewTop - 50}},
                 {1, {410, kViewTop - 50}},
                 {2, {310, kViewTop - 150}},
                 {9, {410, kViewTop - 450}}};
    for (auto& c : cases) {
        Vec2 at = Centre(buttons[static_cast<size_t>(c.index)]);
        EXPECT_NEAR(at.x, c.centre.x, 0.01f) << c.index;
        EXPECT_NEAR(at.y, c.centre.y, 0.01f) << c.index;
    }
    // A child added later is placed on the next frame.
    overlay::AddButton(engine, content->gameObject(), "B10", Anchor::Center, {0, 0}, {10, 10}, "", "", [] {});
    engine.Frame(1.f / 60.f);
    EXPECT_FLOAT_EQ(content->size.y, 600);
}

TEST_F(ScrollFixture, TheValueShowsTheStartAtZeroAndTheEndAtOneOrTheOtherWayOnAReversedBar) {
    EXPECT_FLOAT_EQ(view->ScrollRange(), 100);
    struct Case {
        bool reversed;
        float value, top, handleTop;
    } cases[] = {{false, 0, kViewTop, kViewTop},
                 {false, 0.5f, kViewTop + 50, kViewTop - 150},
                 {false, 1, kViewTop + 100, kViewTop - 300},
                 {false, 7, kViewTop + 100, kViewTop - 300},
                 {false, -1, kViewTop, kViewTop},
                 {true, 1, kViewTop, kViewTop},
                 {true, 0.25f, kViewTop + 75, kViewTop - 225},
                 {true, 0, kViewTop + 100, kViewTop - 300}};
    for (auto& c : cases) {
        bar->reversed = c.reversed;
        bar->SetValue(c.value);
        engine.Frame(1.f / 60.f);
        EXPECT_NEAR(ContentTop(), c.top, 0.01f) << c.value << (c.reversed ? " reversed" : "");
        Vec2 lo, hi;
        bar->handle->ScreenRect(lo, hi);
        EXPECT_NEAR(hi.y, c.handleTop, 0.01f) << c.value << (c.reversed ? " reversed" : "");
    }
    // The view's position still counts from the start.
    view->SetNormalizedPosition(0.2f);
    EXPECT_FLOAT_EQ(bar->value, 0.8f);
    EXPECT_FLOAT_EQ(view->normalizedPosition(), 0.2f);
}

TEST_F(ScrollFixture, DraggingTheHandleDownScrollsTowardsTheEndEitherWay) {
    for (bool reversed : {false, true}) {
        bar->reversed = reversed;
        view->SetNormalizedPosition(0);
        engine.Frame(1.f / 60.f);
        Vec2 lo, hi;
        bar->handle->ScreenRect(lo, hi);
        Drag((lo + hi) * 0.5f, {0, -150});  // half of the handle's 300 pixels of travel
        EXPECT_NEAR(view->normalizedPosition(), 0.5f, 1e-4f) << reversed;
        EXPECT_NEAR(ContentTop(), kViewTop + 50, 0.01f) << reversed;
    }
}

TEST_F(ScrollFixture, ShowingASpanScrollsTheLeastThatShowsItWhole) {
    struct Case {
        float start, from, to, after;  // positions 0..1 of the 100 pixels the content scrolls
    } cases[] = {
        {0, 150, 250, 0},    // already in view
        {0, 450, 500, 1},    // the last row: its bottom to the view's bottom
        {0, 420, 460, 0.6f},
        {1, 0, 100, 0},      // the first row: its top to the view's top
        {1, 50, 150, 0.5f},
        {0.5f, 0, 450, 0},   // longer than the view: its start
    };
    for (const Case& c : cases) {
        view->SetNormalizedPosition(c.start);
        view->ShowSpan(c.from, c.to);
        EXPECT_NEAR(view->normalizedPosition(), c.after, 1e-5f) << c.from << ".." << c.to;
        EXPECT_NEAR(ContentTop(), kViewTop + c.after * 100, 0.01f) << c.from << ".." << c.to;
    }
}

TEST_F(ScrollFixture, ADragThatStartsOnAButtonScrollsTheViewAndDoesNotClick) {
    Vec2 on = Centre(buttons[2]);
    Drag(on, {0, 60});
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(bar->value, 0.6f, 1e-4f);
    EXPECT_NEAR(ContentTop(), kViewTop + 60, 0.01f);
    // Dragging further than the content reaches stops at the end.
    Drag(Centre(buttons[2]), {0, 300});
    EXPECT_FLOAT_EQ(bar->value, 1);
    // A small wobble under the threshold is still a tap.
    Vec2 at = Centre(buttons[3]);
    engine.input().FingerDown(0, at);
    engine.Frame(1.f / 60.f);
    engine.input().FingerMove(0, at + Vec2{0, 8});
    engine.Frame(1.f / 60.f);
    engine.input().FingerUp(0);
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(clicks, std::vector<int>{3});
    EXPECT_FLOAT_EQ(bar->value, 1);
}

TEST_F(ScrollFixture, TheWheelScrollsOnlyOverTheView) {
    bar->SetValue(1);
    engine.Frame(1.f / 60.f);
    Input& in = engine.input();
    in.FingerDown(0, {360, 640});  // the mouse over the view
    engine.Frame(1.f / 60.f);
    in.AddScroll(1);  // wheel up: back towards the start, 60 of the 100 pixels
    engine.Frame(1.f / 60.f);
    EXPECT_NEAR(bar->value, 0.4f, 1e-4f);
    in.FingerUp(0);
    engine.Frame(1.f / 60.f);
    in.FingerDown(0, {50, 50});  // away from the view
    engine.Frame(1.f / 60.f);
    in.AddScroll(1);
    engine.Frame(1.f / 60.f);
    EXPECT_NEAR(bar->value, 0.4f, 1e-4f);
}

TEST_F(ScrollFixture, ContentThatFitsDoesNotScroll) {
    for (size_t i = 2; i < buttons.size(); ++i) engine.Destroy(&buttons[i]->gameObject());
    engine.Frame(1.f / 60.f);  // they leave at the end of this frame; the grid sees it in the next
    engine.Frame(1.f / 60.f);
    EXPECT_FLOAT_EQ(view->ScrollRange(), 0);
    Drag({360, 500}, {0, 100});
    EXPECT_FLOAT_EQ(bar->value, 0);
    EXPECT_NEAR(ContentTop(), kViewTop, 0.01f);
}

TEST_F(ScrollFixture, WhatLiesInsideTheViewIsCutToItsRectangle) {
    bar->SetValue(0.5f);
    engine.Frame(1.f / 60.f);
    DrawList list;
    list.Build(engine);
    int cut = 0, whole = 0;
    for (auto& d : list.items()) {
        if (d.clip.on) {
            ++cut;
            EXPECT_EQ(d.clip.min, (Vec2{160, 440}));
            EXPECT_EQ(d.clip.max, (Vec2{560, 840}));
        } else {
            ++whole;
        }
    }
    EXPECT_EQ(cut, 10);   // the buttons
    EXPECT_EQ(whole, 2);  // the view itself and the bar
    // The cut starts and ends a batch of its own, even with the same texture.
    const auto& batches = list.batches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_FALSE(batches[0].clip.on);
    EXPECT_TRUE(batches[1].clip.on);
    EXPECT_EQ(batches[1].count, 10);
    EXPECT_FALSE(batches[2].clip.on);
}

TEST(MainThreadQueueTest, WorkPostedFromAnotherThreadRunsInTheNextFrameOnTheMainThread) {
    Engine engine;
    std::thread::id ranOn;
    int runs = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            engine.PostToMainThread([&] {
                ranOn = std::this_thread::get_id();
                ++runs;
            });
    });
    worker.join();
    EXPECT_EQ(runs, 0);  // nothing runs outside a frame
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(runs, 100);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    // Work posted by posted work waits for the frame after.
    engine.PostToMainThread([&] { engine.PostToMainThread([&] { ++runs; }); });
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(runs, 100);
    engine.Frame(1.f / 60.f);
    EXPECT_EQ(runs, 101);
}

TEST(PlatformHooksTest, UrlsAndQuitGoToThePlatformOrTheLog) {
    Engine engine;
    EXPECT_FALSE(engine.quitRequested());
    std::string opened;
    engine.openUrl = [&](const std::string& u) { opened = u; };
    engine.OpenUrl("https://example.org/a");
    EXPECT_EQ(opened, "https://example.org/a");
    bool quit = false;
    engine.onQuit = [&] { quit = true; };
    engine.Quit();
    EXPECT_TRUE(quit);
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
