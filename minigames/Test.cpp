/*
 * Builds a grid of board cells with a peg object on each and plays jumps by showing and hiding
 * those pegs, so no peg is created or destroyed after Start. Update notes which peg a press took
 * and where it stood; the release hands over to Process_1, which looks for a legal landing cell
 * near the drop. CanJump holds the whole rule and serves both that search and AnyJumpLeft.
 */
#include "minigames/Test.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"

namespace {
constexpr float kDropReach = 0.5f;  // let go this close to a hole's centre: on the hole
int Sign(int v) { return (v > 0) - (v < 0); }
}  // namespace

void Test::Start() {
    // Clamped before the cast, as a negative count would become a huge size_t.
    const auto c = static_cast<size_t>(std::max(columns(), 0)), r = static_cast<size_t>(std::max(rows(), 0));
    _arrObject.assign(c, std::vector<st::Ref<st::Object>>(r));
    _arrBase.assign(c, std::vector<st::Ref<st::Object>>(r));
    _tempPosStartY = _startPosY;
    CreateMap();
}

void Test::CreateMap() {
    if (columns() <= 0 || !_objectDone || !_base) return;
    // _startPosX is itself the running x: with _maxValue 5 the columns stand at x -2, -1, 0 and 1,
    // and the rows at y -4 to 0.
    for (int i = 0; i < columns(); ++i, _startPosX += 1) {
        for (int j = 0; j < rows(); ++j) {
            // Laid out from the board's own place, and kept under it, so a level taken down takes its
            // pegs with it.
            st::Vec3 p = transform().TransformPoint({_startPosX, _tempPosStartY + static_cast<float>(j), 0});
            st::Object* cell = engine().Instantiate(*_base, p, {0, 0, 0});
            cell->transform.SetParent(&transform(), true);
            _arrBase[i][j] = cell;
            st::Object* peg = engine().Instantiate(*_objectDone, p, {0, 0, 0});
            // Column then row, so the peg at column 3, row 0 is "30"; DetectPosInArr finds a peg's
            // cell by this name.
            peg->name = std::to_string(i) + std::to_string(j);
            peg->transform.SetParent(&transform(), true);
            _arrObject[i][j] = peg;
        }
    }
    st::SetShown(_arrObject[columns() - 1][0], false);
}

// A cell off the board counts as no peg, so callers may pass neighbours without checking the range
// first.
bool Test::Peg(int i, int j) const {
    if (!Inside(i, j)) return false;
    const st::Object* o = _arrObject[i][j].get();
    return o && o->activeSelf();
}

int Test::PegsLeft() const {
    int n = 0;
    for (int i = 0; i < static_cast<int>(_arrObject.size()); ++i)
        for (int j = 0; j < rows(); ++j) n += Peg(i, j);
    return n;
}

bool Test::CanJump(int i, int j, int ti, int tj, int& mi, int& mj) const {
    int di = ti - i, dj = tj - j;
    // Leaves steps of -2, 0 or 2 on each axis, without the one that stays in place: eight
    // directions.
    if (std::abs(di) % 2 || std::abs(dj) % 2 || std::abs(di) > 2 || std::abs(dj) > 2 || (di == 0 && dj == 0)) return false;
    if (!Peg(i, j) || !Inside(ti, tj) || !_arrObject[ti][tj] || !_arrBase[ti][tj] || Peg(ti, tj)) return false;
    // One step back from the target towards the start: from (3, 2) to (3, 0) this gives (3, 0 +
    // 1), the peg at (3, 1).
    mi = ti + Sign(i - ti);
    mj = tj + Sign(j - tj);
    return Peg(mi, mj);
}

bool Test::AnyJumpLeft() const {
    int mi, mj;
    for (int i = 0; i < static_cast<int>(_arrObject.size()); ++i)
        for (int j = 0; j < rows(); ++j)
            for (int di = -2; di <= 2; di += 2)
                for (int dj = -2; dj <= 2; dj += 2)
                    if (CanJump(i, j, i + di, j + dj, mi, mj)) return true;
    return false;
}

void Test::ResetMap() {
    for (int i = 0; i < static_cast<int>(_arrObject.size()); ++i)
        for (int j = 0; j < rows(); ++j) st::SetShown(_arrObject[i][j], !(i == columns() - 1 && j == 0));
}

void Test::Update() {
    st::Object* picked = play::Picked();
    if (!picked) return;
    const st::Input& in = engine().input();
    if (in.pointerPressed()) {
        // Ends a lift whose release was not seen here, so the raised orders cannot add up.
        Lift(nullptr);
        _pegPressed = DetectPosInArr(*picked);
        _tempPos = picked->transform.position().xy();
        if (_pegPressed) Lift(picked);
    }
    // Only a peg of this board jumps: something else let go on a hole must not move the last peg pressed.
    if (in.pointerReleased() && _pegPressed) {
        Lift(nullptr);
        Process_1();
    }
}

// The peg in the finger is drawn over the one it jumps.
void Test::Lift(st::Object* peg) {
    if (st::SpriteRenderer* r = _lifted.get()) r->sortingOrder -= 1;
    _lifted = peg ? peg->GetComponent<st::SpriteRenderer>() : nullptr;
    if (st::SpriteRenderer* r = _lifted.get()) r->sortingOrder += 1;
}

bool Test::DetectPosInArr(const st::Object& _object) {
    bool found = false;
    for (int i = 0; i < static_cast<int>(_arrObject.size()); ++i)
        for (int j = 0; j < rows(); ++j)
            if (_arrObject[i][j] && _arrObject[i][j]->name == _object.name) {
                _temPosArrElement = {static_cast<float>(i), static_cast<float>(j)};
                found = true;
            }
    return found;
}

void Test::Process_1() {
    st::Object* picked = play::Picked();
    if (!picked) return;
    const int pi = static_cast<int>(_temPosArrElement.x), pj = static_cast<int>(_temPosArrElement.y);
    const st::Vec2 p = picked->transform.position().xy();
    int mi, mj;
    for (int i = pi - 2; i <= pi + 2; i += 2)
        for (int j = pj - 2; j <= pj + 2; j += 2) {
            // Must come before the _arrBase lookup, since it refuses cells off the board. After
            // one jump it also refuses the rest, because the peg at (pi, pj) is now hidden.
            if (!CanJump(pi, pj, i, j, mi, mj)) continue;
            if (st::Vec2::Distance(_arrBase[i][j]->transform.position().xy(), p) >= kDropReach) continue;
            st::SetShown(_arrObject[pi][pj], false);
            st::SetShown(_arrObject[i][j], true);
            st::SetShown(_arrObject[mi][mj], false);
        }
    // Back to where it was pressed, jump or not. After a jump this is the hidden peg of its own
    // cell, which must be in place when a later jump or ResetMap shows it again.
    picked->transform.SetPosition({_tempPos.x, _tempPos.y, 0});
}

void Test::Register() {
    ST_REGISTER(Test, _objectDone, _base, _maxValue).Method("ResetMap", &Test::ResetMap);
}
