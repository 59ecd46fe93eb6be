#include "tasks/OrderSend.h"

#include <memory>
#include <utility>

#include "api/WebClient.h"
#include "foundation/ObservationToken.h"

namespace tasks {

namespace {

// What the failure block saw, and the watch on the request's end. The request's blocks hold it,
// so it lives until the request has ended and its end has been posted.
struct Watch {
    bool failed = false;
    std::optional<std::string> text;
    foundation::ObservationToken end;
};

}  // namespace

api::Task OrderSend::send(const Start& start, api::FailureBlock refused, std::function<void()> unanswered) {
    auto watch = std::make_shared<Watch>();
    const api::Task task = start([watch](const std::optional<std::string>& msg) {
        watch->failed = true;
        watch->text = msg;
    });
    if (!task) return task;
    std::weak_ptr<Watch> weak = watch;
    watch->end = api::WebClient::sharedClient().observeRequestFinished(
        task, [weak, refused = std::move(refused), unanswered = std::move(unanswered)](api::WebClient::RequestEnd end) {
            const auto seen = weak.lock();
            if (!seen) return;
            using End = api::WebClient::RequestEnd;
            switch (end) {
                case End::Replied:
                    if (seen->failed && refused) refused(seen->text);
                    break;
                case End::Failed:
                case End::Cancelled:
                    if (unanswered) unanswered();
                    break;
                case End::Unauthorized:
                    break;
            }
        });
    return task;
}

}  // namespace tasks
