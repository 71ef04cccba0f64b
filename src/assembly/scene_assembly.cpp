// Building a scene from its features.
#include "assembly/scene_assembly.h"

#include <cassert>

#include "platform/app/app.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill {

const GardenLayout& SceneAssembly::Layout() const {
    assert(layout_ && "only garden features read the garden layout");
    return *layout_;
}

platform::Object* SceneAssembly::Layer(std::string_view name) const {
    platform::Object* layer = scenes.FindObject(name, true);
    if (!layer)
        platform::log::Error("Feature {} needs the layer {}, which no earlier feature built", current_, name);
    return layer;
}

void AssembleFeatures(SceneAssembly& assembly, std::span<const Feature> features) {
    for (const Feature& feature : features) {
        assembly.current_ = feature.name;
        feature.assemble(assembly);
        // Without a renderer, nothing needs what this part built for drawing, and the next one may parse
        // a model: free it now rather than at the first frame.
        platform::ReleaseVerticesWithoutRenderer(assembly.scenes.GetWorld());
    }
    assembly.current_ = {};
}

}  // namespace quill
