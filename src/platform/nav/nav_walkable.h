// NavWalkable: marks the mesh on its object as ground a navigation surface may walk on.
#pragma once

#include "platform/scene/component.h"

namespace quill::platform {

// The mesh is the MeshRenderer's on the same object, whether it is drawn or not (an invisible ramp is
// fine). Triangles steeper than the surface's slope limit, or facing down, become walls. The vertex
// normals say which side is up, so meshes wound either way work; without normals the engine's winding
// (cross(b - a, c - a) points out) decides.
//
// The mesh is asked to keep its outline when this is added, enabled and first run, and at each bake; a
// mesh put on the renderer and drawn before any of those has lost its shape, and the bake fails.
class NavWalkable : public Component {
public:
    static constexpr int MaxArea = 15;
    // 0..MaxArea; path queries take a mask of the areas they may cross.
    int area = 0;

    void KeepMeshOutline() const;

protected:
    void OnCreate() override { KeepMeshOutline(); }
    void OnEnable() override { KeepMeshOutline(); }
    void OnFirstRun() override { KeepMeshOutline(); }
};

}  // namespace quill::platform
