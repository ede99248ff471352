#pragma once
#include <memory>
#include <vector>

namespace kelvane {

// Non-owning handle to a game object or component that knows when its target is gone.
// Objects own an alive token; a Ref keeps only a weak view of it, so a destroyed target reads as null
// instead of dangling.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, std::weak_ptr<const void> alive) : m_target(target), m_alive(std::move(alive)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : m_target(other.m_target), m_alive(other.m_alive) {}

    T* get() const { return (m_target && !m_alive.expired()) ? m_target : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True once the target has been destroyed (false for a Ref that never had one).
    bool IsStale() const { return m_target != nullptr && m_alive.expired(); }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // Used when a template is copied: the same field in the copy points into the copy.
    T* rawTarget() const { return m_target; }

private:
    template <class U>
    friend class Ref;
    T* m_target = nullptr;
    std::weak_ptr<const void> m_alive;
};

// The targets of `refs` that are still alive, in order.
template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& refs)
{
    std::vector<T*> out;
    for (const Ref<T>& ref : refs) {
        if (T* item = ref.get()) {
            out.push_back(item);
        }
    }
    return out;
}

} // namespace kelvane
