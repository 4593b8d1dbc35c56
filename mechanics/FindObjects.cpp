/*
 * Finds are made by name: a release on a picked object is compared with each list entry, and a
 * match lowers the count, renames the entry, dresses the top row and shows the mark. Update does
 * the gating; CheckChooseDone itself tests neither the release nor whether the level is open, so a
 * direct caller must.
 */
#include "mechanics/FindObjects.h"

#include <algorithm>

#include "core/Play.h"
#include "core/UiControllers.h"
#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"

void FindObjects::Start() {
    // The list's size replaces any count set beforehand. An empty list gives 0 but no win, as the
    // verdict comes only with a find.
    _numObject = static_cast<int>(_arrObject.size());
}

bool FindObjects::ReleasedOnPick() const {
    return play::Playing() && play::Released();
}

void FindObjects::Update() {
    if (ReleasedOnPick()) CheckChooseDone();
}

void FindObjects::CheckChooseDone() {
    st::Object* pick = play::Picked();
    if (!pick) return;
    st::Object& picked = *pick;
    for (size_t i = 0; i < _arrObject.size(); ++i) {
        st::Object* entry = _arrObject[i].get();
        // The rename below changes picked as well when it is the entry itself, so later entries do
        // not match in the same pass.
        if (!entry || picked.name != entry->name || picked.name == kFound) continue;
        --_numObject;
        entry->name = kFound;
        if (!_arrObjectShowTop.empty() && i < _arrObjectShowTop.size() && _arrObjectShowTop[i] &&
            play::RightEffect()) {
            st::Vec3 p = engine().camera().WorldToScreenPoint(_arrObjectShowTop[i]->transform.position());
            st::Object* fx = engine().Instantiate(*play::RightEffect(), {p.x, p.y, 0}, {0, 0, 0});
            st::Object* panel = UiControllers::Instance ? UiControllers::Instance->_panelGamePlay.get() : nullptr;
            if (panel) fx->transform.SetParent(&panel->transform, true);
        }
        if (i < _arrObjectShowTop.size()) FillSlot(i, picked);
        if (st::Transform* mark = picked.transform.GetChild(0)) mark->gameObject().SetActive(true);
        if (_numObject == 0) play::Verdict(true);
    }
}

void FindObjects::FillSlot(size_t i, const st::Object& found) {
    st::Object* slot = _arrObjectShowTop[i].get();
    auto* to = slot ? slot->GetComponent<st::SpriteRenderer>() : nullptr;
    auto* from = found.GetComponent<st::SpriteRenderer>();
    if (!to || !to->sprite || !from || !from->sprite) return;
    // Both sizes are read before the slot's sprite is replaced, or the room would be that of the
    // new picture.
    st::Vec2 room = to->sprite->size, size = from->sprite->size;
    // The smaller ratio keeps the whole picture inside: a 4 by 4 find in a 2 by 1 slot gives 0.5
    // and 0.25, so 0.25 is used.
    float fit = std::min(room.x / size.x, room.y / size.y);
    st::Vec3 s = slot->transform.localScale();
    to->sprite = from->sprite;
    to->color = from->color;
    slot->transform.SetLocalScale({s.x * fit, s.y * fit, s.z});
}

void FindObjects::Register() {
    ST_REGISTER(FindObjects, _arrObject, _numObject, _arrObjectShowTop)
        .Method("CheckChooseDone", &FindObjects::CheckChooseDone);
}
