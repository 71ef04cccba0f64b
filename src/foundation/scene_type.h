// SceneType: the game's scenes; each value's name is its scene's name.
#pragma once

#include <cstdint>

#include "platform/enum/enum_names.h"

namespace quill {

enum class SceneType : int32_t { Garden = 0, Puzzle = 1, ThreeMatch = 2 };

// The scene names.
inline constexpr auto SceneTypeNames = platform::MakeEnumNames<SceneType>("Garden", "Puzzle", "ThreeMatch");
constexpr const auto& NamesOf(SceneType) {
    return SceneTypeNames;
}
static_assert(SceneTypeNames.Name(SceneType::ThreeMatch) == "ThreeMatch");

}  // namespace quill
