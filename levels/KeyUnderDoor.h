#pragma once
// Level 76: the door is locked and its key sits in the lock on the far side; its end shows in the keyhole.
// The newspaper let go at the gap under the door slides half under it. The pencil let go at the keyhole
// pushes the key out: it drops on the far side, onto the paper if the paper is under the door, else onto
// the floor out of reach, a wrong try, and a moment later the key is back in the lock. The paper pulled
// back out brings the key on it, and the key let go at the keyhole opens the door. Anything let go
// elsewhere goes back to where it lay.
#include "engine/core/Engine.h"

class KeyUnderDoor : public st::Component {
  public:
    static constexpr int kUnderOrder = 1;  // drawn behind the door while under it
    static constexpr int kFreeOrder = 6;   // in front of everything while it lies or is carried

    st::Ref<st::Object> _paper;
    st::Ref<st::Object> _pencil;
    st::Ref<st::Object> _key;     // hidden until the paper brings it out
    st::Ref<st::Object> _keyEnd;  // the key's end in the keyhole, seen from this side
    st::Ref<st::Object> _keyhole;
    st::Ref<st::Object> _gap;  // where the paper lies half under the door
    float _reach = 0.6f;       // let go this close to its target, a thing is used there
    float _pullOut = 0.35f;    // the paper let go this far from the gap has been pulled out
    float _keyBackSeconds = 1;
    st::Vec2 _keyOnPaper{0.1f, 0.02f};  // where the key lies on the paper, from its middle

    void Start() override;
    void Update() override;
    // The key lost on the far side is back in the lock (the delayed call "KeyBack").
    void KeyBack();
    bool paperUnder() const { return paperUnder_; }
    bool keyOnPaper() const { return keyOnPaper_; }
    bool keyOut() const { return keyOut_; }
    static void Register();

  private:
    void Release(st::Object& o);
    void SetOrder(int order);

    st::Vec3 paperHome_, pencilHome_;
    bool paperUnder_ = false, keyOnPaper_ = false, keyOut_ = false, keyLost_ = false;
};
