// The garden's cameras: "MainCamera" with the player's orbit controls, and the switched-off "GardenCamera"
// that shows newly built garden objects.
#pragma once

namespace quill::platform {
class Object;
class SceneManager;
}  // namespace quill::platform

namespace quill {

struct GardenLayout;
class SceneAssembly;

// The garden's camera, named and tagged "MainCamera", placed and aimed as the layout says, with its
// PlayerCamera, sphere collider, default and start places and the drag area that orbits it; and the
// switched-off "GardenCamera" that shows newly built garden objects.
platform::Object* BuildGardenCamera(platform::SceneManager& scenes, const GardenLayout& layout);

// BuildGardenCamera for the garden's layout.
void AssembleGardenCamera(SceneAssembly& assembly);

}  // namespace quill
