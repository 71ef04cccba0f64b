// EnumNames: an enumeration's names in one table, giving the name of a value and the value of a name.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace quill::platform {

// The names of an enumeration whose values run 0 .. N - 1 without gaps, in value order. Declare the table
// next to the enumeration and make it findable with a NamesOf function in the enumeration's namespace:
//
//     enum class SceneType : int32_t { Garden = 0, Puzzle = 1, ThreeMatch = 2 };
//     inline constexpr auto SceneTypeNames =
//         platform::MakeEnumNames<SceneType>("Garden", "Puzzle", "ThreeMatch");
//     constexpr const auto& NamesOf(SceneType) { return SceneTypeNames; }
//
// Then EnumName(SceneType::Puzzle) is "Puzzle" and ParseEnum<SceneType>("Puzzle") is SceneType::Puzzle.
// A table with an empty or repeated name does not compile.
template <typename E, size_t N>
class EnumNames {
    static_assert(std::is_enum_v<E>);

public:
    consteval explicit EnumNames(const std::array<std::string_view, N>& names) : names_(names) {
        for (size_t i = 0; i < N; ++i) {
            if (names_[i].empty()) throw "an enumeration name is empty";
            for (size_t j = 0; j < i; ++j) {
                if (names_[i] == names_[j]) throw "an enumeration name is repeated";
            }
            values_[i] = static_cast<E>(i);
        }
    }

    static constexpr size_t size() { return N; }

    // The value's name; empty for a value outside the enumeration.
    constexpr std::string_view Name(E value) const {
        const auto index = static_cast<std::underlying_type_t<E>>(value);
        if (index < 0 || static_cast<size_t>(index) >= N) return {};
        return names_[static_cast<size_t>(index)];
    }

    // The value named exactly `name` (no numbers, no surrounding spaces); ASCII case is ignored on request.
    constexpr std::optional<E> Parse(std::string_view name, bool ignoreCase = false) const {
        for (size_t i = 0; i < N; ++i) {
            if (SameName(names_[i], name, ignoreCase)) return values_[i];
        }
        return std::nullopt;
    }

    // Every value in value order.
    constexpr const std::array<E, N>& Values() const { return values_; }

private:
    // ASCII only, independent of the C locale: the names are identifiers.
    static constexpr char Lower(char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    static constexpr bool SameName(std::string_view a, std::string_view b, bool ignoreCase) {
        if (!ignoreCase || a.size() != b.size()) return a == b;
        for (size_t i = 0; i < a.size(); ++i) {
            if (Lower(a[i]) != Lower(b[i])) return false;
        }
        return true;
    }

    std::array<std::string_view, N> names_;
    std::array<E, N> values_{};
};

template <typename E, typename... Names>
consteval EnumNames<E, sizeof...(Names)> MakeEnumNames(const Names&... names) {
    return EnumNames<E, sizeof...(Names)>({std::string_view(names)...});
}

// An enumeration with a table found through NamesOf.
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
    { NamesOf(value).Name(value) } -> std::same_as<std::string_view>;
};

template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    return NamesOf(value).Name(value);
}

template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view name, bool ignoreCase = false) {
    return NamesOf(E{}).Parse(name, ignoreCase);
}

template <NamedEnum E>
constexpr const auto& EnumValues() {
    return NamesOf(E{}).Values();
}

template <NamedEnum E>
inline constexpr size_t EnumCount = std::remove_cvref_t<decltype(NamesOf(E{}))>::size();

}  // namespace quill::platform
