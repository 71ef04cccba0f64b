// Resource loading by path from the asset roots, the cache and its purge, and the template registry.
#include "platform/scene/resources.h"

#include <system_error>

#include "build_config.h"
#include "platform/log/log.h"
#include "platform/render/texture.h"
#include "platform/scene/world.h"

namespace quill::platform {
namespace {

// Loads pictures from the asset roots and shares them through two caches, sprites on top of
// textures, beside a registry of templates. A sprite request goes through LoadTexture, which tries
// the cache, then the remembered failures, then the disk. Failures are kept in one set, so a path
// logs once until UnloadUnused or SetRoots clears it.
constexpr std::string_view PictureExtension = ".png";

std::string Stem(std::string_view path) {
    // For "Images/PieceGift" the slash is at index 6, so the name is taken from index 7. A path
    // without a slash is returned whole.
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::vector<std::filesystem::path> Resources::DefaultRoots() {
    return {std::filesystem::path(QUILL_GENERATED_ASSET_DIR), std::filesystem::path(QUILL_ASSET_DIR)};
}

Resources::Resources(World& world, std::vector<std::filesystem::path> roots)
    : world_(world), roots_(std::move(roots)) {
    // The callback captures this, so the destructor has to remove it before the object goes away.
    cacheId_ = world_.AddAssetCache([this] { return UnloadUnused(); });
}

Resources::~Resources() {
    world_.RemoveAssetCache(cacheId_);
}

void Resources::SetRoots(std::vector<std::filesystem::path> roots) {
    roots_ = std::move(roots);
    // The same path may name another file under the new roots, so earlier results and failures no
    // longer hold. Callers that share a sprite or texture keep theirs.
    sprites_.clear();
    textures_.clear();
    failed_.clear();
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // This refuses two dots anywhere, even inside a name such as "a..b".
    if (path.find("..") != std::string_view::npos) return false;
    for (char c : path) {
        // '\\' and ':' name other places on some systems (C:\, \\server); control bytes name nothing.
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

std::filesystem::path Resources::Find(std::string_view path, std::string_view extension) const {
    if (!IsSafePath(path)) return {};
    const std::string relative = std::string(path) + std::string(extension);
    for (const auto& root : roots_) {
        std::filesystem::path candidate = root / relative;
        // With an error_code the check does not throw; a root that cannot be read is passed over
        // and the next one is tried.
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

bool Resources::Refused(std::string_view path, const char* what) {
    // A known failure returns before any logging, which keeps repeated requests quiet.
    if (failed_.contains(path)) return true;
    if (!IsSafePath(path)) {
        failed_.emplace(path);
        log::Error("resources: refused the {} path '{}': it must stay inside the asset folders", what, path);
        return true;
    }
    return false;
}

std::shared_ptr<Texture> Resources::LoadTexture(std::string_view path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    if (Refused(path, "picture")) return nullptr;
    std::filesystem::path file = Find(path, PictureExtension);
    if (file.empty()) {
        failed_.emplace(path);
        log::Error("resources: no picture '{}' ({}{} is in no asset folder)", path, path, PictureExtension);
        return nullptr;
    }
    std::shared_ptr<Texture> texture = Texture::LoadFile(file.string());
    if (!texture) {
        failed_.emplace(path);  // LoadFile logged why
        return nullptr;
    }
    texture->name = std::string(path);
    textures_.emplace(std::string(path), texture);
    return texture;
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    std::shared_ptr<Texture> texture = LoadTexture(path);
    // LoadTexture has already logged and remembered the failure, so nothing is recorded here.
    if (!texture) return nullptr;
    std::shared_ptr<Sprite> sprite = Sprite::FromTexture(std::move(texture));
    sprite->name = Stem(path);
    sprites_.emplace(std::string(path), sprite);
    return sprite;
}

size_t Resources::UnloadUnused() {
    size_t dropped = 0;
    // Sprites first: a dropped sprite may leave its texture held by the cache alone.
    dropped += std::erase_if(sprites_, [](const auto& entry) { return entry.second.use_count() == 1; });
    // A count of 1 means the cache's own pointer is the last one.
    dropped += std::erase_if(textures_, [](const auto& entry) { return entry.second.use_count() == 1; });
    failed_.clear();
    return dropped;
}

void Resources::RegisterTemplate(Template tmpl) {
    // The name is copied out first because tmpl is moved from in the same call that needs the key.
    std::string name = tmpl.name;
    templates_.insert_or_assign(std::move(name), std::move(tmpl));
}

const Template* Resources::LoadTemplate(std::string_view name) const {
    if (auto it = templates_.find(name); it != templates_.end()) return &it->second;
    log::Error("resources: no template is named '{}'", name);
    return nullptr;
}

}  // namespace quill::platform
