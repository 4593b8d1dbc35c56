#pragma once
// Noughts and crosses against an opponent that always takes the first free cell. The player's O answers
// one at a time, and the opponent blocks; two fingers on the two cells of a pair put down both O's at
// once, before the opponent can move. Three O's in a row or column win; three X's, or a full board with no
// line, are wrong and the board goes back to its start half a second later. The board object's first nine
// children are the cells.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"

class Tictactoe : public st::Component {
  public:
    using Mark = std::optional<std::string>;  // "O", "X", or no mark at all
    template <class T>
    using Grid = std::array<std::array<T, 3>, 3>;

    const st::Sprite* _spX = nullptr;
    const st::Sprite* _spO = nullptr;
    std::vector<st::Ref<st::Object>> GroupSameTimeClick;
    st::Ref<st::Object> Ttt_X;
    st::Ref<st::Object> Ttt_O;
    st::Ref<st::UiRect> _rt_Zoe;
    st::Ref<st::UiRect> _rt_You;

    void Start() override;
    void Update() override;
    void InitPos();
    void SpanwO(st::Vec2 pos);
    void SpawnX();
    void CheckColAndLine();
    void ShowLine(st::Vec2 startPos, st::Vec2 endPos, bool _isWin);
    void ResetTicTacToe();

    const Mark& mark(int r, int c) const { return _nameDraws[r][c]; }
    bool lineShown() const { return _ischeck && _lineRenderer && _lineRenderer->enabled; }
    bool blocked() const { return _ischeck; }
    static void Register();

  private:
    st::Vec2 CellPos(int r, int c) const;
    void Put(int r, int c, char m);
    bool PairTouched(int first, st::Vec2 t0, st::Vec2 t1) const;
    void PlaceBeside(const st::Ref<st::Object>& marker, const st::Ref<st::UiRect>& label);

    Grid<st::Ref<st::SpriteRenderer>> _arrSpriteRenderer;
    Grid<Mark> _nameDraws;
    st::Ref<st::LineRenderer> _lineRenderer;
    Grid<Mark> _cloneNameDraws;
    bool _isSpawn = false;
    bool _ischeck = false;
};
