// Materials.
#include "platform/render/renderers.h"

namespace quill::platform {

std::shared_ptr<Material> Material::Colored(Color color, std::string name) {
    auto m = std::make_shared<Material>();
    m->baseColor = color;
    m->name = std::move(name);
    return m;
}

}  // namespace quill::platform
