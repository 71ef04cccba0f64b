// The stand-ins' answer queue.
#include "platform/sdk/delayed_answers.h"

#include <algorithm>

namespace quill::platform {

void DelayedAnswers::Post(double delay, std::function<void()> answer) {
    pending_.push_back(Pending{now_ + delay, nextOrder_++, std::move(answer)});
}

void DelayedAnswers::Poll(double nowSeconds) {
    now_ = nowSeconds;
    // Answers may post more answers: take the due ones out first.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now_ + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) p.answer();
}

}  // namespace quill::platform
