/*
 * Counts taps on two images down towards zero and shows them counting up on two labels. Update
 * matches the released object by name and hands it to TapOne or TapTwo; either may give the wrong
 * verdict and restore the counts through ResetLv, and only then is the win tested. Start has to
 * run first, as it saves the numbers ResetLv puts back. The first label belongs to the play
 * screen, while the second is a copy made on demand.
 */
#include "levels/LevelScript_53.h"

#include "core/Play.h"
#include "core/UiControllers.h"
#include "engine/core/RegisterClass.h"

namespace {
constexpr float kLabelLeft = 1;  // world units from the image to its counter
st::Vec2 At(const st::Ref<st::Object>& o) {
    return o ? o->transform.position().xy() : st::Vec2{};
}
bool Is(const st::Object* picked, const st::Ref<st::Object>& o) {
    return picked && o && picked->name == o->name;
}
void SetColor(const st::Ref<st::SpriteRenderer>& r, st::Color c) {
    if (r) r->color = c;
}
}  // namespace

st::UiText* LevelScript_53::FirstLabel() {
    UiControllers* ui = UiControllers::Instance.get();
    // The label sits at index 1, so the array needs two entries; with fewer, callers get null and
    // go on without a counter.
    return ui && ui->_arrTextShowCountNum.size() > 1 ? ui->_arrTextShowCountNum[1].get() : nullptr;
}

st::Vec3 LevelScript_53::LabelPoint(const st::Object& image) const {
    st::Vec3 p = image.transform.position();
    st::Vec3 s = engine().camera().WorldToScreenPoint({p.x - kLabelLeft, p.y, 0});
    return {s.x, s.y, 0};
}

void LevelScript_53::Start() {
    tempNumOne = _numOne;
    tempNumTwo = _numTwo;
    if (_image_One) spriteRenderer_One = _image_One->GetComponent<st::SpriteRenderer>();
    if (_image_Two) spriteRenderer_Two = _image_Two->GetComponent<st::SpriteRenderer>();
    SetColor(spriteRenderer_One, kYellow);
    SetColor(spriteRenderer_Two, kBlue);
}

void LevelScript_53::Update() {
    if (!play::Playing() || _checkDone) return;
    st::Object* picked = play::Released();
    if (!picked) return;
    if (Is(picked, _image_One)) TapOne();
    if (Is(picked, _image_Two)) TapTwo();
    // Tested after the taps: a wrong tap that brought _numTwo to 0 has already had it restored by
    // ResetLv, so it does not win as well, given an authored number above 0.
    if (_numTwo <= 0) {
        play::Verdict(true, At(_image_Two));
        _checkDone = true;
        if (_txt_2) engine().Destroy(&_txt_2->gameObject(), 0.5f);
    }
}

void LevelScript_53::TapOne() {
    ++_count_1;
    --_numOne;
    if (st::UiText* label = FirstLabel()) {
        if (!label->gameObject().activeSelf()) {
            label->gameObject().SetActive(true);
            label->transform().SetPosition(LabelPoint(*_image_One));
        }
        label->text = std::to_string(_count_1);
    }
    // With _numOne authored as 3, the third tap leaves 0 and is fine; the fourth leaves -1 and is
    // wrong.
    if (_numOne < 0) {
        play::Verdict(false, At(_image_One));
        ResetLv();
    }
}

void LevelScript_53::TapTwo() {
    ++_count_2;
    if (!_txt_2) {
        st::UiText* first = FirstLabel();
        UiControllers* ui = UiControllers::Instance.get();
        if (first && ui && ui->_panelGamePlay) {
            st::Object* copy = engine().Instantiate(first->gameObject(), &ui->_panelGamePlay->transform);
            // The first label may still be hidden when it is copied, so the copy is switched on by
            // itself.
            copy->SetActive(true);
            copy->transform.SetPosition(LabelPoint(*_image_Two));
            _txt_2 = copy->GetComponent<st::UiText>();
        }
    }
    if (_txt_2) _txt_2->text = std::to_string(_count_2);
    --_numTwo;
    if (_numOne > 0 || (spriteRenderer_Two && spriteRenderer_Two->color == kYellow)) {
        play::Verdict(false, At(_image_Two));
        ResetLv();
    }
    if (_numTwo == 2) {
        SetColor(spriteRenderer_Two, kYellow);
        // A call still pending from an earlier round would turn the image blue before this yellow
        // second is over, so it is dropped first.
        CancelInvoke<&LevelScript_53::SetColorImage>();
        Invoke<&LevelScript_53::SetColorImage>(1);
    }
}

// Leaves the labels in place and the colours alone: a pending SetColorImage still brings the blue
// back.
void LevelScript_53::ResetLv() {
    _count_1 = 0;
    _count_2 = 0;
    if (_txt_2) _txt_2->text.clear();
    if (st::UiText* label = FirstLabel()) label->text.clear();
    _numOne = tempNumOne;
    _numTwo = tempNumTwo;
}

void LevelScript_53::SetColorImage() {
    SetColor(spriteRenderer_Two, kBlue);
}

void LevelScript_53::OnDestroy() {
    // The second counter hangs on the play screen, not on the level: it leaves with the level.
    if (_txt_2) engine().Destroy(&_txt_2->gameObject());
}

void LevelScript_53::Register() {
    ST_REGISTER(LevelScript_53, _image_One, _image_Two, _numOne, _numTwo)
        .Method("SetColorImage", &LevelScript_53::SetColorImage)
        .Method("ResetLv", &LevelScript_53::ResetLv);
}
