// The rabbit's props: wearables with their pattern materials, food, field items, dust, heart and sparkle.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model_gen/asset.h"

namespace quill::model_gen {

// Node "BowTie" (knot at the origin, facing +z, about 6 cm wide); all nine "bowTie*" materials, the mesh
// wearing "bowTieRed".
Asset BuildBowTie();
// Node "Ring": a band around +y (for the front leg) with a small bead in front; all six "ring*" materials,
// the mesh wearing "ringPink".
Asset BuildRing();
// Root nodes "Carrot_Big", "Carrot_Middle" (bitten) and "Carrot_Small" (a stub with its leaves), each lying
// on the ground along z with the tip toward +z, the origin under the middle of the whole root.
Asset BuildCarrots();
// Pick-ups growing in the garden, by file name: carrot tops, a radish and a turnip peeking out of the soil.
std::vector<std::pair<std::string, Asset>> BuildFieldItems();
// The rare golden mushroom.
Asset BuildGoldenMushroom();
// A heap of dust and fluff.
Asset BuildDustHeap();
// A puffy heart facing +z.
Asset BuildHeart();

}  // namespace quill::model_gen
