/*
 * Builds a system alert whose one or two actions all lead to report(), which takes the stored
 * Closed handler, empties it and calls it once with the answer. teardown also reports false, so an
 * alert freed without a tap still answers; after a tap, that later report finds nothing to call.
 */
#include "social/SocialKitAlert.h"

namespace social {

std::shared_ptr<SocialKitAlert> SocialKitAlert::make(std::string title, std::string message,
                                                     std::optional<std::string> cancelTitle,
                                                     std::string confirmTitle, Closed closed) {
    auto alert = foundation::Object::create<SocialKitAlert>(std::move(title), std::move(message), std::move(closed));
    // Actions hold the alert only weakly, so the actions it owns do not keep it alive, and a tap
    // after it is freed does nothing.
    std::weak_ptr<SocialKitAlert> weak = alert;
    auto action = [weak](bool confirmed) {
        return [weak, confirmed](ui::AlertAction&) {
            if (auto self = weak.lock()) self->report(confirmed);
        };
    };
    if (cancelTitle) {
        alert->addAction(ui::AlertAction::make(std::move(*cancelTitle), ui::AlertAction::Style::Cancel, action(false)));
    }
    alert->addAction(ui::AlertAction::make(std::move(confirmTitle), ui::AlertAction::Style::Default, action(true)));
    return alert;
}

SocialKitAlert::SocialKitAlert(std::string title, std::string message, Closed closed)
    : ui::AlertController(std::move(title), std::move(message), Style::Alert), closed_(std::move(closed)) {}

void SocialKitAlert::report(bool confirmed) {
    // Taken out first: a report happens once, whatever the handler does.
    auto closed = std::move(closed_);
    closed_ = nullptr;
    if (closed) closed(confirmed);
}

void SocialKitAlert::teardown() {
    // After a tap closed_ is already empty, so this call does nothing.
    report(false);
    ui::AlertController::teardown();
}

}  // namespace social
