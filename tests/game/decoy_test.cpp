// A touchable thing that is not the answer answers a tap: it rocks and clicks, with no wrong verdict and
// no key spent, and comes to rest where it stood.
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelSupport.h"
#include "core/KeySave.h"
#include "mechanics/TapWobble.h"

using namespace st;

namespace {

struct DecoyTest : level_support::LevelFixture {};

TEST_F(DecoyTest, ATappedDecoyRocksAndClicksWithNoVerdictAndNothingSpent) {
    struct Case {
        const char* level;
        const char* decoy;
    } cases[] = {{"Level_041", "Tree"}, {"Level_052", "Kennel"}, {"Level_044", "Teddy"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        Open(c.level);
        play.Frames(40);  // past the screen's entrance
        Object* decoy = Named(c.decoy);
        ASSERT_NE(decoy, nullptr);
        auto* wobble = decoy->GetComponent<TapWobble>();
        ASSERT_NE(wobble, nullptr);
        int keys = play.engine->settings().GetInt(KeySave::KeyHelp, 3);
        Vec3 rest = decoy->transform.position();
        float restAngle = decoy->transform.localEulerAngles().z;
        play.engine->audio().ClearPlayed();
        testing_support::WorldFinger{play}.On(c.decoy);
        EXPECT_TRUE(wobble->wobbling());
        const auto& played = play.engine->audio().played();
        EXPECT_TRUE(std::find(played.begin(), played.end(), "click") != played.end());
        float swing = 0;
        for (int i = 0; i < 12; ++i) {
            play.Frames(1);
            float z = decoy->transform.localEulerAngles().z - restAngle;
            if (z > 180) z -= 360;
            swing = std::max(swing, std::abs(z));
        }
        EXPECT_GT(swing, 1.0f);  // it rocks, to be seen
        play.Frames(30);
        EXPECT_FALSE(wobble->wobbling());
        EXPECT_NEAR(decoy->transform.localEulerAngles().z, restAngle, 1e-3f);
        EXPECT_EQ(decoy->transform.position(), rest);
        EXPECT_EQ(wrong(), 0);
        EXPECT_FALSE(won());
        EXPECT_EQ(play.engine->settings().GetInt(KeySave::KeyHelp, 3), keys);
    }
}

}  // namespace
