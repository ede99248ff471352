#pragma once
#include <memory>

#include "platform/objects/Runtime.h"

namespace kelvane {

// A run-wide slot for a service that another part of the game plugs in (the audio controller behind the
// settings, the data manager behind the game manager, ...). Until something is plugged in, the slot holds
// the interface itself, whose methods do nothing (or the plain default), so a caller never meets null.
// Slots live in the current run, so every test starts from the do-nothing services.
//
//   ServiceSlot<SettingsManager::Hooks>::Set(std::make_shared<AudioSettingsHooks>());
//   ServiceSlot<SettingsManager::Hooks>::Get().OnChangeEnableMusic(true);
template <class Interface>
class ServiceSlot {
public:
    static Interface& Get()
    {
        ServiceSlot& slot = Runtime::Current().Extension<ServiceSlot>();
        if (!slot.m_service) {
            slot.m_service = std::make_shared<Interface>();
        }
        return *slot.m_service;
    }
    // A null service puts the do-nothing default back.
    static void Set(std::shared_ptr<Interface> service) { Runtime::Current().Extension<ServiceSlot>().m_service = std::move(service); }

private:
    std::shared_ptr<Interface> m_service;
};

// The service in the slot of `Interface`: Link<GameManagerLinks::UI>().UpdateScore().
template <class Interface>
Interface& Link()
{
    return ServiceSlot<Interface>::Get();
}

} // namespace kelvane
