// The pet's standard commands and acts, added to the Brain in their fixed list order.
#pragma once

namespace quill {

class Brain;

void AddStandardParts(Brain& brain);

}  // namespace quill
