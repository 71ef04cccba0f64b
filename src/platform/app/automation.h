// GameScriptTarget: carries out script commands on a running game: frames, background, taps, drags,
// pinches, typing, screenshots and colour checks (windowed runs only).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/app/script.h"

namespace quill::platform {

class FrameDriver;
class SdlPresenter;
class World;

class GameScriptTarget final : public ScriptTarget {
public:
    static constexpr double ReferenceWidth = 1080.0;
    static constexpr double ReferenceHeight = 1920.0;

    // Where a named object is on screen (window pixels), from its widget or collider.
    using Locator = std::function<std::optional<glm::vec2>(World&, const std::string&)>;
    // Focuses the input field that typed text should go to; false when there is none.
    using FocusInput = std::function<bool(World&)>;

    // The locator defaults to LocateUiObject, the focus to FocusFirstInputField.
    GameScriptTarget(FrameDriver& driver, SdlPresenter* presenter);
    void SetLocator(Locator locator) { locator_ = std::move(locator); }
    void SetFocusInput(FocusInput focus) { focusInput_ = std::move(focus); }

    void RunFrames(int frames) override;
    void RunBackground(double seconds) override;
    void RunQuit() override;
    bool Finished() const override;
    bool Tap(double x, double y) override;
    bool TapObject(const std::string& name) override;
    bool Drag(double x1, double y1, double x2, double y2, double seconds) override;
    bool DragPiece(int piece, double seconds) override;
    bool LiftPiece(int piece, double seconds) override;
    bool Release() override;
    bool WaitUntilGone(const std::string& name, double maxSeconds) override;
    bool Pinch(double delta) override;
    bool Type(const std::string& text) override;
    bool Screenshot(const std::string& path) override;
    bool ExpectColor(std::array<double, 4> area, std::array<double, 3> rgb, double tolerance,
                     bool expectMatch) override;
    bool ExpectColorShare(std::array<double, 4> area, std::array<double, 3> rgb, double tolerance,
                          double minPercent, double maxPercent) override;

    // Reference-resolution coordinates to window pixels.
    glm::vec2 ToWindow(double x, double y) const;

private:
    struct PixelMatches {
        size_t pixels = 0;               // in the rectangle
        size_t matching = 0;             // counted up to `enough`
        std::optional<size_t> first;     // byte offset of the first matching pixel
        std::array<uint8_t, 3> shown{};  // the first matching pixel, or the rectangle's first one
    };
    // Window pixels of the reference rectangle that show `rgb` within `tolerance`; the count stops at
    // `enough`. Empty when there is no picture to read.
    std::optional<PixelMatches> MatchPixels(std::array<double, 4> area, std::array<double, 3> rgb,
                                            double tolerance, size_t enough, const char* verb);
    void TapAt(glm::vec2 window);
    // Press at `from`, move to `to` over `frames` frames, hold still `hold` frames (a strip then keeps no
    // glide), and let go unless `keepHolding`.
    void DragBetween(glm::vec2 from, glm::vec2 to, int frames, int hold, bool keepHolding = false);
    bool MovePiece(int piece, double seconds, bool lift);

    FrameDriver& driver_;
    std::optional<glm::vec2> held_;  // where a pointer kept down by lift-piece is
    SdlPresenter* presenter_;
    Locator locator_;
    FocusInput focusInput_;
};

}  // namespace quill::platform
