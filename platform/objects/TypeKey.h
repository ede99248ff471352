#pragma once
#include <type_traits>

namespace kelvane {

template <class T>
struct TypeKeyOf {
    static constexpr char key = 0;
};

// A key for type T (const and volatile aside, as typeid), for per-run tables read many times a frame:
// its address is T's alone in the program, so it hashes and compares as a pointer does, where a
// std::type_index hashes and compares the type's name.
template <class T>
const void* TypeKey()
{
    return &TypeKeyOf<std::remove_cv_t<T>>::key;
}

} // namespace kelvane
