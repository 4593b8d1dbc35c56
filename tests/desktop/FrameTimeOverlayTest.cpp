// The frame-time readout: smoothing, the text and where the label goes.
#include <gtest/gtest.h>

#include "engine/platform/gles2/FrameTimeOverlay.h"
#include "engine/draw/DrawList.h"

using namespace st;

namespace {

TEST(FrameTimeOverlayTest, SmoothsTenPercentPerTickAndFormatsMillisecondsAndFps) {
    FrameTimeOverlay o;
    o.Tick(0.1f);
    EXPECT_FLOAT_EQ(o.smoothed(), 0.01f);
    EXPECT_EQ(o.text(), "10.0 ms (100 fps)");
    o.Tick(0.1f);
    EXPECT_FLOAT_EQ(o.smoothed(), 0.019f);
    EXPECT_EQ(o.text(), "19.0 ms (53 fps)");
    for (int i = 0; i < 400; ++i) o.Tick(1.f / 60.f);
    EXPECT_EQ(o.text(), "16.7 ms (60 fps)");

    FrameTimeOverlay idle;
    idle.Tick(0);  // no time yet: no division by zero
    EXPECT_EQ(idle.text(), "0.0 ms (0 fps)");
}

TEST(FrameTimeOverlayTest, LabelSpansTheScreenAtHeightMinus200InRed) {
    struct Case {
        Vec2 screen;
        Vec2 min, size;
    } cases[] = {{{450, 800}, {0, 600}, {450, 16}}, {{1080, 1920}, {0, 1720}, {1080, 38.4f}}};
    for (auto& c : cases) {
        Vec2 min, size;
        float font;
        FrameTimeOverlay::Rect(c.screen, min, size, font);
        EXPECT_FLOAT_EQ(min.x, c.min.x);
        EXPECT_FLOAT_EQ(min.y, c.min.y);
        EXPECT_FLOAT_EQ(size.x, c.size.x);
        EXPECT_FLOAT_EQ(size.y, c.size.y);
        EXPECT_FLOAT_EQ(font, c.size.y);  // 2 % of the screen height as well
    }
    FrameTimeOverlay o;
    DrawList list;
    o.Tick(0.02f);
    o.AddTo(list);
    EXPECT_TRUE(list.items().empty());  // hidden until F3 or --fps
    o.shown = true;
    o.AddTo(list);
    ASSERT_EQ(list.texts().size(), 1u);
    EXPECT_EQ(list.texts()[0].text, o.text());
    EXPECT_EQ(list.texts()[0].color, (Color{1, 0, 0, 1}));
    // On a band of the phone frame that fills the label's rectangle, under the text.
    ASSERT_FALSE(list.items().empty());
    const DrawItem& band = list.items()[0];
    EXPECT_EQ(band.kind, DrawKind::Quad);
    Vec2 min, size;
    float font;
    FrameTimeOverlay::Rect(list.screenSize(), min, size, font);
    EXPECT_EQ(band.corners[0], min);
    EXPECT_EQ(band.corners[2], min + size);
    EXPECT_GT(band.color.a, 0.5f);
    EXPECT_EQ(list.items().back().kind, DrawKind::Text);
}

}  // namespace
