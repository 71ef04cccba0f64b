// Script commands as injected input and fixed frames.
#include "platform/app/automation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/app/frame_driver.h"
#include "platform/app/script_drag_guide.h"
#include "platform/app/sdl_presenter.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_locator.h"

namespace quill::platform {

// Carries out script commands by injecting pointer, pinch and text input into the world and then
// stepping the frame driver, so the game meets it as it would a player's. Script coordinates pass
// through ToWindow first; positions from the locator or the drag guide are used as they come.
// Drags and piece moves share DragBetween, and a lift leaves its pointer down in held_ until
// Release or the next drag. Colour checks read the presenter's picture through MatchPixels, so
// they fail in a run without a presenter.
GameScriptTarget::GameScriptTarget(FrameDriver& driver, SdlPresenter* presenter)
    : driver_(driver), presenter_(presenter), locator_(LocateUiObject), focusInput_(FocusFirstInputField) {}

void GameScriptTarget::RunFrames(int frames) {
    driver_.Step(frames);
}
void GameScriptTarget::RunBackground(double seconds) {
    driver_.Background(seconds);
}
void GameScriptTarget::RunQuit() {
    driver_.Quit();
}
bool GameScriptTarget::Finished() const {
    return driver_.HasQuit();
}

glm::vec2 GameScriptTarget::ToWindow(double x, double y) const {
    // Each axis scales by itself, so a window of another shape stretches the coordinates: in a 720
    // x 1280 window, (540, 480) becomes (360, 320).
    const auto& d = driver_.GetWorld().Display();
    return {static_cast<float>(x / ReferenceWidth * d.windowWidth),
            static_cast<float>(y / ReferenceHeight * d.windowHeight)};
}

void GameScriptTarget::TapAt(glm::vec2 window) {
    Input& input = driver_.GetWorld().GetInput();
    input.InjectPointerMove(window);
    input.InjectPointerDown(window);
    // A frame passes between press and release so the game sees the pointer down; a tap therefore
    // costs two frames.
    driver_.Step(1);
    input.InjectPointerUp(window);
    driver_.Step(1);
}

bool GameScriptTarget::Tap(double x, double y) {
    TapAt(ToWindow(x, y));
    return true;
}

bool GameScriptTarget::TapObject(const std::string& name) {
    std::optional<glm::vec2> at = locator_ ? locator_(driver_.GetWorld(), name) : std::nullopt;
    if (!at) {
        log::Error("tap-object: no active object named '{}' is on screen", name);
        return false;
    }
    TapAt(*at);
    return true;
}

bool GameScriptTarget::WaitUntilGone(const std::string& name, double maxSeconds) {
    // The limit is a number of game frames, not wall-clock time, so the outcome does not depend on
    // how fast the machine steps them.
    const int64_t most = static_cast<int64_t>(std::llround(maxSeconds / FrameDriver::FrameSeconds));
    for (int64_t i = 0; i < most && !driver_.HasQuit(); ++i) {
        if (!driver_.GetWorld().Scenes().FindObject(name)) return true;
        driver_.Step(1);
    }
    // Looks once more, since the last step may have removed the object; with a limit of zero this
    // is the only look. A game that has quit counts as gone.
    if (driver_.HasQuit() || !driver_.GetWorld().Scenes().FindObject(name)) return true;
    log::Error("wait-gone: '{}' is still there after {:g} s", name, maxSeconds);
    return false;
}

void GameScriptTarget::DragBetween(glm::vec2 from, glm::vec2 to, int frames, int hold, bool keepHolding) {
    Input& input = driver_.GetWorld().GetInput();
    // A pointer left down by a lift is let go first, at its own place and at the cost of one
    // frame; otherwise this press would follow another without a release between.
    if (held_) Release();
    input.InjectPointerMove(from);
    input.InjectPointerDown(from);
    driver_.Step(1);
    // Starts at 1 because the press already stood at `from`, and ends exactly on `to`: four frames
    // give 0.25, 0.5, 0.75 and 1.
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        input.InjectPointerMove(from + (to - from) * t);
        driver_.Step(1);
    }
    for (int i = 0; i < hold; ++i) {
        input.InjectPointerMove(to);
        driver_.Step(1);
    }
    if (keepHolding) {
        // Remembered so that Release can let go at the place where the pointer was left.
        held_ = to;
        return;
    }
    input.InjectPointerUp(to);
    driver_.Step(1);
}

bool GameScriptTarget::Release() {
    if (!held_) {
        log::Error("release: no pointer is held");
        return false;
    }
    const glm::vec2 at = *held_;
    held_.reset();
    driver_.GetWorld().GetInput().InjectPointerUp(at);
    driver_.Step(1);
    return true;
}

bool GameScriptTarget::Drag(double x1, double y1, double x2, double y2, double seconds) {
    // Thirty moves per second of drag, at least one: 0.5 s gives 15 moves, and 0.01 s rounds to 0
    // and is raised to 1. Press and release add a frame each.
    DragBetween(ToWindow(x1, y1), ToWindow(x2, y2),
                std::max(1, static_cast<int>(std::llround(seconds * 30.0))), 0);
    return true;
}

bool GameScriptTarget::DragPiece(int piece, double seconds) {
    return MovePiece(piece, seconds, false);
}

bool GameScriptTarget::LiftPiece(int piece, double seconds) {
    return MovePiece(piece, seconds, true);
}

bool GameScriptTarget::MovePiece(int piece, double seconds, bool lift) {
    const char* verb = lift ? "lift-piece" : "drag-piece";
    ScriptDragGuide* guide = driver_.GetWorld().TryGet<ScriptDragGuide>();
    if (!guide) {
        log::Error("{}: this scene has no pieces to drag", verb);
        return false;
    }
    // A strip long enough to need more scrolls than this is not one a player could use either.
    constexpr int MaxPreparations = 12;
    for (int step = 0; step <= MaxPreparations; ++step) {
        std::string why;
        // Asked anew on every pass, because a preparing drag moves things and the positions from
        // the last answer no longer hold. Only a drag marked final carries the piece itself.
        std::optional<ScriptDrag> drag = guide->NextDrag(piece, why);
        if (!drag) {
            log::Error("{} {}: {}", verb, piece, why);
            return false;
        }
        if (drag->final) {
            const int frames = std::max(1, static_cast<int>(std::llround(seconds * 30.0)));
            // Held a fifth of the way short of its place: far enough not to snap, near enough to lie over it.
            const glm::vec2 to = lift ? drag->to + (drag->from - drag->to) * 0.2f : drag->to;
            // A lift from y 1000 toward y 500 stops at 600 with the pointer still down; a plain
            // drag goes all the way to 500 and lets go.
            DragBetween(drag->from, to, frames, 0, lift);
            return true;
        }
        // The six still frames let the scroll come to rest before the guide is asked for the next
        // positions.
        DragBetween(drag->from, drag->to, 12, 6);
    }
    log::Error("{} {}: still out of view after {} scrolls", verb, piece, MaxPreparations);
    return false;
}

bool GameScriptTarget::Pinch(double delta) {
    driver_.GetWorld().GetInput().InjectPinch(static_cast<float>(delta));
    driver_.Step(1);
    return true;
}

bool GameScriptTarget::Type(const std::string& text) {
    // Focus comes first because the injected text names no field of its own.
    if (!focusInput_ || !focusInput_(driver_.GetWorld())) {
        log::Error("type: no input field is active");
        return false;
    }
    driver_.GetWorld().GetInput().InjectText(text);
    driver_.Step(1);
    return true;
}

bool GameScriptTarget::Screenshot(const std::string& path) {
    if (!presenter_) {
        log::Error("screenshot: headless runs have no picture to save");
        return false;
    }
    return presenter_->Screenshot(path);
}

std::optional<GameScriptTarget::PixelMatches> GameScriptTarget::MatchPixels(std::array<double, 4> area,
                                                                            std::array<double, 3> rgb,
                                                                            double tolerance, size_t enough,
                                                                            const char* verb) {
    if (!presenter_) {
        log::Error("{}: headless runs have no picture to look at", verb);
        return std::nullopt;
    }
    const auto& d = driver_.GetWorld().Display();
    const std::vector<uint8_t> pixels = presenter_->CapturePixels();
    // Four bytes a pixel are indexed below, so a shorter capture would be read past its end. This
    // exit logs nothing; the callers just report failure.
    if (pixels.size() < static_cast<size_t>(d.windowWidth) * static_cast<size_t>(d.windowHeight) * 4)
        return std::nullopt;
    const glm::vec2 a = ToWindow(area[0], area[1]), b = ToWindow(area[2], area[3]);
    // Clamping keeps the far edge inside the picture: reference x 1080 maps to windowWidth, one
    // past the last column, and becomes windowWidth - 1.
    auto column = [&](float v) { return std::clamp(static_cast<int>(v), 0, d.windowWidth - 1); };
    auto row = [&](float v) { return std::clamp(static_cast<int>(v), 0, d.windowHeight - 1); };
    // The two corners may come in either order. Both ends are inclusive, so even an area without
    // width or height covers one pixel.
    const int x0 = column(std::min(a.x, b.x)), x1 = column(std::max(a.x, b.x));
    const int y0 = row(std::min(a.y, b.y)), y1 = row(std::max(a.y, b.y));
    auto at = [&](int x, int y) {
        // Byte offset with rows stored one after another: in a window 720 wide, pixel (5, 2)
        // starts at (2 * 720 + 5) * 4 = 5780.
        return (static_cast<size_t>(y) * static_cast<size_t>(d.windowWidth) + static_cast<size_t>(x)) * 4;
    };
    PixelMatches m;
    m.pixels = static_cast<size_t>(x1 - x0 + 1) * static_cast<size_t>(y1 - y0 + 1);
    for (int y = y0; y <= y1 && m.matching < enough; ++y) {
        for (int x = x0; x <= x1 && m.matching < enough; ++x) {
            const size_t i = at(x, y);
            bool within = true;
            // Every colour channel has to be within the tolerance by itself; the fourth byte is
            // ignored. The subtraction is done in double, so a darker pixel gives a negative
            // difference instead of wrapping.
            for (size_t c = 0; c < 3; ++c) within = within && std::abs(pixels[i + c] - rgb[c]) <= tolerance;
            if (!within) continue;
            if (!m.first) m.first = i;
            ++m.matching;
        }
    }
    // Without a match the area's first pixel is reported, so a failure message can still name a
    // colour that was there.
    const size_t shown = m.first.value_or(at(x0, y0));
    m.shown = {pixels[shown], pixels[shown + 1], pixels[shown + 2]};
    return m;
}

bool GameScriptTarget::ExpectColor(std::array<double, 4> area, std::array<double, 3> rgb, double tolerance,
                                   bool expectMatch) {
    // One match settles the question either way, so the scan stops at the first.
    const auto m = MatchPixels(area, rgb, tolerance, 1, "expect-color");
    if (!m) return false;
    if (m->first.has_value() == expectMatch) return true;
    log::Error("expect-color in {}, {} .. {}, {}: {} {} {} {}, expected {}{} {} {} within {}", area[0],
               area[1], area[2], area[3], m->first ? "a pixel shows" : "the first pixel shows", m->shown[0],
               m->shown[1], m->shown[2], expectMatch ? "" : "no pixel of ", rgb[0], rgb[1], rgb[2],
               tolerance);
    return false;
}

bool GameScriptTarget::ExpectColorShare(std::array<double, 4> area, std::array<double, 3> rgb,
                                        double tolerance, double minPercent, double maxPercent) {
    // SIZE_MAX keeps the scan from ending early; a share needs the full count.
    const auto m = MatchPixels(area, rgb, tolerance, SIZE_MAX, "expect-color-share");
    if (!m) return false;
    // The area holds at least one pixel, so this never divides by zero; 50 matches among 200
    // pixels give 25. Both limits below are inclusive.
    const double percent = 100.0 * static_cast<double>(m->matching) / static_cast<double>(m->pixels);
    if (percent >= minPercent && percent <= maxPercent) return true;
    log::Error(
        "expect-color-share in {}, {} .. {}, {}: {:.2f} % of the pixels show {} {} {} within {}, "
        "expected {} to {} %",
        area[0], area[1], area[2], area[3], percent, rgb[0], rgb[1], rgb[2], tolerance, minPercent,
        maxPercent);
    return false;
}

}  // namespace quill::platform
