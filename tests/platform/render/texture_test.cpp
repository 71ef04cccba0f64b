// Loading pictures: every PNG form comes out as the same RGBA8 pixels stb_image gives, other formats still
// load, and a damaged file gives nothing.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/texture.h"
#include "test_support.h"

namespace quill::platform {
namespace {

using quill::testing::TempDir;

// A 5 x 3 picture with `channels` channels whose every byte differs.
std::vector<uint8_t> Pattern(int channels) {
    std::vector<uint8_t> p(static_cast<size_t>(5 * 3 * channels));
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(17 + i * 37 % 239);
    return p;
}

std::vector<uint8_t> StbRgba(const std::string& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    std::vector<uint8_t> out(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return out;
}

TEST(TextureLoad, EveryChannelCountOfAPngLoadsAsTheRgbaStbImageReads) {
    TempDir dir;
    for (int channels = 1; channels <= 4; ++channels) {
        SCOPED_TRACE(channels);
        const std::string path = (dir.Path() / ("p" + std::to_string(channels) + ".png")).string();
        const std::vector<uint8_t> pixels = Pattern(channels);
        ASSERT_NE(stbi_write_png(path.c_str(), 5, 3, channels, pixels.data(), 5 * channels), 0);
        auto t = Texture::LoadFile(path);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->width, 5);
        EXPECT_EQ(t->height, 3);
        EXPECT_EQ(t->rgba, StbRgba(path));
    }
}

TEST(TextureLoad, OtherFormatsStillLoadAndDamagedFilesGiveNothing) {
    TempDir dir;
    const std::string bmp = (dir.Path() / "p.bmp").string();
    const std::vector<uint8_t> pixels = Pattern(3);
    ASSERT_NE(stbi_write_bmp(bmp.c_str(), 5, 3, 3, pixels.data()), 0);
    auto t = Texture::LoadFile(bmp);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rgba, StbRgba(bmp));

    const std::string png = (dir.Path() / "p.png").string();
    ASSERT_NE(stbi_write_png(png.c_str(), 5, 3, 3, pixels.data(), 15), 0);
    std::ifstream in(png, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string cut = (dir.Path() / "cut.png").string();
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
    EXPECT_EQ(Texture::LoadFile(cut), nullptr);
    EXPECT_EQ(Texture::LoadFile((dir.Path() / "missing.png").string()), nullptr);
}

// The renderer frees GPU copies between frames from the list a texture hands its name to when it goes; one
// never drawn (no name) or drawn by no renderer (no list) hands nothing back.
TEST(TextureGpuCopy, ATextureThatGoesHandsItsGpuNameBackOnce) {
    auto released = std::make_shared<std::vector<uint32_t>>();
    {
        auto drawn = Texture::Solid(4, 4, 255, 255, 255, 255);
        drawn->gpuHandle = 7;
        drawn->gpuReleases = released;
        auto neverDrawn = Texture::Solid(4, 4, 0, 0, 0, 255);
        neverDrawn->gpuReleases = released;
        auto noRenderer = Texture::Solid(4, 4, 0, 0, 0, 255);
        noRenderer->gpuHandle = 9;
        EXPECT_TRUE(released->empty()) << "nothing while they live";
    }
    EXPECT_EQ(*released, std::vector<uint32_t>{7});
}

}  // namespace
}  // namespace quill::platform
