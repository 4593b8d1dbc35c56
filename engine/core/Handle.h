#pragma once
// Weak handles: every reference between objects and components goes through one of these, so a destroyed
// target reads as absent instead of dangling.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace st {

class Node;

// Slot table shared by every object and component of the process; a slot's generation moves on when its
// node dies, which invalidates all handles to it.
class HandleTable {
public:
    struct Id {
        uint32_t index = 0, generation = 0;  // generation 0 is never live
        bool operator==(const Id&) const = default;
    };
    static Id Add(Node* node);
    static void Remove(Id id);
    static Node* Find(Id id) {
        auto& s = Slots();
        if (id.generation == 0 || id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.node : nullptr;
    }

private:
    struct Slot {
        Node* node = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};

// Base of objects and components: owns its handle slot.
class Node {
public:
    Node() : id_(HandleTable::Add(this)) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node() { HandleTable::Remove(id_); }
    HandleTable::Id handleId() const { return id_; }

private:
    HandleTable::Id id_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) : id_(target ? target->handleId() : HandleTable::Id{}) {}
    template <class U>
    Ref(const Ref<U>& other) : id_(other.id()) {
        static_assert(std::is_base_of_v<T, U>);
    }

    T* get() const { return static_cast<T*>(HandleTable::Find(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    HandleTable::Id id() const { return id_; }

private:
    HandleTable::Id id_;
};

}  // namespace st
