// Resources by path: root order, caching and purge, refused paths, failures, and templates by name.
#include "platform/scene/resources.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <fstream>

#include "engine_fixture.h"
#include "platform/log/log.h"
#include "platform/render/texture.h"
#include "test_support.h"

namespace quill::platform {
namespace {

namespace fs = std::filesystem;

// A picture of `width` x 1 pixels, so tests can tell which file was loaded.
void WritePng(const fs::path& file, int width) {
    // The fixture makes only the two root folders, so subfolders such as Images are created here.
    fs::create_directories(file.parent_path());
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * 4, 200);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(stbi_write_png(file.string().c_str(), width, 1, 4, rgba.data(), width * 4));
}

// Counts what is in the recent lines, so tests clear them first. Each comparison adds 0 or 1.
size_t ErrorLines() {
    size_t n = 0;
    for (const auto& line : log::RecentLines()) n += line.level == log::Level::Error;
    return n;
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        generated = dir.Path() / "generated";
        handwritten = dir.Path() / "assets";
        fs::create_directories(generated);
        fs::create_directories(handwritten);
        // Order is priority: the generated folder is searched before the handwritten one.
        resources().SetRoots({generated, handwritten});
        log::ClearRecentLines();
    }
    Resources& resources() { return e.world.GetResources(); }

    // Declared before the engine, so it is destroyed after it and the files exist for as long as
    // the world does.
    quill::testing::TempDir dir;
    quill::testing::Engine e;
    fs::path generated, handwritten;
};

TEST_F(ResourcesTest, GeneratedPicturesWinOverHandWrittenOnes) {
    // Same path in both roots with different widths, so the width of 2 below shows which file was
    // taken.
    WritePng(generated / "Images/PieceGift.png", 2);
    WritePng(handwritten / "Images/PieceGift.png", 3);
    WritePng(handwritten / "Images/Icon.png", 4);

    auto gift = resources().LoadSprite("Images/PieceGift");
    ASSERT_NE(gift, nullptr);
    // The name is the last part of the path, without folder or extension.
    EXPECT_EQ(gift->name, "PieceGift");
    EXPECT_EQ(gift->pixelSize, glm::vec2(2.0f, 1.0f));
    auto icon = resources().LoadSprite("Images/Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->texture->width, 4);
    EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(ResourcesTest, LoadsAreSharedUntilNothingElseHoldsThem) {
    WritePng(handwritten / "Images/A.png", 2);
    WritePng(handwritten / "Images/B.png", 2);
    auto a = resources().LoadSprite("Images/A");
    EXPECT_EQ(resources().LoadSprite("Images/A"), a);
    // Textures are cached in their own right, and the sprite of the same path uses that shared
    // one.
    EXPECT_EQ(resources().LoadTexture("Images/A"), a->texture);
    // A weak pointer does not count as a holder, so only the cache keeps B alive.
    std::weak_ptr<Sprite> b = resources().LoadSprite("Images/B");
    EXPECT_EQ(resources().CachedCount(), 4u);  // two sprites, two textures

    // B's texture is held by B's sprite until that is dropped, so a single purge must also take
    // what its own removals set free.
    EXPECT_EQ(e.world.UnloadUnusedAssets(), 2u);  // B's sprite and texture
    EXPECT_TRUE(b.expired());
    EXPECT_EQ(resources().LoadSprite("Images/A"), a);

    // A texture someone holds outlives its dropped sprite, and the next sprite shares it.
    std::shared_ptr<Texture> texture = a->texture;
    std::weak_ptr<Sprite> oldSprite = a;
    a.reset();
    // The sprite has no holder left, but the local texture pointer keeps the texture in the cache
    // for the next sprite.
    e.world.UnloadUnusedAssets();
    EXPECT_TRUE(oldSprite.expired());
    EXPECT_EQ(resources().LoadSprite("Images/A")->texture, texture);
}

TEST_F(ResourcesTest, MissingOrBrokenPicturesGiveNullAndOneErrorLine) {
    {
        // The inner scope closes the stream, so the contents are on disk before the first load.
        std::ofstream broken(handwritten / "Images/Broken.png", std::ios::binary);
        broken << "not a png";
    }
    for (const char* path : {"Images/Nothing", "Images/Broken"}) {
        log::ClearRecentLines();
        EXPECT_EQ(resources().LoadSprite(path), nullptr) << path;
        EXPECT_EQ(resources().LoadSprite(path), nullptr) << path;
        EXPECT_EQ(resources().LoadTexture(path), nullptr) << path;
        // Three loads give one line, because a failure is remembered for the path and shared by
        // sprite and texture loads.
        EXPECT_EQ(ErrorLines(), 1u) << path;
    }
    // A purge forgets failures: a picture made since then loads.
    WritePng(generated / "Images/Nothing.png", 2);
    // The file exists by now, but the remembered failure still answers until the purge.
    EXPECT_EQ(resources().LoadSprite("Images/Nothing"), nullptr);
    e.world.UnloadUnusedAssets();
    EXPECT_NE(resources().LoadSprite("Images/Nothing"), nullptr);
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheAssetFoldersAreRefused) {
    // Every one of these would find a real file if it were followed.
    WritePng(dir.Path() / "outside.png", 2);
    WritePng(handwritten / "Images/Icon.png", 2);
    // Given without the extension, as the loader expects, so the path does name the existing
    // outside.png.
    const std::string absolute = (dir.Path() / "outside").string();
    for (const std::string& path :
         {std::string("../outside"), std::string("Images/../../outside"),
          std::string("Images/..\\..\\outside"), absolute, std::string("Images\\Icon"),
          std::string("C:/Images/Icon"), std::string("")}) {
        log::ClearRecentLines();
        EXPECT_FALSE(Resources::IsSafePath(path)) << path;
        EXPECT_EQ(resources().LoadSprite(path), nullptr) << path;
        // One line for both calls together: the refusal is logged once, and the picture is not
        // looked for in each root.
        EXPECT_EQ(ErrorLines(), 1u) << path;
    }
    // The same picture that was refused with a backslash loads with a forward slash.
    EXPECT_TRUE(Resources::IsSafePath("Images/Icon"));
    EXPECT_NE(resources().LoadSprite("Images/Icon"), nullptr);
}

TEST_F(ResourcesTest, TemplatesLoadByName) {
    resources().RegisterTemplate(
        Template{"ErrorDialog", [](Object& root) { root.Manager().CreateObject("closeBtn", &root); }});
    const Template* dialog = resources().LoadTemplate("ErrorDialog");
    ASSERT_NE(dialog, nullptr);
    // Creates an object named after the template and hands it to the build function as root, which
    // adds the button below it.
    Object* made = e.Scenes().Instantiate(*dialog);
    EXPECT_EQ(made->Name(), "ErrorDialog");
    EXPECT_NE(made->FindChild("closeBtn"), nullptr);

    EXPECT_EQ(resources().LoadTemplate("NoSuchDialog"), nullptr);
    EXPECT_EQ(ErrorLines(), 1u);
}

TEST(Resources, AWorldSearchesTheBuildsAssetFolders) {
    quill::testing::Engine e;
    // Uses a fresh engine instead of the fixture, whose SetUp replaces the default roots.
    EXPECT_EQ(e.world.GetResources().Roots(), Resources::DefaultRoots());
    // The asset folder set by the build comes last, so any root before it takes priority.
    EXPECT_EQ(e.world.GetResources().Roots().back(), fs::path(QUILL_ASSET_DIR));
}

}  // namespace
}  // namespace quill::platform
