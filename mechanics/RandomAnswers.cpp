/*
 * Notes where the container's children stand, draws a random order and sets the children on those
 * places. The first deal comes at the start, and a wrong verdict taken from the play code books
 * another through InIt.
 */
#include "mechanics/RandomAnswers.h"

#include "core/Play.h"
#include "engine/core/Random.h"
#include "engine/core/RegisterClass.h"

void RandomAnswers::Start() {
    InIt();
}

void RandomAnswers::Update() {
    if (!play::TakeWrong()) return;
    Invoke<&RandomAnswers::InIt>(reshuffleDelay);
}

void RandomAnswers::InIt() {
    int count = _listAnswer ? _listAnswer->transform.childCount() : 0;
    _arrPos.assign(static_cast<size_t>(count), {});
    _tempRd.assign(static_cast<size_t>(count), 0);
    // All places are read before any child moves, since RandomPos overwrites the positions they
    // come from.
    for (int i = 0; i < count; ++i)
        _arrPos[static_cast<size_t>(i)] = _listAnswer->transform.GetChild(i)->position().xy();
    RandomPos();
}

// Needs _tempRd zeroed, as InIt leaves it, because each draw is checked against the whole array.
void RandomAnswers::RandomPos() {
    d = 0;
    // Entry n - 1 is never drawn and keeps 0: child 0 always lands on the last child's place.
    while (d < n() - 1) RandomNum();
    if (!_listAnswer) return;
    for (int i = 0; i < n() && i < _listAnswer->transform.childCount(); ++i) {
        st::Transform* child = _listAnswer->transform.GetChild(_tempRd[static_cast<size_t>(i)]);
        st::Vec2 p = _arrPos[static_cast<size_t>(i)];
        if (child) child->SetPosition({p.x, p.y, 0});
    }
}

// One try at entry d; a rejected draw leaves d alone and the loop tries again. With four children,
// draws 2, 0, 2, 3, 1 give the entries 2, 3, 1, 0.
void RandomAnswers::RandomNum() {
    if (d >= n() - 1) return;
    int b = st::Random::Range(0, n());
    // The entries not yet filled hold 0 and take part, so 0 is never accepted.
    for (int v : _tempRd)
        if (v == b) return;
    _tempRd[static_cast<size_t>(d)] = b;
    ++d;
}

void RandomAnswers::Register() {
    ST_REGISTER(RandomAnswers, _listAnswer, reshuffleDelay)
        .Method("InIt", &RandomAnswers::InIt)
        .Method("RandomPos", &RandomAnswers::RandomPos);
}
