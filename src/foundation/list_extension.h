// ListExtension: a uniformly random element of a list.
#pragma once

#include <cstddef>
#include <vector>

namespace quill {

struct ListExtension {
    // An empty list logs "List is empty" and gives a default-constructed element.
    template <typename T>
    static T GetAtRandom(const std::vector<T>& list) {
        const size_t index = RandomIndex(list.size());
        return list.empty() ? T{} : list[index];
    }

private:
    // A uniform index below `size` from the world's random numbers; 0, with the log line, when `size` is 0.
    static size_t RandomIndex(size_t size);
};

}  // namespace quill
