/*
 * Turns touches into O's, answers with an X and judges the board. _nameDraws is the state the
 * rules read, and the cell renderers are its picture, so Put and ResetTicTacToe change both
 * together. A release or a two-finger touch goes through SpanwO to CheckColAndLine, which ends the
 * round by setting _ischeck. That flag blocks further moves until ResetTicTacToe clears it, which
 * happens by itself only after a loss.
 */
#include "minigames/Tictactoe.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kReach = 0.5f;           // a touch takes a cell closer than this
constexpr float kLegendOffset = 150;     // pixels right of the player's and the opponent's labels
constexpr float kLegendDepth = 10;
constexpr float kResetDelay = 0.5f;
const st::Color kWinColour{54 / 255.f, 224 / 255.f, 1, 1};
const st::Color kLossColour{1, 0, 0, 1};
}  // namespace

st::Vec2 Tictactoe::CellPos(int r, int c) const {
    const st::SpriteRenderer* s = _arrSpriteRenderer[r][c].get();
    return s ? s->transform().position().xy() : st::Vec2{};
}

void Tictactoe::Start() {
    _ischeck = false;
    InitPos();
    _lineRenderer = gameObject().GetComponent<st::LineRenderer>();
    if (st::LineRenderer* l = _lineRenderer.get()) l->enabled = false;
    PlaceBeside(Ttt_O, _rt_You);
    PlaceBeside(Ttt_X, _rt_Zoe);
}

void Tictactoe::PlaceBeside(const st::Ref<st::Object>& marker, const st::Ref<st::UiRect>& label) {
    if (!marker || !label) return;
    st::Vec3 s = label->transform().position();
    // The label's position is taken as screen pixels; the depth serves only the conversion, and
    // the marker is then put at z 0.
    st::Vec3 w = engine().camera().ScreenToWorldPoint({s.x + kLegendOffset, s.y, kLegendDepth});
    marker->transform.SetPosition({w.x, w.y, 0});
}

void Tictactoe::InitPos() {
    _arrSpriteRenderer = {};
    _nameDraws = {};
    const st::Transform& board = transform();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            // Children run row by row: child 5 is row 1, column 2. A missing child leaves its cell
            // without a renderer.
            int i = 3 * r + c;
            st::SpriteRenderer* s = i < board.childCount() ? board.GetChild(i)->gameObject().GetComponent<st::SpriteRenderer>() : nullptr;
            _arrSpriteRenderer[r][c] = s;
            // A cell whose renderer is already enabled starts with a mark, and any sprite other
            // than _spO counts as an X.
            if (s && s->enabled) _nameDraws[r][c] = std::string(1, s->sprite == _spO ? 'O' : 'X');
        }
    // Kept as the starting board for ResetTicTacToe, marks set in the level included.
    _cloneNameDraws = _nameDraws;
}

void Tictactoe::Put(int r, int c, char m) {
    if (st::SpriteRenderer* s = _arrSpriteRenderer[r][c].get()) {
        s->enabled = true;
        s->sprite = m == 'O' ? _spO : _spX;
    }
    _nameDraws[r][c] = std::string(1, m);
}

// Sets _isSpawn only when an O really went down, so a release on a taken cell or off the board
// gets no answer from the opponent.
void Tictactoe::SpanwO(st::Vec2 pos) {
    // At most one O per row from one call.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!_nameDraws[r][c] && st::Vec2::Distance(CellPos(r, c), pos) < kReach) {
                Put(r, c, 'O');
                _isSpawn = true;
                break;
            }
}

void Tictactoe::SpawnX() {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!_nameDraws[r][c]) {
                Put(r, c, 'X');
                return;
            }
}

void Tictactoe::CheckColAndLine() {
    // Empty cells add nothing, so O, empty, O gives "OO" and matches neither line; three letters
    // mean three filled cells.
    auto joined = [&](int r0, int c0, int dr, int dc) {
        std::string s;
        for (int i = 0; i < 3; ++i)
            if (const Mark& m = _nameDraws[r0 + i * dr][c0 + i * dc]) s += *m;
        return s;
    };
    for (int k = 0; k < 3; ++k) {
        std::string col = joined(0, k, 1, 0);
        if (col == "XXX") ShowLine(CellPos(0, k), CellPos(2, k), false);
        if (col == "OOO") ShowLine(CellPos(0, k), CellPos(2, k), true);
        std::string row = joined(k, 0, 0, 1);
        if (row == "XXX") ShowLine(CellPos(k, 0), CellPos(k, 2), false);
        if (row == "OOO") ShowLine(CellPos(k, 0), CellPos(k, 2), true);
    }
    // ShowLine has set this if a line was found, so a full board with a line is not judged a
    // second time as a draw.
    if (_ischeck) return;
    for (auto& row : _nameDraws)
        for (const Mark& m : row)
            if (!m) return;
    // A full board with no line is a lost game, not a dead end: wrong, and the board starts over.
    _ischeck = true;
    play::Verdict(false, CellPos(1, 1));
    Invoke<&Tictactoe::ResetTicTacToe>(kResetDelay);
}

void Tictactoe::ShowLine(st::Vec2 startPos, st::Vec2 endPos, bool _isWin) {
    _ischeck = true;
    if (st::LineRenderer* l = _lineRenderer.get()) {
        l->enabled = true;
        // Both ends are set by index below, so two points must exist first.
        if (l->positionCount() < 2) l->SetPositionCount(2);
        l->SetPosition(0, {startPos.x, startPos.y, 0});
        l->SetPosition(1, {endPos.x, endPos.y, 0});
        l->color = _isWin ? kWinColour : kLossColour;
    }
    play::Verdict(_isWin, CellPos(1, 1));
    // A win schedules nothing: the line stays and the board remains blocked.
    if (!_isWin) Invoke<&Tictactoe::ResetTicTacToe>(kResetDelay);
}

void Tictactoe::ResetTicTacToe() {
    _ischeck = false;
    if (st::LineRenderer* l = _lineRenderer.get()) l->enabled = false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const Mark& m = _cloneNameDraws[r][c];
            if (st::SpriteRenderer* s = _arrSpriteRenderer[r][c].get()) {
                // A cell that started empty is only hidden; its old sprite does not matter, as Put
                // sets a new one.
                s->enabled = m.has_value();
                if (m) s->sprite = *m == "O" ? _spO : _spX;
            }
            _nameDraws[r][c] = m;
        }
}

bool Tictactoe::PairTouched(int first, st::Vec2 t0, st::Vec2 t1) const {
    // A pair is the entries first and first + 1, so a list of two objects has the pair at 0 and
    // none at 2.
    if (static_cast<int>(GroupSameTimeClick.size()) < first + 2) return false;
    const st::Object *a = GroupSameTimeClick[first].get(), *b = GroupSameTimeClick[first + 1].get();
    if (!a || !b) return false;
    auto near = [](const st::Object* o, st::Vec2 t) { return drop::Distance(*o, t) < kReach; };
    // The fingers may come in either order.
    return (near(a, t0) && near(b, t1)) || (near(a, t1) && near(b, t0));
}

void Tictactoe::Update() {
    const st::Input& in = engine().input();
    auto world = [&](st::Vec2 s) { return engine().camera().ScreenToWorldPoint({s.x, s.y, 0}).xy(); };
    if (in.pointerReleased() && !_ischeck) {
        SpanwO(world(in.pointerPosition()));
        if (_isSpawn) {
            // Cleared before the answer, so each O or pair is answered once.
            _isSpawn = false;
            SpawnX();
            CheckColAndLine();
        }
    }
    if (in.pointerHeld() && !_ischeck && in.touchCount() == 2) {
        st::Vec2 t0 = world(in.touches()[0].position), t1 = world(in.touches()[1].position);
        // Both pairs are looked at in the same frame; the opponent waits for the next release.
        for (int first : {0, 2})
            if (PairTouched(first, t0, t1)) {
                // SpanwO skips taken cells, so fingers held over several frames add nothing more.
                // It leaves _isSpawn set, which makes the next release bring the X even if that
                // release puts down no O.
                SpanwO(GroupSameTimeClick[first]->transform.position().xy());
                SpanwO(GroupSameTimeClick[first + 1]->transform.position().xy());
                CheckColAndLine();
            }
    }
}

void Tictactoe::Register() {
    ST_REGISTER(Tictactoe, _spX, _spO, GroupSameTimeClick, Ttt_X, Ttt_O, _rt_Zoe, _rt_You)
        .Method("ResetTicTacToe", &Tictactoe::ResetTicTacToe);
}
