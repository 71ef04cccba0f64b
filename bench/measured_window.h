// A hidden game window whose renderer measures each frame and redraws every pixel: what the frame
// benchmarks draw through.
#pragma once

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/app/frame_driver.h"
#include "platform/app/sdl_presenter.h"
#include "platform/render/gl_renderer.h"

namespace quill::bench {

// Attached to `driver`; nullptr, with the benchmark skipped, when no window opens.
inline std::unique_ptr<platform::SdlPresenter> OpenMeasuredWindow(platform::FrameDriver& driver,
                                                                  benchmark::State& state) {
    platform::WindowOptions window;
    window.hidden = true;
    std::string error;
    auto presenter = platform::SdlPresenter::Open(driver.GetWorld(), driver.GetApp(), window, &error);
    if (!presenter) {
        state.SkipWithError(("no window: " + error).c_str());
        return nullptr;
    }
    presenter->Attach();
    presenter->Renderer().SetMeasuring(true);
    // The cost of a frame whose view moves: every pixel drawn, as the art pass's budget was set.
    presenter->Renderer().SetRedrawEverything(true);
    return presenter;
}

}  // namespace quill::bench
