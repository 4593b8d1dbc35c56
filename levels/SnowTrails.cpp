/*
 * Checks taps against the order of the list with one counter, next_, which is both the number of
 * animals counted and the index of the one due.
 */
#include "levels/SnowTrails.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void SnowTrails::Start() {
    ShowMarks();
}

void SnowTrails::ShowMarks() {
    // With next_ at 2, marks 0 and 1 show; at 0 they are all hidden.
    for (size_t i = 0; i < _marks.size(); ++i) st::SetShown(_marks[i], static_cast<int>(i) < next_);
}

void SnowTrails::Update() {
    if (!play::Playing()) return;
    for (size_t i = 0; i < _animals.size(); ++i) {
        st::Object* animal = _animals[i].get();
        if (!play::TappedOn(animal)) continue;
        int at = static_cast<int>(i);
        if (at < next_) return;  // counted already
        st::Vec2 where = animal->transform.position().xy();
        if (at == next_) {
            ++next_;
            ShowMarks();
            if (next_ == static_cast<int>(_animals.size())) play::Verdict(true, where);
        } else {
            // The wrong animal is not counted itself, so the next right tap is the first in the
            // list.
            next_ = 0;
            ShowMarks();
            play::Verdict(false, where);
        }
        return;
    }
}

void SnowTrails::Register() {
    ST_REGISTER(SnowTrails, _animals, _marks);
}
