// Noughts and crosses: the player's tap, the opponent's first free cell, the two-finger pairs, the lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/render/LineRenderer.h"
#include "minigames/Tictactoe.h"

using namespace st;
using testing_support::PlayScene;
using testing_support::WorldFinger;

namespace {

struct TictactoeTest : ::testing::Test {
    PlayScene play;
    Tictactoe* game = nullptr;
    Object* board = nullptr;
    LineRenderer* line = nullptr;

    void Load(const std::vector<std::string>& levels, int levelPlay = 0) {
        play.Reset();
        play.Load(levels, levelPlay);
        play.Frames(2);
        game = play.engine->FindObjectOfType<Tictactoe>();
        ASSERT_NE(game, nullptr);
        board = &game->gameObject();
        line = board->GetComponent<LineRenderer>();
        ASSERT_NE(line, nullptr);
    }
    void SetUp() override { Load({"levels/Ttt.json"}); }
    Vec2 Cell(int i) const { return board->transform.GetChild(i)->position().xy(); }
    // The board as nine characters, '.' for an empty cell.
    std::string Board() const {
        std::string s;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) s += game->mark(r, c) ? (*game->mark(r, c))[0] : '.';
        return s;
    }
    bool Shows(int i) const {
        return board->transform.GetChild(i)->gameObject().GetComponent<SpriteRenderer>()->enabled;
    }
    void Tap(Vec2 w) { WorldFinger{play, 0}.Tap(w); }
    void TapCells(std::initializer_list<int> cells) {
        for (int i : cells) Tap(Cell(i));
    }
};

TEST_F(TictactoeTest, TheStartingBoardIsReadFromTheCellsAndTheLegendSitsBesideTheLabels) {
    EXPECT_EQ(Board(), "..O......");
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Shows(i), i == 2) << i;
    EXPECT_FALSE(line->enabled);
    for (auto [marker, label] : {std::pair{"LegendO", "You"}, std::pair{"LegendX", "Zoe"}}) {
        Vec3 s = play.engine->Find(label)->transform.position();
        Vec3 w = play.engine->camera().ScreenToWorldPoint({s.x + 150, s.y, 10});
        Vec2 at = play.engine->Find(marker)->transform.position().xy();
        EXPECT_NEAR(at.x, w.x, 1e-4f) << marker;
        EXPECT_NEAR(at.y, w.y, 1e-4f) << marker;
    }
}

TEST_F(TictactoeTest, ATapNearAnEmptyCellPlacesAnOAndTheOpponentTakesTheFirstFreeCell) {
    struct Case {
        Vec2 offset;  // from cell 4
        const char* after;
    } cases[] = {
        {{0, 0}, "X.O.O...."},
        {{0.49f, 0}, "X.O.O...."},
        {{0, -0.5f}, "..O......"},  // no nearer than half a unit: nothing, and the opponent waits
        {{0.65f, 0}, "..O......"},  // between two cells
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.after);
        SetUp();
        Tap(Cell(4) + c.offset);
        EXPECT_EQ(Board(), c.after);
    }
    // An occupied cell changes nothing either.
    SetUp();
    Tap(Cell(2));
    EXPECT_EQ(Board(), "..O......");
    EXPECT_EQ(play.controller->wrongVerdicts, 0);
}

TEST_F(TictactoeTest, ThreeInARowOrColumnEndTheGame) {
    struct Case {
        std::vector<int> taps;
        const char* board;
        int wrong;
        bool won;
        Color colour;
        Vec2 ends;  // cell numbers of the line drawn
    } cases[] = {
        // Three X's down the first column: red, wrong.
        {{4, 1, 5}, "XOOXOOX..", 1, false, {1, 0, 0, 1}, {0, 6}},
        // Column 1 of X's and column 2 of O's in the same check: both reported, the O line drawn last.
        {{3, 5, 6, 8}, "XXOOXOOXO", 1, true, {54 / 255.f, 224 / 255.f, 1, 1}, {2, 8}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.board);
        SetUp();
        for (int t : c.taps) Tap(Cell(t));
        EXPECT_EQ(Board(), c.board);
        EXPECT_TRUE(game->lineShown());
        EXPECT_TRUE(line->enabled);
        EXPECT_EQ(line->color, c.colour);
        EXPECT_EQ(line->GetPosition(0).xy(), Cell(static_cast<int>(c.ends.x)));
        EXPECT_EQ(line->GetPosition(1).xy(), Cell(static_cast<int>(c.ends.y)));
        EXPECT_EQ(play.controller->wrongVerdicts, c.wrong);
        EXPECT_EQ(play.controller->_checkComplete, c.won);
        // While a line shows, taps do nothing.
        std::string shown = Board();
        Tap(Cell(8));
        EXPECT_EQ(Board(), shown);
        // A red line brings the starting board back half a second after it appeared, even after a win.
        play.Frames(20);
        EXPECT_EQ(Board(), shown);
        play.Frames(10);
        EXPECT_EQ(Board(), "..O......");
        EXPECT_FALSE(line->enabled);
        EXPECT_FALSE(game->lineShown());
        for (int i = 0; i < 9; ++i) EXPECT_EQ(Shows(i), i == 2) << i;
    }
}

TEST_F(TictactoeTest, TwoFingersOnAPairPutDownBothOsBeforeTheOpponentMoves) {
    struct Case {
        int first, second;  // cells the two fingers rest on, in the order they come down
        bool together;      // in one frame, or the first resting a while (a pinned finger on the desktop)
        const char* board;
        bool won;
    } cases[] = {
        {0, 1, true, "OOO......", true},   // pair A finishes the top row
        {1, 0, true, "OOO......", true},   // in either order
        {1, 0, false, "OOO......", true},
        {3, 6, true, "..OO..O..", false},  // pair B: no line, so the opponent answers at the release
        {0, 4, true, "..O......", false},  // not a pair: the release is a tap of the first finger
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.board << (c.together ? " together" : " one after the other"));
        SetUp();
        WorldFinger a{play, 1}, b{play, 2};
        a.Down(Cell(c.first) + Vec2{0.2f, 0.2f}, !c.together);
        if (!c.together) {
            play.Frames(20);
            EXPECT_EQ(Board(), "..O......") << "one finger resting places nothing";
        }
        b.Down(Cell(c.second) - Vec2{0.3f, 0.1f});
        EXPECT_EQ(Board(), c.board);
        EXPECT_EQ(play.controller->_checkComplete, c.won);
        play.Frames(5);  // still resting: nothing more
        EXPECT_EQ(Board(), c.board);
        b.Up(false);
        a.Up();
        std::string after = c.board;
        if (!c.won) after = std::count(after.begin(), after.end(), 'O') == 3 ? "X.OO..O.." : "OXO......";
        EXPECT_EQ(Board(), after) << "the opponent answers the pair at the release";
    }
}

// A full board with no line is no dead end: it is wrong at once and starts over like a lost game.
TEST_F(TictactoeTest, AFullBoardWithoutALineIsWrongAndStartsOver) {
    TapCells({0, 3, 5, 7});
    EXPECT_EQ(Board(), "OXOOXOXOX");
    EXPECT_FALSE(game->lineShown());
    EXPECT_EQ(play.controller->wrongVerdicts, 1);
    Tap(Cell(0));  // during the half second before the reset: nothing
    EXPECT_EQ(play.controller->wrongVerdicts, 1);
    play.Frames(30);
    EXPECT_EQ(Board(), "..O......");
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Shows(i), i == 2) << i;
    TapCells({0});
    EXPECT_EQ(Board(), "OXO......") << "playable again";
    EXPECT_EQ(play.controller->wrongVerdicts, 1);
    EXPECT_FALSE(play.controller->_checkComplete);
}

// The level itself: no order of single taps wins, each ends in a red line or a full board, and each of
// its two pairs touched at once wins.
TEST(Level20Test, OnlyTwoFingersAtOnceWin) {
    PlayScene play;
    play.LoadTemplates({"Level_020"});
    play.Frames(2);
    auto* game = play.engine->FindObjectOfType<Tictactoe>();
    ASSERT_NE(game, nullptr);
    Transform& board = game->transform();
    auto tap = [&](int cell) { WorldFinger{play, 0}.Tap(board.GetChild(cell)->position().xy()); };
    int red = 0, full = 0;
    std::vector<std::vector<int>> todo{{}};
    while (!todo.empty()) {
        std::vector<int> taps = todo.back();
        todo.pop_back();
        play.Frames(31);  // a red line's reset is done
        game->ResetTicTacToe();
        for (int t : taps) tap(t);
        ASSERT_FALSE(play.controller->_checkComplete) << "won by single taps";
        if (game->lineShown()) {
            ++red;
            continue;
        }
        bool any = false;
        for (int i = 0; i < 9; ++i)
            if (!game->mark(i / 3, i % 3)) {
                any = true;
                auto next = taps;
                next.push_back(i);
                todo.push_back(next);
            }
        full += !any;
    }
    EXPECT_GT(red, 0);
    EXPECT_EQ(full, 0) << "every way of tapping ends in the opponent's line, a visible reset";
    ASSERT_GE(game->GroupSameTimeClick.size(), 4u);
    for (int first : {0, 2}) {
        SCOPED_TRACE(first);
        play.Reset();
        play.LoadTemplates({"Level_020"});
        play.Frames(2);
        auto* g = play.engine->FindObjectOfType<Tictactoe>();
        ASSERT_NE(g, nullptr);
        WorldFinger a{play, 1}, b{play, 2};
        a.Down(g->GroupSameTimeClick[first]->transform.position().xy(), false);
        b.Down(g->GroupSameTimeClick[first + 1]->transform.position().xy());
        EXPECT_TRUE(play.controller->_checkComplete);
        EXPECT_EQ(play.controller->wrongVerdicts, 0);
    }
}

}  // namespace
