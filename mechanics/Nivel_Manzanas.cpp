#include "mechanics/Nivel_Manzanas.h"

#include "core/Play.h"
#include "engine/core/Registry.h"
#include "mechanics/ShakeControl.h"

void Nivel_Manzanas::Update() {
    if (play::Playing()) {
        if (ShakeControl* shake = ShakeControl::Instance.get()) {
            shake->CheckShake();
            if (shake->_checkShake && _listmanzanas) _listmanzanas->SetActive(true);
        }
    }
    if (ReleasedOnPick()) CheckChooseDone();
}

void Nivel_Manzanas::Register() {
    using List = std::vector<st::Ref<st::Object>>;
    st::ClassRegistry::Get()
        .Add<Nivel_Manzanas>("Nivel_Manzanas")
        .Field("_listmanzanas", &Nivel_Manzanas::_listmanzanas)
        .Field<List>("_arrObject", &FindObjects::_arrObject)
        .Field<int>("_numObject", &FindObjects::_numObject)
        .Field<List>("_arrObjectShowTop", &FindObjects::_arrObjectShowTop)
        .Method("CheckChooseDone", &FindObjects::CheckChooseDone);
}
