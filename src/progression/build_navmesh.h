// BuildNavmesh: rebuilds the garden's navigation surface from the scene as it stands now.
#pragma once

#include "platform/scene/singleton_component.h"

namespace quill {

// Sits on the object that carries the navigation surface.
class BuildNavmesh : public platform::SingletonComponent<BuildNavmesh> {
public:
    void Bake();
};

}  // namespace quill
