#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/AlertAction.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace ui {

// The system alert: a title, a message, text fields (alert style only) and
// actions. Presented like any screen (over full screen: the presenter sees
// no appearance callbacks). A tap on an enabled action dismisses the alert
// (animated) and runs the action's handler when the dismissal has completed,
// so the handler may present something else from the same screen; the
// handler can still read the text fields. An alert that is not presented runs
// the handler at once.
class AlertController : public ViewController {
public:
    enum class Style { Alert, ActionSheet };
    using FieldConfiguration = std::function<void(TextField&)>;

    static std::shared_ptr<AlertController> make(std::optional<std::string> title, std::optional<std::string> message,
                                                 Style style = Style::Alert) {
        return foundation::Object::create<AlertController>(std::move(title), std::move(message), style);
    }
    AlertController(std::optional<std::string> title, std::optional<std::string> message, Style style);

    std::string className() const override { return "AlertController"; }
    bool isKindOfClassNamed(std::string_view name) const override {
        return name == "AlertController" || ViewController::isKindOfClassNamed(name);
    }

    const std::optional<std::string>& alertTitle() const { return alertTitle_; }
    const std::optional<std::string>& message() const { return message_; }
    Style preferredStyle() const { return style_; }

    void addAction(const std::shared_ptr<AlertAction>& action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    // Adds a text field and lets `configure` set it up (placeholder, secure
    // entry, keyboard). Ignored (with a debug line) on an action sheet.
    void addTextField(const FieldConfiguration& configure = {});
    const std::vector<std::shared_ptr<TextField>>& textFields() const { return fields_; }
    std::shared_ptr<Button> buttonForAction(const AlertAction& action) const;

    // As the user's tap on an action (by index or title). False when there is
    // no such enabled action or the alert is already going.
    bool tapAction(size_t index);
    bool tapActionTitled(const std::string& title);

    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    void actionTapped(const std::shared_ptr<AlertAction>& action);

    std::optional<std::string> alertTitle_;
    std::optional<std::string> message_;
    Style style_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::vector<std::shared_ptr<TextField>> fields_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<View> card_;
    bool closing_ = false;
};

}  // namespace ui
