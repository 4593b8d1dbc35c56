#pragma once
// A tap target that fades a little with every press; nearly invisible, the level is won at the release.
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

class Cigarette : public st::Component {
  public:
    void Start() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    // Back to the opacity of the first frame (a level may undo the fading after a wrong guess).
    void Restore();
    float opacity() const { return _valueA; }
    static void Register();

  private:
    st::Ref<st::SpriteRenderer> _spriteRenderer;
    // Single precision on purpose: 1 - 4 x 0.2 stays just above 0.2, so the fourth tap does not win.
    float _valueA = 1;
    float _startA = 1;
};
