// SceneAssembly and Feature: each game folder builds its own part of a scene; a scene is an ordered list
// of those parts.
#pragma once

#include <span>
#include <string_view>

namespace quill::platform {
class Object;
class SceneManager;
}  // namespace quill::platform

namespace quill {

struct GardenLayout;

// What a feature's assembler builds with: the scene being built, the garden's layout (garden features
// only), and the named layers that earlier features made (HeaderCanvas, BtnCanvas, CommandCanvas,
// PageCanvas, Condition, NonDestroyedObjects, ...).
class SceneAssembly {
public:
    SceneAssembly(platform::SceneManager& scenes, const GardenLayout* layout)
        : scenes(scenes), layout_(layout) {}

    platform::SceneManager& scenes;

    // The garden's layout; only garden features ask for it.
    const GardenLayout& Layout() const;

    // The object named `name` that an earlier feature built (inactive ones too). A missing layer is a
    // mistake in the scene's feature list: it is logged with the asking feature's name, and nullptr returned.
    platform::Object* Layer(std::string_view name) const;

    // The feature being assembled, for messages.
    std::string_view CurrentFeature() const { return current_; }

private:
    friend void AssembleFeatures(SceneAssembly&, std::span<const struct Feature>);
    const GardenLayout* layout_;
    std::string_view current_;
};

// One subsystem's part of a scene, built by the assembler in that subsystem's own folder.
struct Feature {
    std::string_view name;
    void (*assemble)(SceneAssembly& assembly);
};

// Builds the features in list order. The order is part of the scene's behaviour: creation hooks run in the
// order components were added, and first runs and frame hooks in tree order.
void AssembleFeatures(SceneAssembly& assembly, std::span<const Feature> features);

}  // namespace quill
