// Materials, the vertex release of worlds without a renderer, and uploads packed ahead.
#include "platform/render/renderers.h"

#include "platform/render/vertex_packing.h"
#include "platform/scene/object.h"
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

namespace {
void PrepareUpload(Mesh& mesh) {
    const auto& prepared = mesh.gpu.prepared;
    if (mesh.Released() || mesh.gpu.uploadedVersion == mesh.version ||
        (prepared && prepared->version == mesh.version))
        return;
    // The packed form is all the upload needs: a mesh the camera has not seen yet holds half as much.
    mesh.gpu.prepared = std::make_shared<MeshUpload>(PrepareMeshUploadAndRelease(mesh));
}
}  // namespace

void PrepareDrawableMeshUploads(SceneManager& scenes) {
    for (MeshRenderer* renderer : scenes.FindComponents<MeshRenderer>(/*includeInactive=*/true)) {
        if (!renderer->mesh) continue;
        const bool drawn =
            renderer->GetObject().ActiveInHierarchy() && renderer->Enabled() && renderer->visible;
        if (drawn || renderer->packWhileHidden) PrepareUpload(*renderer->mesh);
    }
}

void PackWhileHidden(Object& root) {
    for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(/*includeInactive=*/true))
        renderer->packWhileHidden = true;
}

}  // namespace quill::platform
