#pragma once
// The race: a monkey and a pony run by themselves, the bunny moves a step at each tap of the race button,
// too slowly to keep up. A finger that comes down on the monkey or the pony holds it until that finger
// lifts, so two fingers holding them and a third on the button win the race.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

class LevelScript_19 : public st::Component {
  public:
    st::Ref<st::Object> _Monkey;
    st::Ref<st::Object> _Pony;
    st::Ref<st::Object> _Bunny;
    st::Ref<st::UiText> _txtShowButton;

    void Start() override;
    void Update() override;
    void ClickButton();
    bool isStarted() const { return _isStarted; }
    bool monkeyHeld() const { return !_canMoveMonkey; }
    bool ponyHeld() const { return !_canMovePony; }
    static void Register();

  private:
    void Init();
    void TakeHold(bool& canMove, int& holder, const st::Object& runner, st::Vec2 touchWorld, int fingerId);
    void LetGo(bool& canMove, int holder);

    st::Vec2 _tempPos[3];
    bool _isStarted = false;
    bool _canMoveMonkey = true;
    bool _canMovePony = true;
    bool _canClick = true;
    // The finger that holds each runner, by id: a touch list index stops naming its finger once an
    // earlier finger lifts.
    int idMonkey = -1;
    int idPony = -1;
    double _lastStep = -1;
};
