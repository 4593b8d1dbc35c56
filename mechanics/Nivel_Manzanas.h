#pragma once
// Find the objects, but they are hidden in a group until the phone is shaken: the first shake the scene's
// detector reports shows the group for good, and the finding goes on as in FindObjects.
#include "mechanics/FindObjects.h"

class Nivel_Manzanas : public FindObjects {
  public:
    st::Ref<st::Object> _listmanzanas;

    void Update() override;
    static void Register();
};
