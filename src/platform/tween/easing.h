// Easing curves: the Ease enumeration and the function that maps linear progress to eased progress.
#pragma once

#include <optional>
#include <string_view>

namespace quill::platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What every tween uses unless told otherwise.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// Eased progress for linear progress t. t is clamped to 0..1, and the ends are exact: 0 maps to 0 and
// 1 to 1. Back and elastic curves leave 0..1 in between.
float Evaluate(Ease ease, float t);

// The enumerator's name ("OutQuad"), and back, for eases named in data files.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace quill::platform
