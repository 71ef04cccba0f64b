// A multicast callback list: handlers added and removed by id, invoked on a snapshot so a handler may
// remove itself (or add others) while it runs.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace quill::platform {

template <typename... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        int id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAll() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& [id, handler] : snapshot) handler(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

}  // namespace quill::platform
