/*
 * Keeps nodes in numbered slots and reuses freed ones, last freed first, before the table grows.
 */
#include "engine/core/Handle.h"

namespace st {

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<uint32_t>& HandleTable::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

HandleTable::Id HandleTable::Add(Node* node) {
    auto& s = Slots();
    auto& f = FreeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].node = node;
    return {index, s[index].generation};
}

void HandleTable::Remove(Id id) {
    auto& s = Slots();
    // An Id that is stale or already removed stops here, so a slot cannot enter the free list
    // twice.
    if (id.index >= s.size() || s[id.index].generation != id.generation) return;
    s[id.index].node = nullptr;
    // A counter that wraps skips 0, the generation Find rejects.
    if (++s[id.index].generation == 0) s[id.index].generation = 1;
    FreeList().push_back(id.index);
}

}  // namespace st
