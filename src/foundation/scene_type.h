// SceneType: the game's scenes; each value's name is its scene's name.
#pragma once

#include <cstdint>
#include <string_view>

namespace quill {

enum class SceneType : int32_t { Garden = 0, Puzzle = 1, ThreeMatch = 2 };

constexpr std::string_view SceneTypeName(SceneType type) {
    switch (type) {
        case SceneType::Garden: return "Garden";
        case SceneType::Puzzle: return "Puzzle";
        case SceneType::ThreeMatch: return "ThreeMatch";
    }
    return "Garden";
}

}  // namespace quill
