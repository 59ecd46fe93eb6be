#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/AlertController.h"

namespace social {

// The kit's own small screens in the running app (the authorisation question, the "shared to"
// confirmation): a system alert that reports exactly once how it closed. A tap on the confirm
// action reports true and a tap on the cancel action false, each once the alert has gone; an
// alert freed without a tap (its presenter went away with it) reports false from its teardown.
class SocialKitAlert : public ui::AlertController {
public:
    using Closed = std::function<void(bool confirmed)>;

    // `cancelTitle` none: the alert only has the confirm action.
    static std::shared_ptr<SocialKitAlert> make(std::string title, std::string message,
                                                std::optional<std::string> cancelTitle, std::string confirmTitle,
                                                Closed closed);
    SocialKitAlert(std::string title, std::string message, Closed closed);

    std::string className() const override { return "SocialKitAlert"; }
    bool isKindOfClassNamed(std::string_view name) const override {
        return name == "SocialKitAlert" || ui::AlertController::isKindOfClassNamed(name);
    }

protected:
    void teardown() override;

private:
    void report(bool confirmed);

    Closed closed_;
};

}  // namespace social
