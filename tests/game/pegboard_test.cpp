// The peg board: its layout, which releases jump, the one-peg goal with its restart when stuck, and a
// search that solves the level's board and plays the answer through the real component.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "LevelSupport.h"
#include "MiniGameSupport.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/PegBoardGoal.h"
#include "minigames/Test.h"

using namespace st;
using minigame_support::Fingers;
using minigame_support::PlayScene;
using minigame_support::Xy;

namespace {

// The board's class is called Test, which inside a gtest fixture names gtest's own.
using PegBoard = ::Test;

// Checks the peg board at two levels: single drags on a small scene, and whole games on the real
// level. StateOf packs the live board into a bit mask, and JumpsFrom and Apply work out the rules
// on such masks without touching the component. The long tests search the masks for a list of
// jumps, play each one as a finger drag, and compare the live board with the mask the rules
// predict. Cells are given as column, then row, and the packing has room for 64 of them.
struct Cell {
    int i, j;
};
struct Jump {
    Cell from, to;
};

// The board as a set of pegs, bit (i * rows + j) for column i, row j.
using Pegs = unsigned long long;

// With 5 rows, the peg at column 3, row 0 is bit 15 and the one at column 1, row 2 is bit 7. The
// row count is part of the numbering, so masks from boards with different heights cannot be
// compared.
Pegs StateOf(const PegBoard& board) {
    Pegs s = 0;
    for (int i = 0; i < board.columns(); ++i)
        for (int j = 0; j < board.rows(); ++j)
            if (board.Peg(i, j)) s |= 1ull << (i * board.rows() + j);
    return s;
}

struct PegsTest : ::testing::Test {
    PlayScene play;
    Fingers fingers{play};
    PegBoard* board = nullptr;

    // The board at `at`; at the origin its bottom row lies under the play screen's buttons, which take
    // the presses there.
    void Load(int n = 5, Vec2 at = {0.5f, 0.8f}) {
        // Size and position are set on the authored level before the first frames run. The live
        // board is looked up afterwards, so a pointer from an earlier Load must not be kept.
        play.Reset();
        play.Load({"minigames/Pegs.json"});
        Transform* t = play.controller->_ArrLevel[0]->transform.Find("Board");
        t->gameObject().GetComponent<PegBoard>()->_maxValue = n;
        t->SetLocalPosition({at.x, at.y, 0});
        play.Frames(2);
        board = play.engine->FindObjectOfType<PegBoard>();
        ASSERT_NE(board, nullptr);
    }
    Object* Peg(int i, int j) const { return board->_arrObject[i][j].get(); }
    // Reads the cell rather than the peg, because a peg follows the finger while its cell marks
    // the fixed place.
    Vec2 CellAt(int i, int j) const { return Xy(board->_arrBase[i][j].get()); }
    Pegs State() const { return StateOf(*board); }
    // A hole is a peg object that is hidden, not one that is removed, so a later jump can show it
    // again.
    void Set(int i, int j, bool peg) { SetShown(board->_arrObject[i][j], peg); }
    // Drags the peg of a cell to a world point and lets go there.
    void DragPeg(Cell from, Vec2 to) { fingers.Drag(CellAt(from.i, from.j), to); }
};

TEST_F(PegsTest, TheBoardIsLaidOutColumnByColumnWithTheHoleAtTheBottomOfTheLastColumn) {
    struct Case {
        // A value of n gives n - 1 columns of n rows: 5 makes 4 by 5. For 1 there are no columns
        // but still one row, and for 0 both counts are 0 rather than the columns going to -1.
        int n, columns, rows;
    } cases[] = {{5, 4, 5}, {4, 3, 4}, {2, 1, 2}, {1, 0, 1}, {0, 0, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.n);
        Load(c.n, {0, 0});
        ASSERT_EQ(static_cast<int>(board->_arrObject.size()), c.columns);
        int pegs = 0;
        for (int i = 0; i < c.columns; ++i)
            for (int j = 0; j < c.rows; ++j) {
                Object* peg = Peg(i, j);
                ASSERT_NE(peg, nullptr);
                // The name is the column digit followed by the row digit, so "10" is column 1, row
                // 0.
                EXPECT_EQ(peg->name, std::to_string(i) + std::to_string(j));
                // Cells are one unit apart, counted from (-2, -4). With the board at the origin,
                // the peg at column 3, row 0 sits at (1, -4).
                EXPECT_EQ(Xy(peg), (Vec2{-2.f + i, -4.f + j}));
                EXPECT_EQ(CellAt(i, j), Xy(peg));
                pegs += board->Peg(i, j);
            }
        // One cell starts empty, so 4 by 5 gives 19 pegs. A board without columns has no hole to
        // subtract and must give 0, not -1.
        EXPECT_EQ(pegs, c.columns ? c.columns * c.rows - 1 : 0);
        EXPECT_EQ(board->PegsLeft(), pegs);
        if (c.columns) {
            EXPECT_FALSE(board->Peg(c.columns - 1, 0)) << "the starting hole";
        }
    }
}

TEST_F(PegsTest, OnlyAReleaseOnAHoleTwoCellsAwayOverAPegJumps) {
    // The start: the hole at column 3, row 0.
    struct Case {
        const char* what;
        std::vector<Cell> holes;  // made holes before the drag, besides the starting one
        Cell from;
        Vec2 offset;  // from the centre of the target hole (3, 0)
        bool jumps;
        Cell jumped;
    } cases[] = {
        {"straight across a peg", {}, {1, 0}, {0, 0}, true, {2, 0}},
        {"straight down the column", {}, {3, 2}, {0, 0}, true, {3, 1}},
        {"diagonally over a diagonal neighbour", {}, {1, 2}, {0, 0}, true, {2, 1}},
        {"let go 0.45 off the centre", {}, {1, 0}, {0.45f, 0}, true, {2, 0}},
        {"across a hole", {{2, 0}}, {1, 0}, {0, 0}, false, {}},
        {"let go 0.6 off the centre", {}, {1, 0}, {0, 0.6f}, false, {}},
        {"onto a hole one cell away", {}, {2, 0}, {0, 0}, false, {}},
        {"a hole two cells away but off the lines", {}, {2, 2}, {0, 0}, false, {}},
        {"let go on a peg, not a hole", {}, {1, 2}, {0, 2}, false, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        // The extra holes are made before the state is recorded, so the comparison sees just the
        // effect of the drag.
        for (Cell h : c.holes) Set(h.i, h.j, false);
        Pegs before = State();
        Vec2 start = CellAt(c.from.i, c.from.j);
        // Each drag aims at the starting hole plus an offset. The offset (0, 2) ends on the peg at
        // column 3, row 2, which is two cells from its start but occupied.
        DragPeg(c.from, CellAt(3, 0) + c.offset);
        Pegs after = before;
        if (c.jumps) {
            const int r = board->rows();
            // For the straight case with 5 rows, the peg at (1, 0) clears bit 5, the jumped one at
            // (2, 0) clears bit 10, and the hole at (3, 0) sets bit 15.
            after &= ~(1ull << (c.from.i * r + c.from.j));
            after &= ~(1ull << (c.jumped.i * r + c.jumped.j));
            after |= 1ull << (3 * r + 0);
        }
        EXPECT_EQ(State(), after);
        // The dragged peg object always goes home; a jump shows as other pegs shown and hidden.
        EXPECT_EQ(Xy(Peg(c.from.i, c.from.j)), start);
        // A refused drag is not a mistake: the verdict count stays at 0 whether the peg jumps or
        // not.
        EXPECT_EQ(play.controller->wrongVerdicts, 0);
    }
}

TEST_F(PegsTest, SomethingElseLetGoOnAHoleDoesNotJumpThePegPressedBefore) {
    Load();
    Pegs before = State();
    // From here the peg at (1, 0) could legally jump over (2, 0) into the hole at (3, 0). Dropping
    // the sign on that hole would set this off if the board acted on the last pressed peg instead
    // of the object let go.
    fingers.Tap(CellAt(1, 0));  // the last peg pressed, not moved
    EXPECT_EQ(State(), before);
    Object* sign = play.engine->Find("Sign");
    ASSERT_NE(sign, nullptr);
    fingers.Drag(Xy(sign), CellAt(3, 0), 20);
    EXPECT_EQ(State(), before);
}

TEST_F(PegsTest, APegInTheFingerIsDrawnOverTheOneItJumpsUntilLetGo) {
    Load();
    auto order = [&](int i, int j) { return Peg(i, j)->GetComponent<SpriteRenderer>()->sortingOrder; };
    // The order of an untouched peg serves as the resting value for the others, so this relies on
    // the pegs sharing one order at rest.
    const int resting = order(2, 0);
    fingers.Down(0, CellAt(1, 0));
    fingers.Move(0, CellAt(2, 0));
    EXPECT_GT(order(1, 0), order(2, 0));
    fingers.Up(0);
    EXPECT_EQ(order(1, 0), resting);
    fingers.Tap(CellAt(0, 0));
    fingers.Tap(CellAt(0, 1));
    EXPECT_EQ(order(0, 0), resting) << "one lift at a time, each put back";
    EXPECT_EQ(order(0, 1), resting);
}

TEST_F(PegsTest, ATakenDownBoardTakesItsPegsAndCellsWithIt) {
    Load();
    ASSERT_NE(play.engine->Find("10"), nullptr);
    // Twenty is 4 columns of 5 rows. Both names are counted, so the test doesn't depend on which
    // one the cells carry.
    ASSERT_EQ(play.Count("Cell(Clone)") + play.Count("Cell"), 20);
    minigame_support::TakeTheLevelDown(play);
    EXPECT_EQ(play.engine->Find("10"), nullptr);
    EXPECT_EQ(play.Count("Cell(Clone)") + play.Count("Cell"), 0);
}

// The rules written out again, apart from the component: every jump allowed from `s`.
std::vector<Jump> JumpsFrom(Pegs s, int columns, int rows) {
    // The bounds are tested before the shift, so a place off the board reads as having no peg and
    // the shift count never goes negative.
    auto peg = [&](int i, int j) { return i >= 0 && i < columns && j >= 0 && j < rows && (s >> (i * rows + j) & 1); };
    std::vector<Jump> out;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj) {
                    int ti = i + 2 * di, tj = j + 2 * dj;
                    // The target needs its own bounds test: `peg` is false off the board too, so
                    // `!peg` alone would let pegs jump over the edge.
                    if ((di || dj) && peg(i, j) && peg(i + di, j + dj) && ti >= 0 && ti < columns && tj >= 0 &&
                        tj < rows && !peg(ti, tj))
                        out.push_back({{i, j}, {ti, tj}});
                }
    return out;
}

Pegs Apply(Pegs s, Jump m, int rows) {
    auto bit = [&](int i, int j) { return 1ull << (i * rows + j); };
    // A legal jump spans two cells along each axis it moves on, so the halves are exact: (1, 2) to
    // (3, 0) passes over (2, 1).
    int mi = (m.from.i + m.to.i) / 2, mj = (m.from.j + m.to.j) / 2;
    return (s & ~bit(m.from.i, m.from.j) & ~bit(mi, mj)) | bit(m.to.i, m.to.j);
}

// Depth first, remembering boards that lead nowhere.
bool Solve(Pegs s, int columns, int rows, std::unordered_set<Pegs>& dead, std::vector<Jump>& path) {
    // Each jump removes one peg, so the search can't run in circles and its depth stays below the
    // number of pegs at the start.
    if (__builtin_popcountll(s) == 1) return true;
    if (dead.count(s)) return false;
    for (Jump m : JumpsFrom(s, columns, rows)) {
        path.push_back(m);
        // On success `path` is left holding the whole solution in playing order. On failure the
        // pop restores it to what the caller passed in.
        if (Solve(Apply(s, m, rows), columns, rows, dead, path)) return true;
        path.pop_back();
    }
    // A board is marked dead only after each of its jumps has failed. The set holds for one board
    // size, since the masks depend on the row count.
    dead.insert(s);
    return false;
}

struct PegLevel : level_support::LevelFixture {
    PegBoard* board = nullptr;
    void OpenBoard() {
        Open("Level_032");
        board = play.engine->FindObjectOfType<PegBoard>();
        ASSERT_NE(board, nullptr);
    }
    Pegs State() const { return StateOf(*board); }
    void Play(Jump m) {
        // Aims at the fixed cells, so a jump lands in the right place whichever peg object is
        // shown there.
        Vec2 from = level_support::At(board->_arrBase[m.from.i][m.from.j].get());
        Vec2 to = level_support::At(board->_arrBase[m.to.i][m.to.j].get());
        Fingers{play}.Drag(from, to, 12);
    }
};

TEST_F(PegLevel, TheBoardAsBuiltIsSolvedByLegalJumpsDownToOnePeg) {
    OpenBoard();
    const int columns = board->columns(), rows = board->rows();
    // Must hold before the state is read: shifting a 64-bit value by 64 or more is undefined.
    ASSERT_LE(columns * rows, 64);
    Pegs s = State();
    std::unordered_set<Pegs> dead;
    std::vector<Jump> path;
    ASSERT_TRUE(Solve(s, columns, rows, dead, path)) << "no way down to one peg from the start as built";
    for (size_t k = 0; k < path.size(); ++k) {
        SCOPED_TRACE("jump " + std::to_string(k + 1));
        Play(path[k]);
        // The predicted mask advances beside the live board, so the first jump where the two
        // disagree stops the test under its own number.
        s = Apply(s, path[k], rows);
        ASSERT_EQ(State(), s);
        // The win must come with the last jump and not before, so this check skips the final one.
        if (k + 1 < path.size()) {
            ASSERT_FALSE(won());
        }
    }
    EXPECT_EQ(board->PegsLeft(), 1);
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 0);
}

TEST_F(PegLevel, AStuckBoardIsAWrongVerdictAndFillsAgainASecondLater) {
    OpenBoard();
    const Pegs start = State();
    const int columns = board->columns(), rows = board->rows();
    // The shortest way to a board with pegs left and no jump.
    std::vector<std::pair<Pegs, std::vector<Jump>>> level{{start, {}}};
    std::unordered_set<Pegs> seen{start};
    std::vector<Jump> stuck;
    // Works breadth first: `level` holds the boards reached after the same number of jumps, each
    // with its path, so the first stuck one found is among the nearest. An empty `stuck` means
    // none found yet, which relies on the start board having a jump.
    while (stuck.empty() && !level.empty()) {
        std::vector<std::pair<Pegs, std::vector<Jump>>> next;
        for (auto& [s, path] : level) {
            auto jumps = JumpsFrom(s, columns, rows);
            // A single peg has no jump either, but that is the goal, so only boards with more pegs
            // count as stuck.
            if (jumps.empty() && __builtin_popcountll(s) > 1) {
                stuck = path;
                break;
            }
            for (Jump m : jumps) {
                Pegs t = Apply(s, m, rows);
                // A board reached again by another order of jumps is dropped, since its first path
                // was no longer. Without this the lists would fill with repeats.
                if (!seen.insert(t).second) continue;
                auto p = path;
                p.push_back(m);
                next.push_back({t, p});
            }
        }
        level = std::move(next);
    }
    ASSERT_FALSE(stuck.empty());
    // The last jump is held back to show that the verdict comes with that jump and not earlier.
    for (size_t k = 0; k + 1 < stuck.size(); ++k) Play(stuck[k]);
    EXPECT_EQ(wrong(), 0) << "jumps are still left";
    Play(stuck.back());
    EXPECT_EQ(wrong(), 1);
    Pegs stuckBoard = State();
    play.Frames(50);
    EXPECT_EQ(State(), stuckBoard) << "the stuck board stays a moment to be seen";
    EXPECT_EQ(wrong(), 1) << "one wrong verdict for one stuck board";
    // With the 50 before, this makes 65 frames, just past one second at 60 frames a second, so the
    // refill must fall between the two checks.
    play.Frames(15);
    EXPECT_EQ(State(), start);
    EXPECT_FALSE(won());
    // And it plays again from the start.
    Play(stuck.front());
    EXPECT_EQ(State(), Apply(start, stuck.front(), rows));
}

}  // namespace
