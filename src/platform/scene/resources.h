// Resources: sprites and textures loaded by a path inside the asset roots, cached, and named templates.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene.h"

namespace quill::platform {

struct Sprite;
struct Texture;
class World;

// Paths are relative, '/'-separated and without extension ("Images/PieceGift"). Each root is searched in
// order for <root>/<path>.png: the generated assets first, so the build's pictures are found, then the
// hand-written ones. A path with "..", a backslash, a colon or a leading '/' is refused: nothing outside
// the roots can be named. Loads are cached and shared; World::UnloadUnusedAssets drops what only the
// cache still holds. A missing or unreadable resource gives nullptr and one error line; the failure is
// remembered (no retry, no second line) until the next purge or change of roots.
class Resources {
public:
    // Generated then hand-written asset directory of this build.
    static std::vector<std::filesystem::path> DefaultRoots();

    explicit Resources(World& world, std::vector<std::filesystem::path> roots = DefaultRoots());
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::vector<std::filesystem::path>& Roots() const { return roots_; }
    // Replaces the roots and forgets every cached load and failure.
    void SetRoots(std::vector<std::filesystem::path> roots);

    // A sprite covering the whole picture, named after the last part of the path ("PieceGift").
    std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    // The picture itself, shared by the sprites of the same path.
    std::shared_ptr<Texture> LoadTexture(std::string_view path);

    // Where <path><extension> would load from: the first root holding it, or empty.
    std::filesystem::path Find(std::string_view path, std::string_view extension) const;
    static bool IsSafePath(std::string_view path);

    // Templates by name ("ErrorDialog"): the game registers the factories it has, screens load them by name
    // and instantiate them with SceneManager::Instantiate. Registering a name again replaces it.
    void RegisterTemplate(Template tmpl);
    // nullptr and one error line for an unknown name. The pointer stays valid until that name is
    // registered again or this registry goes away.
    const Template* LoadTemplate(std::string_view name) const;

    // Sprites and textures held by the cache.
    size_t CachedCount() const { return sprites_.size() + textures_.size(); }
    // Drops every cached load nothing else holds and forgets failures; returns how many loads went.
    size_t UnloadUnused();

private:
    bool Refused(std::string_view path, const char* what);

    World& world_;
    int cacheId_ = 0;
    std::vector<std::filesystem::path> roots_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::set<std::string, std::less<>> failed_;
    std::map<std::string, Template, std::less<>> templates_;
};

}  // namespace quill::platform
