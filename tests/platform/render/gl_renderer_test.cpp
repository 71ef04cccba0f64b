// The renderer's own choices that need no GL context: which drivers count as software rasterisers.
#include <gtest/gtest.h>

#include "platform/render/gl_renderer.h"

namespace quill::platform {
namespace {

TEST(GlRendererTest, SoftwareRenderersAreKnownByTheirDriverNames) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"Mali-G78", false},
        {"", false},
    };
    for (const auto& [name, software] : cases)
        EXPECT_EQ(GlRenderer::IsSoftwareRendererName(name), software) << name;
}

}  // namespace
}  // namespace quill::platform
