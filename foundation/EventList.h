#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace kelvane {

// One listener list of the event hub. A listener is an object and one of its methods; two listeners are
// equal when both are. The list is replaced as a whole on every change, and a raise walks the list it
// read at its start, so (un)subscribing during a raise takes effect from the next raise.
// Listeners that expose aliveToken() (components) are tied to their lifetime: once destroyed they are
// never called again, even if they never unsubscribed.
template <class... Args>
class EventList {
public:
    template <class T>
    void Subscribe(T* object, void (T::*method)(Args...))
    {
        auto next = std::make_shared<std::vector<Listener>>(Snapshot());
        Prune(*next);
        next->push_back(MakeListener(object, method));
        m_list = std::move(next);
    }

    // Removes the last equal listener; does nothing when there is none.
    template <class T>
    void Unsubscribe(T* object, void (T::*method)(Args...))
    {
        const Listener key = MakeListener(object, method);
        const auto& current = Snapshot();
        for (auto i = current.size(); i-- > 0;) {
            if (current[i].SameAs(key)) {
                auto next = std::make_shared<std::vector<Listener>>(current);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                Prune(*next);
                m_list = std::move(next);
                return;
            }
        }
    }

    void Raise(Args... args) const
    {
        const std::shared_ptr<const std::vector<Listener>> snapshot = m_list;
        if (!snapshot) {
            return;
        }
        for (const Listener& listener : *snapshot) {
            if (listener.tracked && listener.alive.expired()) {
                continue;
            }
            listener.call(args...);
        }
    }

    // Listeners whose objects are still alive.
    std::size_t Count() const
    {
        std::size_t count = 0;
        for (const Listener& listener : Snapshot()) {
            count += (listener.tracked && listener.alive.expired()) ? 0 : 1;
        }
        return count;
    }
    void Clear() { m_list.reset(); }

private:
    using MethodBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    struct Listener {
        const void* object = nullptr;
        std::type_index type = typeid(void);
        MethodBytes method{};
        std::weak_ptr<const void> alive;
        bool tracked = false;
        std::function<void(Args...)> call;

        bool SameAs(const Listener& other) const
        {
            return object == other.object && type == other.type && method == other.method;
        }
    };

    template <class T>
    static Listener MakeListener(T* object, void (T::*method)(Args...))
    {
        static_assert(sizeof(method) <= sizeof(MethodBytes), "method pointer does not fit");
        Listener listener;
        listener.object = object;
        listener.type = std::type_index(typeid(T));
        std::memcpy(listener.method.data(), &method, sizeof(method));
        if constexpr (requires { object->aliveToken(); }) {
            listener.alive = object->aliveToken();
            listener.tracked = true;
        }
        listener.call = [object, method](Args... args) { (object->*method)(args...); };
        return listener;
    }

    static void Prune(std::vector<Listener>& list)
    {
        std::erase_if(list, [](const Listener& l) { return l.tracked && l.alive.expired(); });
    }

    const std::vector<Listener>& Snapshot() const
    {
        static const std::vector<Listener> EMPTY;
        return m_list ? *m_list : EMPTY;
    }

    std::shared_ptr<const std::vector<Listener>> m_list;
};

} // namespace kelvane
