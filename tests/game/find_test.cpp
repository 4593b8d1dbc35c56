// Finding objects: marks, the top row's flashes, the last find and the names that stop a second find.
#include <gtest/gtest.h>

#include "LevelSupport.h"
#include "TestSupport.h"
#include "mechanics/FindObjects.h"

using namespace st;
using testing_support::PlayScene;
using testing_support::Tapper;

namespace {

// Each test calls Load first, as `find` stays null until then; the taps then go in through `tap`,
// and the results are read from `find`, the controller and the count of effect clones.
struct FindTest : ::testing::Test {
    PlayScene play;
    Tapper tap{play};
    FindObjects* find = nullptr;
    void Load() {
        play.Load({"levels/Find.json"});
        // The frames let the component set its count from the list before a test reads or changes
        // it.
        play.Frames(2);
        find = play.engine->FindObjectOfType<FindObjects>();
        ASSERT_NE(find, nullptr);
    }
    int Effects() const { return play.Count("EffectRight(Clone)"); }
};

TEST_F(FindTest, EachFindShowsItsMarkAndFlashesTheTopRowAndTheLastOneWins) {
    Load();
    EXPECT_EQ(find->_numObject, 3) << "the authored count is replaced by the list's length";
    // The pointer is taken before the tap because a find renames the object: looking up "X"
    // afterwards would no longer reach it.
    Object* x = play.engine->Find("X");
    Transform* mark = x->transform.GetChild(0);
    tap.On("X");
    EXPECT_EQ(x->name, "DoneOB");
    EXPECT_TRUE(mark->gameObject().activeSelf());
    EXPECT_EQ(find->_numObject, 2);
    EXPECT_EQ(Effects(), 1);
    EXPECT_FALSE(play.controller->_checkComplete);
    // Over the first top picture, on the play panel.
    Object* fx = nullptr;
    // The search keeps the last clone it meets, which is the right one only because exactly one
    // was counted just above.
    play.engine->ForEachObject([&](Object& o) { if (o.name == "EffectRight(Clone)") fx = &o; });
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(&fx->transform.parent()->gameObject(), play.ui->_panelGamePlay.get());
    // The top picture stands in the world and the effect on a UI panel, so the picture's place is
    // turned into screen coordinates before the two are compared.
    Vec2 top = tap.Screen(play.engine->Find("TX")->transform.position().xy());
    EXPECT_NEAR(fx->transform.position().x, top.x, 0.5f);
    EXPECT_NEAR(fx->transform.position().y, top.y, 0.5f);

    // Pressed by position, since its name is now "DoneOB". The count goes 3, 2 for X, stays 2 for
    // this press and for the decoy, then 1 for Y and 0 for Z, which wins.
    tap.At(x->transform.position().xy());  // found already: nothing
    EXPECT_EQ(find->_numObject, 2);
    tap.On("Decoy");
    EXPECT_EQ(find->_numObject, 2);
    tap.On("Y");
    EXPECT_FALSE(play.controller->_checkComplete);
    tap.On("Z");
    EXPECT_TRUE(play.controller->_checkComplete);
    EXPECT_EQ(play.controller->wrongVerdicts, 0);
    EXPECT_EQ(find->_numObject, 0);
}

TEST_F(FindTest, WithoutATopRowFindsStillCountButNothingFlashes) {
    Load();
    find->_arrObjectShowTop.clear();
    tap.On("X");
    tap.On("Y");
    EXPECT_EQ(Effects(), 0);
    EXPECT_EQ(find->_numObject, 1);
    // X and Y both carry this name by now; whichever the lookup returns must show its mark.
    EXPECT_TRUE(play.engine->Find("DoneOB")->transform.GetChild(0)->gameObject().activeSelf());
}

TEST_F(FindTest, AnEmptyListNeverWins) {
    Load();
    find->_arrObject.clear();
    // Run again by hand so that the count is taken from the emptied list. A count of 0 reached
    // this way must not pass for a win, whatever is pressed.
    find->Start();
    EXPECT_EQ(find->_numObject, 0);
    tap.On("X");
    tap.On("Decoy");
    EXPECT_FALSE(play.controller->_checkComplete);
}

TEST_F(FindTest, EntriesSharingANameAreCountedByAPressOnTheLaterOneOnly) {
    struct Case {
        bool pressLater;
        int counted, effects;
    } cases[] = {{true, 2, 2}, {false, 1, 1}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.pressLater);
        // Each case needs a fresh scene, since finds and the renaming below change the objects'
        // names.
        play.Reset();
        Load();
        Object* x = play.engine->Find("X");
        Object* y = play.engine->Find("Y");
        y->name.assign(1, 'X');  // the same name as X
        Object* pressed = c.pressLater ? y : x;
        Object* other = c.pressLater ? x : y;
        tap.At(pressed->transform.position().xy());
        // The list starts at three entries, so the difference is what one press counted: pressing
        // the later one leaves 1 (two counted, two flashes), pressing the earlier one leaves 2.
        EXPECT_EQ(3 - find->_numObject, c.counted);
        EXPECT_EQ(Effects(), c.effects);
        EXPECT_TRUE(pressed->transform.GetChild(0)->gameObject().activeSelf());
        EXPECT_FALSE(other->transform.GetChild(0)->gameObject().activeSelf()) << "only the pressed one's mark";
    }
}

TEST_F(FindTest, AReleaseAfterTheWinIsIgnored) {
    Load();
    tap.Word("XYZ");
    ASSERT_TRUE(play.controller->_checkComplete);
    // With the decoy in the list, a release that was still handled would rename it. Without this
    // line the name would stay the same even if releases after the win were handled.
    find->_arrObject.push_back(play.engine->Find("Decoy"));
    tap.On("Decoy");
    EXPECT_EQ(play.engine->Find("Decoy")->name, "Decoy");
}

}  // namespace

namespace {

// A found object fills its grey slot at the top with its own picture, fitted to the slot, and it stays
// filled, through later finds too; the slots not yet found stay grey. Level 13's birds, and level 30's
// apples once a shake has brought them down.
struct FindSlotsTest : level_support::LevelFixture {};

TEST_F(FindSlotsTest, AFoundObjectFillsItsSlotAndItStaysFilled) {
    struct Case {
        const char* level;
        const char* first;  // steps before the finding
    } cases[] = {{"Level_013", "[]"}, {"Level_030", R"([{"shake": true}, {"wait": 0.5}])"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        Open(c.level);
        play.Frames(40);
        ASSERT_TRUE(Run(c.first));
        auto* find = play.engine->FindObjectOfType<FindObjects>();
        ASSERT_NE(find, nullptr);
        // At least three entries, so that the two finds below cannot finish the level and `won()`
        // can be checked as false at the end.
        ASSERT_GE(find->_arrObject.size(), 3u);
        // Slots pair with objects by index: entry 0 fills slot 0, entry 1 fills slot 1.
        ASSERT_EQ(find->_arrObjectShowTop.size(), find->_arrObject.size());
        Object* found = find->_arrObject[0].get();
        auto* slotSprite = find->_arrObjectShowTop[0]->GetComponent<SpriteRenderer>();
        auto* nextSprite = find->_arrObjectShowTop[1]->GetComponent<SpriteRenderer>();
        // The grey picture and the slot's size are noted before the find, because the find
        // replaces the sprite and the size is what the new picture must fit.
        const Sprite* grey = slotSprite->sprite;
        Vec2 room = slotSprite->bounds().size();
        ASSERT_TRUE(found->activeInHierarchy());
        testing_support::WorldFinger{play}.On(found->name);
        ASSERT_EQ(found->name, FindObjects::kFound);
        play.Frames(120);  // long after the flash
        EXPECT_EQ(slotSprite->sprite, found->GetComponent<SpriteRenderer>()->sprite);
        Vec2 size = slotSprite->bounds().size();
        EXPECT_LE(size.x, room.x + 1e-3f);
        EXPECT_LE(size.y, room.y + 1e-3f);
        // Fitting keeps the picture's proportions, so one side may fall short: in a slot of 1 by
        // 1, a picture twice as wide as it is tall would come out 1 by 0.5.
        EXPECT_TRUE(std::abs(size.x - room.x) < 1e-3f || std::abs(size.y - room.y) < 1e-3f) << "fills one side";
        EXPECT_EQ(nextSprite->sprite, grey);
        // The next find fills its own slot and leaves the first one as it is.
        Object* second = find->_arrObject[1].get();
        testing_support::WorldFinger{play}.On(second->name);
        play.Frames(120);
        EXPECT_EQ(nextSprite->sprite, second->GetComponent<SpriteRenderer>()->sprite);
        EXPECT_EQ(slotSprite->sprite, found->GetComponent<SpriteRenderer>()->sprite);
        // A later find must not fit the first slot afresh, which could change its size even with
        // the sprite unchanged.
        EXPECT_EQ(slotSprite->bounds().size(), size);
        EXPECT_FALSE(won());
    }
}

}  // namespace
