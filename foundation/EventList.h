#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <typeindex>
#include <vector>

namespace kelvane {

// One listener list of the event hub. A listener is an object and one of its methods; two listeners are
// equal when both are. A raise calls the listeners that were in the list when it started, so
// (un)subscribing during a raise takes effect from the next raise.
// Listeners that expose aliveToken() (components) are tied to their lifetime: once destroyed they are
// never called again, even if they never unsubscribed.
//
// The list is one vector that keeps its capacity, so once it has held its largest number of listeners,
// subscribing and unsubscribing allocate nothing (pooled objects subscribe on every enable). While a raise
// is running, an unsubscribed listener stays in place, marked with the moment it left; the raises that
// started before that moment still call it, later ones skip it, and the outermost raise removes the marked
// ones when it ends. Subscribing appends, which a running raise never reaches: it walks only as far as the
// list was long at its start.
template <class... Args>
class EventList {
public:
    template <class T>
    void Subscribe(T* object, void (T::*method)(Args...))
    {
        if (m_raising == 0) {
            Compact();
        }
        m_listeners.push_back(MakeListener(object, method));
    }

    // Removes the last equal listener; does nothing when there is none.
    template <class T>
    void Unsubscribe(T* object, void (T::*method)(Args...))
    {
        const Listener key = MakeListener(object, method);
        for (auto i = m_listeners.size(); i-- > 0;) {
            Listener& listener = m_listeners[i];
            if (listener.removedAt == 0 && listener.SameAs(key)) {
                Remove(i);
                return;
            }
        }
    }

    void Raise(Args... args)
    {
        const std::size_t count = m_listeners.size();
        const std::uint64_t startedAt = m_clock;
        const RaiseScope scope(*this);
        for (std::size_t i = 0; i < count; ++i) {
            // A listener may subscribe and grow the vector during its call: take what the call needs first.
            const Listener& listener = m_listeners[i];
            if ((listener.removedAt != 0 && listener.removedAt <= startedAt) ||
                (listener.tracked && listener.alive.expired())) {
                continue;
            }
            const Thunk thunk = listener.thunk;
            void* const object = listener.object;
            const MethodBytes method = listener.method;
            thunk(object, method, args...);
        }
    }

    // Listeners in the list whose objects are still alive.
    std::size_t Count() const
    {
        std::size_t count = 0;
        for (const Listener& listener : m_listeners) {
            count += (listener.removedAt != 0 || (listener.tracked && listener.alive.expired())) ? 0 : 1;
        }
        return count;
    }

    void Clear()
    {
        for (std::size_t i = m_listeners.size(); i-- > 0;) {
            if (m_listeners[i].removedAt == 0) {
                Remove(i);
            }
        }
    }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    using Thunk = void (*)(void* object, const MethodBytes& method, Args... args);

    struct Listener {
        void* object = nullptr;
        std::type_index type = typeid(void);
        MethodBytes method{};
        Thunk thunk = nullptr;
        std::weak_ptr<const void> alive;
        bool tracked = false;
        std::uint64_t removedAt = 0; // 0 while subscribed; else the clock value its removal took

        bool SameAs(const Listener& other) const
        {
            return object == other.object && type == other.type && method == other.method;
        }
    };

    template <class T>
    static void Call(void* object, const MethodBytes& bytes, Args... args)
    {
        void (T::*method)(Args...) = nullptr;
        std::memcpy(&method, bytes.data(), sizeof(method));
        (static_cast<T*>(object)->*method)(args...);
    }

    template <class T>
    static Listener MakeListener(T* object, void (T::*method)(Args...))
    {
        static_assert(sizeof(method) <= sizeof(MethodBytes), "method pointer does not fit");
        Listener listener;
        listener.object = object;
        listener.type = std::type_index(typeid(T));
        std::memcpy(listener.method.data(), &method, sizeof(method));
        listener.thunk = &Call<T>;
        if constexpr (requires { object->aliveToken(); }) {
            listener.alive = object->aliveToken();
            listener.tracked = true;
        }
        return listener;
    }

    // Counts a running raise; the outermost one drops the marked listeners as it ends, however it ends.
    struct RaiseScope {
        explicit RaiseScope(EventList& owner) : list(owner) { ++list.m_raising; }
        ~RaiseScope()
        {
            if (--list.m_raising == 0 && list.m_marked) {
                list.Compact();
            }
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        EventList& list;
    };

    // Outside a raise the listener goes at once; during one it is marked, for the running raises.
    void Remove(std::size_t index)
    {
        if (m_raising == 0) {
            m_listeners.erase(m_listeners.begin() + static_cast<std::ptrdiff_t>(index));
            return;
        }
        m_listeners[index].removedAt = ++m_clock;
        m_marked = true;
    }

    // Drops the marked listeners and those whose objects are gone, keeping the order and the capacity.
    void Compact()
    {
        std::erase_if(m_listeners, [](const Listener& l) {
            return l.removedAt != 0 || (l.tracked && l.alive.expired());
        });
        m_marked = false;
    }

    std::vector<Listener> m_listeners;
    int m_raising = 0;        // raises running on this list (a listener may raise it again)
    std::uint64_t m_clock = 0; // counts removals made during raises
    bool m_marked = false;     // some listener is marked as removed
};

} // namespace kelvane
