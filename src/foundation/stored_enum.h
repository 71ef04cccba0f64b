// StoredEnum: what the settings store needs of an enumeration kept in lists and dictionaries.
#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace quill {

// Specialised next to each enumeration that is stored by value: the type name written into the stored
// message (part of the stored form: never rename) and the value range a read accepts (0 .. count - 1).
template <typename E>
struct StoredEnum;

template <typename E>
concept StorableEnum = std::is_enum_v<E> && requires {
    { StoredEnum<E>::typeName } -> std::convertible_to<std::string_view>;
    { StoredEnum<E>::count } -> std::convertible_to<int32_t>;
};

}  // namespace quill
