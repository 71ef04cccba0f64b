// ListExtension: a uniformly random element of a list.
#pragma once

#include <vector>

#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace quill {

struct ListExtension {
    // An empty list logs "List is empty" and gives a default-constructed element.
    template <typename T>
    static T GetAtRandom(const std::vector<T>& list) {
        if (list.empty()) {
            platform::log::Error("List is empty");
            return T{};
        }
        int index = platform::World::Current()->Rng().Range(0, static_cast<int>(list.size()));
        return list[static_cast<size_t>(index)];
    }
};

}  // namespace quill
