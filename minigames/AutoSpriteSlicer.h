#pragma once
// A sliding picture puzzle: n x n slices laid out as pieces, the bottom-right one taken out to make the
// empty cell, the rest shuffled; a tap on a piece next to the empty cell slides it in. When every piece is
// home the missing piece shows and the puzzle stops. It gives no verdict itself (SlidingPictureGoal does).
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

class AutoSpriteSlicer : public st::Component {
  public:
    static constexpr float kSlideTime = 0.12f;  // seconds a piece takes to slide one cell

    // Editor fields.
    std::vector<const st::Sprite*> _arrSprite;  // row by row from the top, each row left to right
    int _maxValue = 3;                           // cells per row and per column
    st::Ref<st::Object> _Sprite;                 // one piece: a sprite renderer and a collider

    // The pieces by home cell [row][column]; the corner [n-1][n-1] is the missing one.
    std::vector<std::vector<st::Ref<st::Object>>> _arrPicture;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Every piece is home; input is over.
    bool solved() const { return _checkDone; }
    // Solved, every slide finished and the missing piece shown.
    bool pictureWhole() const;
    bool sliding() const { return !_slides.empty(); }
    // Where a piece rests once its slide is over.
    st::Vec2 RestingPosition(const st::Object& o) const;
    st::Vec2 emptyCell() const { return _PosObjectNull; }
    st::Vec2 cellSize() const { return {_valueX, _valueY}; }
    static void Register();

  private:
    struct Slide {
        st::Ref<st::Object> object;
        st::Vec2 from, to;
        float elapsed = 0;
    };

    bool CheckData() const;
    void CreateMap();
    void InIt();
    void RandomPos();
    void RandomNum();
    void MakeSolvable();
    bool CheckDone() const;
    st::Object* ChooseObject() const;
    void SlideTo(st::Object& o, st::Vec2 goal);
    void StepSlides();

    float _valueX = 0;
    float _valueY = 0;  // also the reach of a move
    st::Ref<st::Object> _curentObject;
    st::Vec2 _PosObjectNull;
    st::Vec2 _tempPos;
    std::vector<std::vector<st::Vec2>> _arrPosBase;
    bool _checkDone = false;
    std::vector<int> _tempRd;        // _tempRd[k]: the piece dealt to slot k
    std::vector<st::Vec2> _arrPos;   // the slots: the pieces' home positions in creation order
    std::vector<st::Ref<st::Object>> _shuffled;  // the pieces on the grid, in creation order
    int d = 0;
    bool _ready = false;
    std::vector<Slide> _slides;
};
