// DelayedAnswers: the queue through which the desktop stand-ins answer seconds later, as a phone's service
// would, raising the answers on the main thread when the frame loop polls them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quill::platform {

class DelayedAnswers {
public:
    // Queues `answer` for the first poll at or after `delay` seconds from the last poll.
    void Post(double delay, std::function<void()> answer);
    // Runs the answers that fell due by `nowSeconds`, soonest first (in posting order when equal). An
    // answer may post more; those wait for a later poll.
    void Poll(double nowSeconds);
    size_t PendingCount() const { return pending_.size(); }
    void Clear() { pending_.clear(); }

private:
    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> answer;
    };
    std::vector<Pending> pending_;
    double now_ = 0.0;
    uint64_t nextOrder_ = 0;
};

}  // namespace quill::platform
