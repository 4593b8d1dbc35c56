// The sliding picture: the grid, a shuffle that can always be solved, slides to the empty cell, the solved
// test and its goal's verdict, bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "MiniGameSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/AutoSpriteSlicer.h"

using namespace st;
using minigame_support::Fingers;
using minigame_support::PlayScene;
using minigame_support::Xy;

namespace {

// Deals, plays and breaks the sliding picture, and checks the slicer against a small model of the
// same board. A test calls Load, may change Template, then calls Start, which runs the frames that
// deal the pieces and finds the live slicer; after that come taps and Settle. Board turns resting
// positions into a list of cells, WayHome searches all such lists once per size, and Solve follows
// that table to a list of taps, which the replay tests then play as real touches.
constexpr float kCell = 1.01f;  // the fixture's 1 x 1 slices and the gap

// play is declared before fingers because fingers is built on it. slicer is null until Start and
// has to be fetched again by Start after every Load.
struct SlicerTest : ::testing::Test {
    PlayScene play;
    Fingers fingers{play};
    AutoSpriteSlicer* slicer = nullptr;

    // The fixture's template before the first frame, to change its data.
    AutoSpriteSlicer& Template() {
        return *play.controller->_ArrLevel[0]->transform.Find("Puzzle")->gameObject().GetComponent<AutoSpriteSlicer>();
    }
    // The seed is set before the deal so that each test sees the same shuffle on every run. Reset
    // lets a test call Load repeatedly, once per case. For sizes other than 3 the picture is
    // filled with copies of the first slice, since only their number and size matter here.
    void Load(int n = 3, uint64_t seed = 1) {
        Random::Seed(seed);
        play.Reset();
        play.Load({"minigames/Slicer.json"});
        if (n != 3) {
            AutoSpriteSlicer& t = Template();
            t._maxValue = n;
            t._arrSprite.assign(static_cast<size_t>(n * n), t._arrSprite[0]);
        }
    }
    void Start() {
        play.Frames(2);
        slicer = play.engine->FindObjectOfType<AutoSpriteSlicer>();
        ASSERT_NE(slicer, nullptr);
    }
    int n() const { return slicer->_maxValue; }
    Object* Piece(int i, int j) const { return slicer->_arrPicture[i][j].get(); }
    // Row 0 is at the top, so y falls as i grows: Home(0, 0) is (-1.01, 1.01) and Home(2, 2) is
    // (1.01, -1.01).
    Vec2 Home(int i, int j) const { return {-kCell + j * kCell, kCell - i * kCell}; }
    // Cell (row, column) of a point of the grid.
    std::pair<int, int> CellOf(Vec2 p) const {
        // The inverse of Home. Rounding instead of truncating keeps small floating-point errors
        // from putting a piece in the neighbouring cell.
        return {static_cast<int>(std::lround((kCell - p.y) / kCell)), static_cast<int>(std::lround((p.x + kCell) / kCell))};
    }
    // board[cell] = home index of the piece there, -1 for the empty cell.
    std::vector<int> Board() const {
        std::vector<int> b(static_cast<size_t>(n() * n()), -1);
        for (int i = 0; i < n(); ++i)
            for (int j = 0; j < n(); ++j) {
                // The corner piece is not dealt, so its index never enters the list and the cell
                // nobody claims keeps -1.
                if (i == n() - 1 && j == n() - 1) continue;
                // Uses the place where a piece will come to rest, so the board is already right
                // while a slide is still running.
                auto [r, c] = CellOf(slicer->RestingPosition(*Piece(i, j)));
                EXPECT_TRUE(r >= 0 && r < n() && c >= 0 && c < n()) << "piece " << i << j << " off the grid";
                // Row and column are folded into one index on both sides: in a 3 x 3 grid, piece
                // 00 lying in row 2, column 1 gives b[7] = 0.
                b[static_cast<size_t>(r * n() + c)] = i * n() + j;
            }
        return b;
    }
    Object* PieceAt(int r, int c) const {
        // Goes from cell to home index and back to the piece that carries it; the empty cell gives
        // null, so callers must expect that.
        int k = Board()[static_cast<size_t>(r * n() + c)];
        return k < 0 ? nullptr : Piece(k / n(), k % n());
    }
    // Enough frames for a slide to finish, so positions compared afterwards are final.
    void Settle() { play.Frames(12); }
};

// Breadth-first search from the solved board over every board reachable from it (181,440 for 3 x 3), once
// per size: for each board, the piece to tap next on a shortest way home.
uint64_t Key(const std::vector<int>& b) {
    // Packs the board into four bits per cell. Adding 1 makes the empty cell 0 and keeps every
    // value within 0 to 15, so boards up to 4 x 4 fit into 64 bits without collisions; the solved
    // 2 x 2 board becomes hexadecimal 1230.
    uint64_t k = 0;
    for (int v : b) k = k * 16 + static_cast<uint64_t>(v + 1);
    return k;
}

const std::unordered_map<uint64_t, int>& WayHome(int n) {
    static std::map<int, std::unordered_map<uint64_t, int>> cache;
    // A std::map does not move its elements when others are added, so references returned for one
    // size stay valid when another size is searched later. An empty table means the size has not
    // been searched yet.
    auto& next = cache[n];
    if (!next.empty()) return next;
    std::vector<int> goal(static_cast<size_t>(n * n));
    for (size_t k = 0; k < goal.size(); ++k) goal[k] = static_cast<int>(k);
    goal.back() = -1;
    // The solved board needs no tap; its -1 is the mark at which Solve stops.
    next[Key(goal)] = -1;
    std::queue<std::vector<int>> open;
    open.push(goal);
    while (!open.empty()) {
        std::vector<int> b = open.front();
        open.pop();
        int e = static_cast<int>(std::find(b.begin(), b.end(), -1) - b.begin());
        const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
        for (int m = 0; m < 4; ++m) {
            int r = e / n + dr[m], c = e % n + dc[m];
            // Row and column are checked separately because neighbouring indices are not always
            // neighbouring cells: in a 3 x 3 board, index 3 has no left neighbour, though index 2
            // exists.
            if (r < 0 || r >= n || c < 0 || c >= n) continue;
            std::vector<int> prev = b;
            // A slide can be undone by tapping the same piece again, so searching outwards from
            // the solved board yields the moves that lead back to it.
            int piece = prev[static_cast<size_t>(r * n + c)];
            std::swap(prev[static_cast<size_t>(e)], prev[static_cast<size_t>(r * n + c)]);
            // From `prev`, tapping `piece` gives `b`, one move nearer home.
            if (next.emplace(Key(prev), piece).second) open.push(prev);
        }
    }
    return next;
}

// The pieces to tap, in order; {-1} when the board cannot be slid home.
std::vector<int> Solve(std::vector<int> b, int n) {
    // The board is taken by value because the loop below carries out each tap on it to find the
    // next entry.
    const auto& next = WayHome(n);
    std::vector<int> taps;
    for (;;) {
        auto it = next.find(Key(b));
        // A board missing from the table cannot be reached from the solved one. This differs from
        // an empty list, which means that the board is already solved.
        if (it == next.end()) return {-1};
        if (it->second < 0) return taps;
        taps.push_back(it->second);
        // Carries out the tap on the copy: the piece and the empty cell change places.
        int e = static_cast<int>(std::find(b.begin(), b.end(), -1) - b.begin());
        int p = static_cast<int>(std::find(b.begin(), b.end(), it->second) - b.begin());
        std::swap(b[static_cast<size_t>(e)], b[static_cast<size_t>(p)]);
    }
}

// Counts pairs of pieces that stand in the wrong order and keeps only whether that number is odd.
// The empty cell is left out. The result decides solvability only while the empty cell is in its
// solved place, the bottom-right corner, so it is meant for fresh deals and not for boards in
// play.
bool Even(const std::vector<int>& board) {
    std::vector<int> p;
    for (int v : board)
        if (v >= 0) p.push_back(v);
    bool odd = false;
    for (size_t a = 0; a < p.size(); ++a)
        for (size_t b = a + 1; b < p.size(); ++b) odd ^= p[a] > p[b];
    return !odd;
}

TEST_F(SlicerTest, ThreeByThreeBuildsEightPiecesAndHidesTheCorner) {
    Load();
    Start();
    std::set<std::string> names;
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Object* p = Piece(i, j);
            ASSERT_NE(p, nullptr);
            names.insert(p->name);
            // A piece carries the slice of its home cell, wherever the shuffle has put it.
            EXPECT_EQ(p->GetComponent<SpriteRenderer>()->sprite, Template()._arrSprite[static_cast<size_t>(i * 3 + j)]);
            if (i == 2 && j == 2) continue;
            EXPECT_TRUE(p->activeInHierarchy());
            EXPECT_EQ(p->transform.parent(), &slicer->transform());
            cells.insert(CellOf(Xy(p)));
        }
    EXPECT_EQ(names, (std::set<std::string>{"00", "01", "02", "10", "11", "12", "20", "21", "22"}));
    // A set drops duplicates, so eight entries from eight pieces prove that no two share a cell.
    EXPECT_EQ(cells.size(), 8u) << "one piece per cell";
    EXPECT_FALSE(cells.count({2, 2})) << "the bottom-right cell is the empty one";
    Object* corner = Piece(2, 2);
    EXPECT_FALSE(corner->activeSelf());
    EXPECT_EQ(corner->transform.parent(), nullptr) << "the missing piece is not dealt";
    EXPECT_EQ(Xy(corner), Home(2, 2));
    EXPECT_EQ(CellOf(Xy(Piece(0, 0))), std::make_pair(2, 1)) << "00 is always dealt just left of the empty cell";
    EXPECT_FALSE(slicer->solved());
}

TEST(SlicerShuffleTest, EveryShuffleCanBeSlidHomeAndIsNeverSolvedAtTheStart) {
    // Dealt in a bare engine, many times over: the play scene around it adds nothing to the shuffle.
    RegisterGameClasses();
    Engine engine;
    Object* level = engine.content().LoadFile(testing_support::Fixture("minigames/Slicer.json"))[0];
    AutoSpriteSlicer* model = level->transform.Find("Puzzle")->gameObject().GetComponent<AutoSpriteSlicer>();
    const Sprite* slice = model->_arrSprite[0];
    // The model itself is changed for each size, and every seed then deals its own copy of it.
    for (int n : {2, 3, 4}) {
        model->_maxValue = n;
        model->_arrSprite.assign(static_cast<size_t>(n * n), slice);
        // Both the number of dealt pieces and the index of the empty bottom-right cell.
        const int m = n * n - 1;
        std::map<std::pair<int, int>, int> seen;  // (piece, cell) over all seeds
        std::set<std::vector<int>> boards;
        const int seeds = 400;
        for (int seed = 1; seed <= seeds; ++seed) {
            SCOPED_TRACE(testing::Message() << n << " x " << n << ", seed " << seed);
            Random::Seed(static_cast<uint64_t>(seed));
            Object* copy = engine.Instantiate(*level, {0, 0, 0}, {0, 0, 0});
            // The copy deals its pieces during this frame, so nothing can be read from it earlier.
            engine.Frame(1 / 60.f);
            auto* slicer = copy->transform.Find("Puzzle")->gameObject().GetComponent<AutoSpriteSlicer>();
            std::vector<int> b(static_cast<size_t>(n * n), -1);
            // The same conversion as CellOf, but with the cell size the slicer reports, since this
            // test runs without the fixture.
            Vec2 cell = slicer->cellSize();
            for (int k = 0; k < m; ++k) {
                Vec2 p = Xy(slicer->_arrPicture[k / n][k % n].get());
                int r = static_cast<int>(std::lround((cell.y - p.y) / cell.y));
                int c = static_cast<int>(std::lround((p.x + cell.x) / cell.x));
                ASSERT_TRUE(r >= 0 && r < n && c >= 0 && c < n);
                ASSERT_EQ(b[static_cast<size_t>(r * n + c)], -1) << "two pieces in one cell";
                b[static_cast<size_t>(r * n + c)] = k;
            }
            // Must hold before the parity check below, which says nothing about solvability with
            // the empty cell elsewhere.
            ASSERT_EQ(b.back(), -1);
            ASSERT_TRUE(Even(b)) << "an odd deal cannot be slid home";
            ASSERT_EQ(b[static_cast<size_t>(m - 1)], 0) << "00 in the last slot";
            // A 4 x 4 board has about ten trillion reachable states, too many to search. For that
            // size the even parity proves that it can be solved, and 00 outside its home cell
            // proves that it is not solved yet.
            if (n <= 3) {
                std::vector<int> taps = Solve(b, n);
                ASSERT_FALSE(!taps.empty() && taps[0] == -1) << "no way home";
                ASSERT_FALSE(taps.empty()) << "solved at the start";
            }
            boards.insert(b);
            for (size_t k = 0; k < b.size(); ++k) ++seen[{b[k], static_cast<int>(k)}];
            for (auto& row : slicer->_arrPicture) engine.Destroy(row.back().get());  // the corner is top-level
            engine.Destroy(copy);
            engine.Frame(1 / 60.f);
        }
        // With 00 in cell 2 and cell 3 empty, only pieces 1 and 2 can change places. The order 1,
        // 2, 0 has two wrong pairs and is even; 2, 1, 0 has three and is odd, so one deal remains.
        if (n == 2) {
            EXPECT_EQ(boards.size(), 1u) << "two by two has one even deal with 00 in the last slot";
            continue;
        }
        // Every other piece turns up in every other dealt slot, and the deals vary.
        for (int piece = 1; piece < m; ++piece)
            for (int slot = 0; slot < m - 1; ++slot) EXPECT_GT((seen[{piece, slot}]), 0) << piece << " in " << slot;
        // Some repeats are normal: 3 x 3 has 7!/2 = 2520 possible deals for 400 seeds. More than
        // 360 different boards are asked for.
        EXPECT_GT(boards.size(), static_cast<size_t>(seeds * 9 / 10));
    }
}

TEST_F(SlicerTest, OnlyAnOrthogonalNeighbourOfTheEmptyCellSlidesIn) {
    struct Case {
        const char* what;
        int r, c;
        bool moves;
    } cases[] = {
        {"directly above", 1, 2, true}, {"directly left", 2, 1, true}, {"diagonal", 1, 1, false},
        {"two above", 0, 2, false},     {"two left", 2, 0, false},     {"far corner", 0, 0, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a fresh deal, so the empty cell is back in the corner and the rows and
        // columns in the table hold.
        Load();
        Start();
        Object* p = PieceAt(c.r, c.c);
        ASSERT_NE(p, nullptr);
        Vec2 before = Xy(p);
        fingers.Tap(before);
        Settle();
        if (c.moves) {
            EXPECT_EQ(CellOf(Xy(p)), std::make_pair(2, 2));
            // The empty cell becomes exactly the place the piece left, not a recomputed one.
            EXPECT_EQ(slicer->emptyCell(), before);
            EXPECT_NEAR(Xy(p).x, Home(2, 2).x, 1e-5f);
            EXPECT_NEAR(Xy(p).y, Home(2, 2).y, 1e-5f);
        } else {
            EXPECT_EQ(Xy(p), before);
            EXPECT_EQ(slicer->emptyCell(), Home(2, 2));
        }
    }
}

TEST_F(SlicerTest, APieceSlidesOverSeveralFramesAtAnyFrameRate) {
    for (float fps : {30.f, 60.f, 144.f}) {
        SCOPED_TRACE(fps);
        Load();
        Start();
        Object* p = PieceAt(1, 2);
        Vec2 from = Xy(p), to = Home(2, 2);
        fingers.Down(0, from);
        // The release goes straight to the input, so that the frames which slide the piece are
        // those of the loop below, at the chosen length.
        play.engine->input().FingerUp(0);
        std::vector<float> ys;
        float t = 0;
        // The time limit makes a piece that never arrives fail the check after the loop instead of
        // running forever.
        for (; t < 0.5f && Xy(p) != to; t += 1 / fps) {
            play.engine->Frame(1 / fps);
            ys.push_back(Xy(p).y);
        }
        EXPECT_EQ(Xy(p), to);
        // The lower bound catches a piece that jumps and the upper one a slide that depends on the
        // frame rate; two frames are allowed for the release and for rounding.
        EXPECT_GE(ys.size(), static_cast<size_t>(fps * AutoSpriteSlicer::kSlideTime * 0.8f)) << "no jump";
        EXPECT_LE(t, AutoSpriteSlicer::kSlideTime + 2 / fps) << "the slide takes the same time at any rate";
        for (size_t k = 1; k < ys.size(); ++k) {
            EXPECT_LE(ys[k], ys[k - 1]) << "straight down, never back";
            EXPECT_GE(ys[k], to.y) << "no overshoot";
        }
        EXPECT_EQ(Xy(p).x, from.x);
    }
}

TEST_F(SlicerTest, TheMoveFollowsThePieceTakenAtThePress) {
    Load();
    Start();
    Object* above = PieceAt(1, 2);
    // Pressed on the piece above the empty cell, let go far away: it still slides in.
    fingers.Down(0, Xy(above));
    fingers.Move(0, {-2, 3});
    fingers.Up(0);
    Settle();
    EXPECT_EQ(CellOf(Xy(above)), std::make_pair(2, 2));
    // Pressed on nothing and let go on a neighbour of the empty cell: nothing moves.
    std::vector<int> before = Board();
    // After the first slide the empty cell is at row 1, column 2, so this piece is now its
    // neighbour and would move if the release did the picking.
    Object* next = PieceAt(0, 2);
    fingers.Down(0, {-2.5f, -4});
    fingers.Move(0, Xy(next));
    fingers.Up(0);
    Settle();
    EXPECT_EQ(Board(), before);
    // A tap on a piece that is still sliding goes by the cell it will rest in: it slides back.
    fingers.Tap(Xy(next));
    // The empty cell moves as soon as the slide begins. The second tap therefore finds the piece
    // next to it again, although the piece is still drawn between the two cells.
    ASSERT_TRUE(slicer->sliding());
    ASSERT_EQ(slicer->emptyCell(), Home(0, 2));
    fingers.Tap(Xy(next));
    Settle();
    EXPECT_EQ(CellOf(Xy(next)), std::make_pair(0, 2));
    EXPECT_EQ(slicer->emptyCell(), Home(1, 2));
}

TEST_F(SlicerTest, WithTwoFingersTheLastOneDecidesThePick) {
    Load();
    Start();
    Object* above = PieceAt(1, 2);
    // This piece is not next to the empty cell, so if the first finger's pick had counted, nothing
    // would have moved at all.
    Object* far = PieceAt(0, 0);
    fingers.Down(0, Xy(far), false);
    fingers.Down(1, Xy(above));
    fingers.Up(1);
    fingers.Up(0);
    Settle();
    EXPECT_EQ(CellOf(Xy(above)), std::make_pair(2, 2));
    EXPECT_EQ(CellOf(Xy(far)), std::make_pair(0, 0));
}

TEST_F(SlicerTest, WideSlicesCannotSlideSideways) {
    Load();
    const Sprite* wide = play.engine->sprites().Find("btn_wide");
    ASSERT_NE(wide, nullptr);
    ASSERT_GT(wide->size.x, wide->size.y);
    // Only slice 0 is replaced, which is enough because the cell size follows from it.
    Template()._arrSprite[0] = wide;
    Start();
    Vec2 cell = slicer->cellSize();
    EXPECT_FLOAT_EQ(cell.x, wide->size.x + 0.01f);
    Vec2 empty = slicer->emptyCell();
    // Looks a piece up by position, since PieceAt relies on the fixture's usual cell size. The
    // hidden corner piece is skipped because it lies on the empty cell.
    auto at = [&](Vec2 w) {
        Object* found = nullptr;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (Vec2::Distance(Xy(Piece(i, j)), w) < 0.01f && Piece(i, j)->activeSelf()) found = Piece(i, j);
        return found;
    };
    Object* left = at(empty - Vec2{cell.x, 0});
    Object* above = at(empty + Vec2{0, cell.y});
    ASSERT_TRUE(left && above);
    fingers.Tap(Xy(left) + Vec2{0, 0.2f});
    Settle();
    EXPECT_EQ(slicer->emptyCell(), empty) << "a horizontal neighbour lies beyond the reach";
    // The piece above still slides in, which shows that the first tap failed because of its
    // direction and not because the puzzle is dead.
    fingers.Tap(Xy(above));
    Settle();
    EXPECT_EQ(Xy(above), empty);
}

TEST_F(SlicerTest, BadDataIsReportedAndLeavesAnInertPuzzle) {
    struct Case {
        // With 3 x 3 even the hidden corner needs its slice, so 8 are one too few.
        const char* what;
        int n;
        int slices;  // -1: as many as needed
        bool noPiece;
        const char* error;
    } cases[] = {
        {"no cells", 0, -1, false, "_maxValue must be 1 or more"},
        {"negative size", -2, -1, false, "_maxValue must be 1 or more"},
        {"too few slices", 3, 8, false, "needs 9 slices in _arrSprite, has 8"},
        {"no piece template", 3, -1, true, "_Sprite (the piece template) is not set"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Load();
        AutoSpriteSlicer& t = Template();
        // The data is spoiled after Load and before Start, because the slicer checks it when it
        // deals.
        t._maxValue = c.n;
        if (c.slices >= 0) t._arrSprite.resize(static_cast<size_t>(c.slices));
        if (c.noPiece) t._Sprite = nullptr;
        Start();
        EXPECT_TRUE(log.Contains(c.error));
        EXPECT_EQ(play.Count("00"), 0);
        // No pieces exist at this point, and touches must still pass without effect or a verdict.
        fingers.Tap({0, 0});
        fingers.Tap({1, -1});
        EXPECT_FALSE(slicer->solved());
        EXPECT_FALSE(play.controller->_checkComplete);
    }
}

TEST_F(SlicerTest, AReleaseOnNothingStillRunsTheSolvedTest) {
    Load();
    Start();
    // Pieces put home by something else than taps: the next release anywhere finds the picture whole.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) Piece(i, j)->transform.SetPosition({Home(i, j).x, Home(i, j).y, 0});
    play.Frames(5);
    EXPECT_FALSE(slicer->solved()) << "only a release looks";
    // This point lies below and left of the grid, so no piece is picked and only the release
    // itself can trigger the test.
    fingers.Tap({-2.5f, -4});
    EXPECT_TRUE(slicer->solved());
    EXPECT_TRUE(Piece(2, 2)->activeSelf());
    play.Frames(1);
    EXPECT_TRUE(play.controller->_checkComplete);
}

TEST_F(SlicerTest, TheMissingPieceGoesWithTheLevel) {
    // The corner piece has no parent while it is hidden, so taking the level down must remove it
    // in both states, before and after the picture is whole.
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "shown" : "hidden");
        Load();
        Start();
        if (whole) {
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) Piece(i, j)->transform.SetPosition({Home(i, j).x, Home(i, j).y, 0});
            fingers.Tap({-2.5f, -4});
            ASSERT_TRUE(Piece(2, 2)->activeSelf());
        }
        // Confirms that Count also finds a hidden object; otherwise the zero after the level is
        // gone would prove nothing.
        ASSERT_EQ(play.Count("22"), 1);
        minigame_support::TakeTheLevelDown(play);
        EXPECT_EQ(play.Count("22"), 0);
        EXPECT_EQ(play.Count("00"), 0);
    }
}

TEST_F(SlicerTest, AOnePiecePictureIsWholeAtTheFirstRelease) {
    Load(1);
    Start();
    // The only piece is also the corner piece, so it starts hidden and no move is possible; the
    // release alone must complete the picture.
    EXPECT_FALSE(Piece(0, 0)->activeSelf());
    fingers.Tap({-2, -4});
    EXPECT_TRUE(slicer->solved());
    EXPECT_TRUE(Piece(0, 0)->activeSelf());
    play.Frames(1);
    EXPECT_TRUE(play.controller->_checkComplete);
}

// Plays the puzzle the long way: every move a tap through the runner --demo uses, pieces found by name.
void SolveByTaps(SlicerTest& t, bool waitForSlides) {
    std::vector<int> taps = Solve(t.Board(), t.n());
    ASSERT_FALSE(!taps.empty() && taps[0] == -1);
    // At least two taps are needed, so that there is a state one move short to look at.
    ASSERT_GT(taps.size(), 1u);
    nlohmann::json steps = nlohmann::json::array();
    for (size_t k = 0; k + 1 < taps.size(); ++k) {
        int piece = taps[k];
        // A piece is named by its home row and column: index 5 in a 3 x 3 picture becomes "12".
        steps.push_back({{"tap", std::to_string(piece / t.n()) + std::to_string(piece % t.n())}});
        // Without the wait, the next tap may come while a piece is still sliding, and the solution
        // must work all the same.
        if (waitForSlides) steps.push_back({{"wait", 0.15}});
    }
    ASSERT_TRUE(minigame_support::Replay(t.play, steps));
    t.Settle();
    EXPECT_FALSE(t.slicer->solved()) << "one move short";
    EXPECT_FALSE(t.Piece(t.n() - 1, t.n() - 1)->activeSelf());
    EXPECT_FALSE(t.play.controller->_checkComplete);
    int last = taps.back();
    ASSERT_TRUE(minigame_support::Replay(
        t.play, nlohmann::json::array({{{"tap", std::to_string(last / t.n()) + std::to_string(last % t.n())}}})));
    // The solved test goes by the cells in which pieces will rest, so it succeeds at the release,
    // while the last piece is still moving.
    EXPECT_TRUE(t.slicer->solved());
    EXPECT_FALSE(t.play.controller->_checkComplete) << "the verdict waits for the last slide";
    // Solved: taps move nothing any more.
    std::vector<Vec2> at;
    for (int i = 0; i < t.n(); ++i)
        for (int j = 0; j < t.n(); ++j) at.push_back(t.slicer->RestingPosition(*t.Piece(i, j)));
    // These two cells are the neighbours of the corner, the very places from which a piece could
    // have slid before the picture was whole.
    t.fingers.Tap(t.Home(t.n() - 2, t.n() - 1));
    t.fingers.Tap(t.Home(t.n() - 1, t.n() - 2));
    for (int i = 0; i < t.n(); ++i)
        for (int j = 0; j < t.n(); ++j)
            EXPECT_EQ(t.slicer->RestingPosition(*t.Piece(i, j)), at[static_cast<size_t>(i * t.n() + j)]);
    ASSERT_TRUE(minigame_support::Replay(t.play, nlohmann::json::parse(R"([{"expect": "complete", "within": 1.5}])")));
    EXPECT_TRUE(t.Piece(t.n() - 1, t.n() - 1)->activeSelf()) << "the missing piece is back";
    for (int i = 0; i < t.n(); ++i)
        for (int j = 0; j < t.n(); ++j) EXPECT_EQ(t.CellOf(Xy(t.Piece(i, j))), std::make_pair(i, j));
    // Releases on an unfinished picture must pass silently and not count as wrong answers.
    EXPECT_EQ(t.play.controller->wrongVerdicts, 0);
}

TEST_F(SlicerTest, SolvedPieceByPieceThroughTheReplayRunner) {
    // Different seeds give different deals, so the result does not hang on one lucky route.
    for (uint64_t seed : {3u, 11u, 2027u}) {
        SCOPED_TRACE(seed);
        Load(3, seed);
        Start();
        SolveByTaps(*this, true);
    }
}

TEST_F(SlicerTest, QuickTapsWithoutWaitingForTheSlidesSolveItToo) {
    Load(3, 5);
    Start();
    SolveByTaps(*this, false);
}

}  // namespace
