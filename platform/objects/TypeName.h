#pragma once
#include <string>
#include <typeinfo>

namespace kelvane {

// The class name without namespaces ("GameManager"), used for singleton objects and log texts.
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName()
{
    return TypeName(typeid(T));
}

} // namespace kelvane
