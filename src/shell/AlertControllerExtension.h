#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/AlertController.h"

namespace shell {

// Alert controllers built from a list of button titles.
class AlertControllerExtension {
public:
    AlertControllerExtension() = delete;

    // Called with the index (from 0) of the tapped other-button title.
    using Handler = std::function<void(int index)>;

    // An alert controller of `style` with the title and message, a cancel action with the
    // cancel title (no handler) and one default action per other title, in order, whose tap
    // calls `handler` with that title's index. Not presented: the caller presents it.
    static std::shared_ptr<ui::AlertController> rlk_showAlertViewWithTitle(
        std::optional<std::string> title, ui::AlertController::Style style,
        std::optional<std::string> message, const std::string& cancelButtonTitle,
        const std::vector<std::string>& otherButtonTitles, Handler handler);
};

}  // namespace shell
