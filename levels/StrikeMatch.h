#pragma once
// A match lights only when struck: its head must be dragged along the rough strip of the matchbox (the strip
// lies level), in one stroke, before it is any use. Lit, it lights the candle as soon as its head comes to the wick; unlit it
// does nothing there.
#include "engine/core/Engine.h"

class StrikeMatch : public st::Component {
  public:
    st::Ref<st::Object> _match;        // dragged by its draggable answer
    st::Vec2 _head;                    // the match head, in the match's own space
    st::Ref<st::Object> _matchFlame;   // hidden until struck
    st::Ref<st::Object> _strip;        // the rough strip: a rectangle of `_stripSize` around it
    st::Vec2 _stripSize{1.2f, 0.3f};
    float _strikeLength = 0.6f;        // how far the head must rub sideways along the strip in one stroke
    st::Ref<st::Object> _wick;
    st::Ref<st::Object> _candleFlame;  // hidden until lit
    float _reach = 0.5f;               // the head strictly closer than this to the wick lights it

    void Start() override;
    void Update() override;
    bool lit() const { return _lit; }
    float rubbed() const { return _rubbed; }
    st::Vec2 HeadPoint() const;
    bool OnStrip(st::Vec2 p) const;
    static void Register();

  private:
    bool _lit = false;
    bool _onStrip = false;  // the head was on the strip last frame
    float _rubbed = 0;
    st::Vec2 _lastHead;
};
