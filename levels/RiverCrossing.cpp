/*
 * Plays the puzzle as a state machine stepped once a frame. A tap seats or unseats a passenger or
 * starts a row, and taps do nothing while the boat is moving. The lists where_ and side_ decide
 * meals and the win, and the positions on screen only follow them. Row looks for a meal on the
 * bank being left, Update slides the boat over, and Arrive changes the side and looks for the win.
 * Start has to run first, as the slots and resets are worked out from the places it records.
 */
#include "levels/RiverCrossing.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

// The far bank mirrors the near one across the river's middle, x = 0.
st::Vec2 RiverCrossing::Slot(size_t i, int side) const {
    // Only x changes sign: a start at (-1.5, 0.4) becomes (1.5, 0.4) on the far bank.
    return side == 0 ? start_[i] : st::Vec2{-start_[i].x, start_[i].y};
}

st::Vec2 RiverCrossing::BoatAt(int side) const {
    return side == 0 ? boatStart_ : st::Vec2{-boatStart_.x, boatStart_.y};
}

void RiverCrossing::Start() {
    start_.clear();
    // An empty entry still gets a place, so start_ keeps the same indices as _passengers and
    // where_.
    for (auto& p : _passengers) start_.push_back(p ? p->transform.position().xy() : st::Vec2{});
    if (_boat) boatStart_ = _boat->transform.position().xy();
    StartOver();
}

void RiverCrossing::StartOver() {
    where_.assign(_passengers.size(), 0);
    side_ = 0;
    rowing_ = eaten_ = false;
    for (size_t i = 0; i < _passengers.size(); ++i)
        if (st::Object* p = _passengers[i].get()) {
            // An eaten passenger was hidden by Meal and has to come back.
            p->SetActive(true);
            p->transform.SetPosition({start_[i].x, start_[i].y, 0});
        }
    if (_boat) _boat->transform.SetPosition({boatStart_.x, boatStart_.y, 0});
}

int RiverCrossing::InBoat() const {
    for (size_t i = 0; i < where_.size(); ++i)
        if (where_[i] == kBoat) return static_cast<int>(i);
    // -1 means the seat is free.
    return -1;
}

bool RiverCrossing::Meal(int bank) {
    // Only neighbours in the list count, so with three passengers the first and the last can be
    // left together. It stops at the first pair found, which gives one verdict for each crossing.
    for (size_t i = 0; i + 1 < _passengers.size(); ++i)
        if (where_[i] == bank && where_[i + 1] == bank) {
            st::Object* eaten = _passengers[i + 1].get();
            if (!eaten) continue;
            eaten->SetActive(false);
            play::Verdict(false, eaten->transform.position().xy());
            return true;
        }
    return false;
}

void RiverCrossing::Row() {
    rowing_ = true;
    rowT_ = 0;
    // Whoever stays behind is alone the moment he pushes off.
    if (Meal(side_)) {
        // The boat rows on after a meal. A row takes 0.8 seconds and the fresh start comes after
        // 1.2, and until then eaten_ blocks new taps and the win.
        eaten_ = true;
        Invoke<&RiverCrossing::StartOver>(kMealSeconds);
    }
}

void RiverCrossing::Arrive() {
    rowing_ = false;
    // The side changes on landing, not on pushing off, so all through the row BoatAt(side_) is
    // still the bank it left.
    side_ = 1 - side_;
    int p = InBoat();
    if (p >= 0) {
        where_[static_cast<size_t>(p)] = side_;
        st::Vec2 at = Slot(static_cast<size_t>(p), side_);
        if (st::Object* o = _passengers[static_cast<size_t>(p)].get())
            o->transform.SetPosition({at.x, at.y, 0});
    }
    // Nobody to take across is no crossing at all.
    if (eaten_ || where_.empty()) return;
    for (int w : where_)
        if (w != 1) return;
    play::Verdict(true, _boat->transform.position().xy());
}

void RiverCrossing::Update() {
    st::Object* boat = _boat.get();
    if (!boat || !play::InPlay()) return;
    if (rowing_) {
        // Held at 1 so the last step ends exactly at the bank: a frame of 0.1 seconds adds 0.125,
        // and eight of them make the crossing.
        rowT_ = std::min(1.f, rowT_ + engine().deltaTime() / kRowSeconds);
        st::Vec2 from = BoatAt(side_), to = BoatAt(1 - side_);
        st::Vec2 at = from + (to - from) * rowT_;
        boat->transform.SetPosition({at.x, at.y, 0});
        int p = InBoat();
        if (p >= 0) {
            st::Vec2 s = at + _seat;
            if (st::Object* o = _passengers[static_cast<size_t>(p)].get())
                o->transform.SetPosition({s.x, s.y, 0});
        }
        if (rowT_ >= 1) Arrive();
        return;
    }
    if (!play::Playing() || eaten_) return;
    if (play::TappedOn(boat) || (_farmer && play::TappedOn(_farmer.get()))) {
        Row();
        return;
    }
    for (size_t i = 0; i < _passengers.size(); ++i) {
        st::Object* p = _passengers[i].get();
        if (!p || !play::TappedOn(p)) continue;
        int inBoat = InBoat();
        if (where_[i] == kBoat) {
            // It gets off on the bank where the boat lies, the same one it boarded from, since
            // Arrive empties the seat after each row.
            where_[i] = side_;
            st::Vec2 at = Slot(i, side_);
            p->transform.SetPosition({at.x, at.y, 0});
        } else if (where_[i] == side_ && inBoat < 0) {
            where_[i] = kBoat;
            st::Vec2 s = BoatAt(side_) + _seat;
            p->transform.SetPosition({s.x, s.y, 0});
        }
        // On the far bank, or with the seat taken, it only wobbles.
        return;
    }
}

void RiverCrossing::Register() {
    ST_REGISTER(RiverCrossing, _boat, _farmer, _passengers, _seat)
        .Method("StartOver", &RiverCrossing::StartOver);
}
