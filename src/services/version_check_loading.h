// VersionCheckLoading: the loading cover over the garden's start, kept until the latest published version is
// known; it fades away, or stays under the update alert when this build is older.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"

namespace quill {

// Its first child is the cover. Once the version is handed over: an older build shows the update alert and
// keeps the cover; otherwise 0.5 s later the whole object fades out over 1 s of real time and is destroyed.
class VersionCheckLoading : public platform::SingletonComponent<VersionCheckLoading> {
public:
    static constexpr double WaitBeforeFade = 0.5;
    static constexpr float FadeDuration = 1.0f;

    // None until MyRemoteConfig hands a value over.
    std::optional<std::string> latestVersion;
    // Turned while the cover waits for the version (may be none).
    platform::Ref<platform::Object> spinnerIcon;

    void SetLatestVersion(std::string text) { latestVersion = std::move(text); }

    // This build's version is older than `latest`.
    static bool ExistNewVersion(std::string_view latest);
    // Negative, 0 or positive as `current` is older than, the same as or newer than `latest`: versions of two
    // to four dot-separated decimal numbers, compared from the left, a missing part below any present one
    // (1.0 < 1.0.0). 0 when either is empty; 0, with the reason in the error log, when either cannot be read.
    static int Compare(std::string_view current, std::string_view latest);

protected:
    void OnSingletonCreate() override;
    void OnFirstRun() override;
    void OnFrame() override;

private:
    platform::Routine CheckVersion();
    // The fade is over: the cover goes.
    void OnFinished();
};

}  // namespace quill
