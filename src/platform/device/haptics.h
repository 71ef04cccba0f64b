// Haptics: short vibration presets behind an interface, and the desktop backend that records them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/enum/enum_names.h"

namespace quill::platform {

enum class HapticPreset { SoftImpact, HeavyImpact, Success };

inline constexpr auto HapticPresetNames = MakeEnumNames<HapticPreset>("SoftImpact", "HeavyImpact", "Success");
constexpr const auto& NamesOf(HapticPreset) {
    return HapticPresetNames;
}
inline constexpr int HapticPresetCount = static_cast<int>(HapticPresetNames.size());

// What game code calls; a phone backend drives the vibrator, the desktop one only records.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPreset preset) = 0;
};

// Desktops have nothing to vibrate: plays are counted (per preset, and the last one) for tests and the
// debug read-out, and logged at debug level at most once a second, since the soft preset may be played
// every frame while a finger strokes the pet.
class DesktopHaptics final : public Haptics {
public:
    // `now` gives seconds on a monotonic clock (default: RealtimeClock); it paces the log only.
    explicit DesktopHaptics(std::function<double()> now = {});

    void Play(HapticPreset preset) override;

    int64_t PlayCount(HapticPreset preset) const { return counts_[static_cast<size_t>(preset)]; }
    int64_t TotalPlays() const;
    std::optional<HapticPreset> LastPreset() const { return last_; }

    static constexpr double LogIntervalSeconds = 1.0;

private:
    std::function<double()> now_;
    std::array<int64_t, HapticPresetCount> counts_{};
    std::optional<HapticPreset> last_;
    std::optional<double> lastLogAt_;
    int64_t unloggedPlays_ = 0;
};

}  // namespace quill::platform
