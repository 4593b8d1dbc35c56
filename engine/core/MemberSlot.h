#pragma once
// A member pointer with its type erased, so registration and typed delayed calls need no template code of
// their own per member (that code dominated the build time of every component file).
namespace st {

struct MemberSlot {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)];
    bool operator==(const MemberSlot& o) const { return __builtin_memcmp(bytes, o.bytes, sizeof bytes) == 0; }
};

template <class M>
MemberSlot ToSlot(M member) {
    static_assert(sizeof(M) <= sizeof(MemberSlot::bytes));
    MemberSlot slot{};
    __builtin_memcpy(slot.bytes, &member, sizeof member);
    return slot;
}

template <class M>
M FromSlot(const MemberSlot& slot) {
    M member;
    __builtin_memcpy(&member, slot.bytes, sizeof member);
    return member;
}

}  // namespace st
