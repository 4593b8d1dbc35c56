/*
 * While the level is in play, polls the shared shake detector each frame and shows the list on a
 * shake; releases on the pick go to the inherited check.
 */
#include "mechanics/Nivel_Manzanas.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/ShakeControl.h"

void Nivel_Manzanas::Update() {
    if (play::Playing()) {
        if (ShakeControl* shake = ShakeControl::Instance.get()) {
            shake->CheckShake();
            if (shake->_checkShake && _listmanzanas) _listmanzanas->SetActive(true);
        }
    }
    // Outside the play test, so a release is handed on whether or not a detector exists.
    if (ReleasedOnPick()) CheckChooseDone();
}

void Nivel_Manzanas::Register() {
    ST_REGISTER(Nivel_Manzanas, _listmanzanas, _arrObject, _numObject, _arrObjectShowTop)
        .Method("CheckChooseDone", &FindObjects::CheckChooseDone);
}
