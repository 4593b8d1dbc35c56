#pragma once
// Level 47: the farmer rows across with one passenger at a time. Each passenger eats the next one in the
// list (the wolf the goat, the goat the cabbage) when the two are left on a bank without him. A tap on a
// passenger by the boat puts it in or takes it out; a tap on the farmer rows across, and a passenger steps
// off on arrival. Everyone across wins; a meal is a wrong try, and everything goes back to the start.
#include <vector>

#include "engine/core/Engine.h"

class RiverCrossing : public st::Component {
  public:
    static constexpr float kRowSeconds = 0.8f;
    static constexpr float kMealSeconds = 1.2f;  // from the meal to the fresh start

    st::Ref<st::Object> _boat;
    st::Ref<st::Object> _farmer;                   // tapped, he rows across (so does a tap on the boat)
    std::vector<st::Ref<st::Object>> _passengers;  // each eats the next when left alone with it
    st::Vec2 _seat{0.35f, 0.4f};                   // where a passenger sits, from the boat's middle

    void Start() override;
    void Update() override;
    void StartOver();
    // Where passenger i is: 0 the near bank, 1 the far bank, 2 the boat.
    int where(size_t i) const { return where_[i]; }
    int boatSide() const { return side_; }
    bool rowing() const { return rowing_; }
    static void Register();

  private:
    static constexpr int kBoat = 2;
    st::Vec2 Slot(size_t i, int side) const;  // passenger i's place on a bank
    st::Vec2 BoatAt(int side) const;
    int InBoat() const;
    void Row();
    void Arrive();
    bool Meal(int bank);  // someone is eaten on this bank

    std::vector<st::Vec2> start_;
    std::vector<int> where_;
    st::Vec2 boatStart_;
    int side_ = 0;
    bool rowing_ = false;
    bool eaten_ = false;
    float rowT_ = 0;
};
