#pragma once
// Merge: drop one object of the group onto another and the smaller vanishes while the larger grows by a
// third of it. When one is left, a tap on it is right (through its draggable answer).
#include "engine/core/Engine.h"

class LevelScript_3 : public st::Component {
  public:
    st::Ref<st::Object> _listobject;

    void Update() override;
    void UpdateScale(st::Object* _objectSelected, st::Object* _object_Target, float _minDistance);
    st::Object* currentObject() const { return _currentObject.get(); }
    float valueScale() const { return _valueScale; }
    static void Register();

  private:
    void RaiseOrder(st::Object* o, int by);
    st::Ref<st::Object> _currentObject;
    st::Ref<st::Object> _raised;  // drawn kLift orders higher since the press
    bool _isup = false;
    float _valueScale = 0;
};
