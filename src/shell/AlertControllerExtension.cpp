/*
 * Builds an alert controller from a title, message, style, one cancel title and a list of other
 * titles, and returns it unpresented. All other buttons share one handler that learns which was
 * tapped from its position in the list; the cancel action carries no handler.
 */
#include "shell/AlertControllerExtension.h"

#include "ui/AlertAction.h"

namespace shell {

std::shared_ptr<ui::AlertController> AlertControllerExtension::rlk_showAlertViewWithTitle(
    std::optional<std::string> title, ui::AlertController::Style style,
    std::optional<std::string> message, const std::string& cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles, Handler handler) {
    auto alert = ui::AlertController::make(std::move(title), std::move(message), style);
    alert->addAction(ui::AlertAction::make(cancelButtonTitle, ui::AlertAction::Style::Cancel));
    for (std::size_t i = 0; i < otherButtonTitles.size(); ++i) {
        // The index is captured by value in each closure, so every action reports its own title's
        // position: the first other title reports 0, not the loop's final count.
        const int index = static_cast<int>(i);
        alert->addAction(ui::AlertAction::make(otherButtonTitles[i],
                                               ui::AlertAction::Style::Default,
                                               [handler, index](ui::AlertAction&) {
                                                   // An empty handler is allowed; a tap then does
                                                   // nothing.
                                                   if (handler) handler(index);
                                               }));
    }
    return alert;
}

}  // namespace shell
