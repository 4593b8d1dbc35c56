#pragma once
// A scroll bar (value 0..1) and a scroll view that moves its content by drags and the wheel. Value 0
// shows the start of the content (its top for a vertical view, its left for a horizontal one), or its end
// on a reversed bar.
#include "engine/ui/Ui.h"

namespace st {

class UiScrollbar : public Component {
  public:
    float value = 0;
    Ref<UiRect> handle;  // moved along the bar to show the value; optional
    bool vertical = true;
    bool reversed = false;  // value 1 at the top (or left) end
    void SetValue(float v) { value = Clamp01(v); }
    // 0 at the top (or left) end whichever way the value runs.
    float position() const { return reversed ? 1 - value : value; }
    bool ReceivesPointerEvents() const override { return true; }
    void OnDrag(const PointerEventData& e) override;
    void Update() override;
    static void Register();

  private:
    float Travel() const;  // pixels the handle can move
};

class UiScrollView : public Component {
  public:
    DrawRole drawRole() const override { return DrawRole::ScrollView; }
    static constexpr int kExecutionOrder = 60;  // after the grid has placed the content

    Ref<UiRect> content;  // anchored at the view's top (or left); moved to scroll
    Ref<UiScrollbar> scrollbar;
    bool vertical = true;
    float wheelSpeed = 60;  // reference pixels per wheel step

    // 0..1 from the start of the content; kept in the scroll bar when there is one.
    float normalizedPosition() const { return scrollbar ? scrollbar->position() : value_; }
    void SetNormalizedPosition(float v);
    // How far the content reaches past the view, in reference pixels (0 when it fits).
    float ScrollRange() const;
    // Scrolls the least that shows the content from `from` to `to` (reference pixels from its start) whole,
    // or its start when it is longer than the view.
    void ShowSpan(float from, float to);
    void Apply();

    bool ReceivesPointerEvents() const override { return true; }
    void OnDrag(const PointerEventData& e) override;
    void Update() override;
    static void Register();

  private:
    float value_ = 0;
    float applied_ = -1;
};

}  // namespace st
