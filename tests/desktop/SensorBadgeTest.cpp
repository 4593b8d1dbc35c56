// The desktop's orientation badge: a small phone drawn the way it is held, with the orientation's name.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/platform/SensorKeys.h"
#include "engine/draw/DrawList.h"

using namespace st;

namespace {

// The phone's body: the one quad of its light lilac.
const DrawItem* Body(const DrawList& list) {
    for (auto& d : list.items())
        if (d.kind == DrawKind::Quad && d.color.r > 0.8f && d.color.g > 0.8f && d.color.b > 0.9f && d.color.a == 1)
            return &d;
    return nullptr;
}
// The speaker: the small ink quad inside the body.
const DrawItem* Speaker(const DrawList& list, const DrawItem& body) {
    for (auto& d : list.items()) {
        if (d.kind != DrawKind::Quad || d.color.r > 0.3f || &d == &body) continue;
        const float e = 0.5f;
        if (d.corners[0].x >= body.corners[0].x - e && d.corners[2].x <= body.corners[2].x + e &&
            d.corners[0].y >= body.corners[0].y - e && d.corners[2].y <= body.corners[2].y + e)
            return &d;
    }
    return nullptr;
}

TEST(SensorBadgeTest, ThePhoneIsDrawnTheWayItIsHeld) {
    struct Case {
        int key;  // 0-based, as the number keys 1 to 6
        bool across;
        Vec2 speakerSide;  // which edge of the body the speaker is on
        bool screenShown;
    } cases[] = {
        {0, false, {0, 1}, true},  {1, false, {0, -1}, true}, {2, true, {-1, 0}, true},
        {3, true, {1, 0}, true},   {4, false, {0, 1}, true},  {5, false, {0, 1}, false},
    };
    for (auto& c : cases) {
        SensorKeys keys;
        Input in;
        keys.Turn(in, c.key);
        DrawList list;
        keys.AddBadge(list, 1);
        const DrawItem* body = Body(list);
        ASSERT_NE(body, nullptr) << c.key;
        Vec2 lo = body->corners[0], hi = body->corners[2];
        EXPECT_EQ(hi.x - lo.x > hi.y - lo.y, c.across) << c.key;
        const DrawItem* spk = Speaker(list, *body);
        ASSERT_NE(spk, nullptr) << c.key;
        Vec2 mid = (spk->corners[0] + spk->corners[2]) * 0.5f, centre = (lo + hi) * 0.5f;
        Vec2 off = mid - centre;
        if (c.speakerSide.x != 0) {
            EXPECT_GT(off.x * c.speakerSide.x, (hi.x - lo.x) * 0.3f) << c.key;
        }
        if (c.speakerSide.y != 0) {
            EXPECT_GT(off.y * c.speakerSide.y, (hi.y - lo.y) * 0.3f) << c.key;
        }
        int screens = 0;
        for (auto& d : list.items()) screens += d.kind == DrawKind::Quad && d.color.b == 1 && d.color.r < 0.6f;
        EXPECT_EQ(screens, c.screenShown ? 1 : 0) << c.key;
        ASSERT_EQ(list.texts().size(), 1u);
        EXPECT_EQ(list.texts()[0].text, OrientationName(static_cast<DeviceOrientation>(c.key + 1)));
    }
}

TEST(SensorBadgeTest, NothingIsDrawnBeforeThePhoneIsTurned) {
    SensorKeys keys;
    DrawList list;
    keys.AddBadge(list, 1);
    EXPECT_TRUE(list.items().empty());
}

}  // namespace
