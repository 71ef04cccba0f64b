// Materials, and the vertex release of worlds without a renderer.
#include "platform/render/renderers.h"

#include "platform/scene/scene.h"

namespace quill::platform {

std::shared_ptr<Material> Material::Colored(Color color, std::string name) {
    auto m = std::make_shared<Material>();
    m->baseColor = color;
    m->name = std::move(name);
    return m;
}

void ReleaseDrawableMeshVertices(SceneManager& scenes) {
    for (MeshRenderer* renderer : scenes.FindComponents<MeshRenderer>()) {
        if (!renderer->mesh || renderer->mesh->keepVertices || !renderer->Enabled() || !renderer->visible)
            continue;
        renderer->mesh->ReleaseVertices();
    }
}

}  // namespace quill::platform
