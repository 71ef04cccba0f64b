// The 55 garden objects a level-up reveals one by one, composed from a few parametric pieces (boxes, posts,
// cones, blobs and turned profiles) and written as one model, garden_objects.glb.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "model_gen/asset.h"

namespace quill::model_gen {

// Where one object stands and what it keeps off the walk, in the game's garden coordinates (metres, +x to the
// right seen from the rabbit's camera, +z away from it).
struct GardenObjectPlacement {
    std::string name;     // "GardenObject_01" ..., in unlocking order
    std::string kind;     // what it is ("Bench", "Pond", ...)
    glm::vec2 position;   // x, z
    glm::vec3 footprint;  // width (x), height, depth (z) of the box the walk goes round
    float centerHeight;   // where the show camera looks and the hearts rise
    // The piece sizes are drawn at about a person's garden; the lawn is the rabbit's, so they are scaled to
    // it (the footprint and centre with them).
    float scale;
};

// In unlocking order.
const std::vector<GardenObjectPlacement>& GardenObjectPlacements();

// Root "GardenObjects"; one child node per placement, named after it and standing at its position, holding
// one vertex-coloured mesh and two empty children: "center" (at centerHeight) and "footprint" (its
// translation the box's centre, its scale the box's size).
Asset BuildGardenObjects();

}  // namespace quill::model_gen
