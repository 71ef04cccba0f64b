// The butterflies and birds that fly over the garden: a few hundred vertex-coloured triangles each, with
// the wings on their own nodes so the game beats them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model_gen/asset.h"

namespace quill::model_gen {

// By file name ("flight_butterfly_red.glb", ...): one root node named after the item ("ButterflyRed"),
// origin where it stands when it alights, facing +z, with children "Wing_L" (reaching +x) and "Wing_R"
// (reaching -x) hinged at the shoulders and held level; one material "Flight" coloured by the vertices.
std::vector<std::pair<std::string, Asset>> BuildFlightObjects();

}  // namespace quill::model_gen
