// The start-up cover's wait for the latest version, the comparison and the fade.
#include "services/version_check_loading.h"

#include <array>
#include <charconv>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "garden_ui/canvas_fader.h"
#include "platform/device/app_version.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "services/update_alert_ui.h"

namespace quill {
namespace {

// major.minor[.build[.revision]]; a part that is not there is -1, below any number.
using VersionParts = std::array<int64_t, 4>;

// Reads one dot-separated part per turn and fills `parts` from the left, so "1.4" gives {1, 4, -1,
// -1}. On failure it returns nothing and leaves the reason in `error`, which must not be null.
std::optional<VersionParts> ParseVersion(std::string_view text, std::string* error) {
    VersionParts parts{-1, -1, -1, -1};
    size_t count = 0;
    size_t at = 0;
    while (true) {
        // With no further dot, find() gives npos and min() turns it into the text's end, which is
        // also the sign to stop at the bottom of the loop.
        const size_t dot = std::min(text.find('.', at), text.size());
        const std::string_view part = text.substr(at, dot - at);
        // Checked before the part is stored: a fifth part, as in "1.2.3.4.5", would otherwise be
        // written past the array.
        if (count == parts.size()) {
            *error = "more than four parts";
            return std::nullopt;
        }
        int64_t value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars would accept a minus sign, so the first character must be a digit. An empty
        // part, as in "1..2" or after the last dot of "1.2.", fails here too.
        const bool digits = !part.empty() && part.front() >= '0' && part.front() <= '9';
        if (!digits || end != part.data() + part.size() ||
            (ec != std::errc{} && ec != std::errc::result_out_of_range)) {
            *error = "a part is not a decimal number";
            return std::nullopt;
        }
        // A number beyond int64 leaves `value` at 0, so the error code has to be tested as well as
        // the int32 limit. 2147483647 still passes, 2147483648 does not.
        if (ec == std::errc::result_out_of_range || value > std::numeric_limits<int32_t>::max()) {
            *error = "a part is too large";
            return std::nullopt;
        }
        parts[count++] = value;
        if (dot == text.size()) break;
        at = dot + 1;
    }
    if (count < 2) {
        *error = "fewer than two parts";
        return std::nullopt;
    }
    return parts;
}

}  // namespace

// Parts compare as numbers, not as text: 1.10 against 1.9 is decided by 10 > 9 and gives 1. For
// 1.2 against 1.2.0 the third parts are -1 and 0, which gives -1.
int VersionCheckLoading::Compare(std::string_view current, std::string_view latest) {
    if (current.empty() || latest.empty()) return 0;
    std::string error;
    std::optional<VersionParts> a = ParseVersion(current, &error);
    std::string_view bad = current;
    std::optional<VersionParts> b;
    // `latest` is parsed only once `current` has been read, so `error` and `bad` describe the same
    // text when the log line is written.
    if (a) {
        b = ParseVersion(latest, &error);
        bad = latest;
    }
    if (!a || !b) {
        platform::log::Error("version check: cannot read the version '{}': {}",
                             platform::log::Printable(bad, 40), error);
        return 0;
    }
    for (size_t i = 0; i < a->size(); ++i) {
        if ((*a)[i] != (*b)[i]) return (*a)[i] < (*b)[i] ? -1 : 1;
    }
    return 0;
}

bool VersionCheckLoading::ExistNewVersion(std::string_view latest) {
    return Compare(platform::AppVersion::Text(), latest) < 0;
}

void VersionCheckLoading::OnSingletonCreate() {
    // Shows the cover that BuildCover() left inactive.
    if (GetObject().ChildCount() > 0) GetObject().Child(0)->SetActive(true);
}

void VersionCheckLoading::OnFirstRun() {
    StartRoutine(CheckVersion());
}

void VersionCheckLoading::OnFrame() {
    platform::Object* icon = spinnerIcon.Get();
    // The icon stops turning as soon as a version arrives, also when the update alert then keeps
    // the cover up.
    if (!icon || latestVersion) return;
    constexpr float DegreesPerSecond = 300.0f;
    // The step follows the frame's length, so the speed is the same at any frame rate: a frame of
    // 1/30 s turns the icon by 10 degrees.
    const float angle =
        -glm::radians(DegreesPerSecond) * static_cast<float>(GetWorld().Time().unscaledDeltaTime);
    auto& t = icon->GetTransform();
    t.SetLocalRotation(glm::angleAxis(angle, glm::vec3(0, 0, 1)) * t.LocalRotation());
}

platform::Routine VersionCheckLoading::CheckVersion() {
    // Waits for a value to be set, not for a useful one: an empty string ends the wait too, and
    // Compare() then gives 0, so the cover fades. Until SetLatestVersion() is called the cover
    // stays.
    co_await platform::Wait::UntilLocal([this] { return latestVersion.has_value(); });
    if (ExistNewVersion(*latestVersion)) {
        platform::log::Info("version check: {} is out and this is {}; the game waits for the update",
                            platform::log::Printable(*latestVersion, 40), platform::AppVersion::Text());
        if (UpdateAlertUI* alert = UpdateAlertUI::TryInst()) alert->Display();
        // Leaving here skips the fade, which is what keeps the cover over the game behind the
        // alert.
        co_return;
    }
    co_await platform::Wait::Seconds(WaitBeforeFade);
    // The fader lives on this object, so the callback dies with it.
    CanvasFader::Begin(GetObject(), true, FadeDuration, true, [this] { OnFinished(); });
}

void VersionCheckLoading::OnFinished() {
    // Removes the canvas root with all its children, not just the cover.
    platform::Destroy(&GetObject());
}

}  // namespace quill
