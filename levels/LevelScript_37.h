#pragma once
// Everything into the box: each answer let go on the box spins, shrinks and is gone, one at a time. The
// question text can be dragged too and must go in as well; the level is won when all of them are in.
// Of its base it keeps only the answer group: no shuffle at the start, none after a wrong verdict.
#include "mechanics/RandomAnswers.h"

class LevelScript_37 : public RandomAnswers {
  public:
    st::Ref<st::Object> _theBox;

    void Start() override;
    void Update() override;
    int count() const { return _count; }
    st::Object* objectSelected() const { return _objectSelected.get(); }
    static void Register();

  private:
    void ObjectToBox(st::Object* object);
    st::Ref<st::Object> _objectSelected;
    int _count = 0;
};
