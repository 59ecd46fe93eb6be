#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace ui {

// A system-style alert whose buttons report to one handler with the index of
// the tapped button.
//
// Indices: with a cancel button, cancel is 0 and the other buttons follow
// from 1; without one, the other buttons count from 0. A tap (or
// tapButtonAtIndex) first takes the alert away and then calls the handler,
// so a handler may show another alert, which becomes the current one.
//
// Lifetime is window-level: show() puts the alert over everything in the key
// window and the alert keeps itself alive until a button closes it (or
// dismiss()), whatever happens to the screen that made it, a pop included.
// Several alerts may be shown at once: they stack, the last shown on top and
// current; closing one leaves the others as they are. Without a key window an
// alert still counts as shown (and current) but is in no view tree.
class BlockAlertView : public View {
    QV_VIEW_CLASS(BlockAlertView, View)
public:
    using Handler = std::function<void(long buttonIndex)>;
    static constexpr double kWidth = 270;

    // An empty title or message counts as none.
    static std::shared_ptr<BlockAlertView> make(std::optional<std::string> title, std::optional<std::string> message,
                                                std::optional<std::string> cancelButtonTitle,
                                                std::vector<std::string> otherButtonTitles, Handler handler = {});
    BlockAlertView(std::optional<std::string> title, std::optional<std::string> message,
                   std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles,
                   Handler handler);

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    long cancelButtonIndex() const { return hasCancel_ ? 0 : -1; }
    long firstOtherButtonIndex() const;
    long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
    // Empty for an index out of range.
    std::string buttonTitleAtIndex(long index) const;
    std::shared_ptr<Button> buttonAtIndex(long index) const;
    const std::shared_ptr<View>& cardView() const { return card_; }
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    void show();
    bool isVisible() const { return visible_; }
    // As a user's tap: closes the alert, then calls the handler. False (and
    // nothing happens) when the alert is not shown or the index is out of range.
    bool tapButtonAtIndex(long index);
    // Closes the alert without calling the handler.
    void dismiss();

    // Shown alerts, oldest first; the current one is the last.
    static std::vector<std::shared_ptr<BlockAlertView>> visibleAlerts();
    static std::shared_ptr<BlockAlertView> currentAlert();
    // Tests: forgets every shown alert (taking them off their windows).
    static void dismissAll();

    void layoutSubviews() override;
    void appendDebugProperties(DebugProperties& out) const override;

private:
    void buttonTapped(long index);
    void takeAway();

    std::optional<std::string> title_;
    std::optional<std::string> message_;
    bool hasCancel_ = false;
    Handler handler_;
    bool visible_ = false;
    std::shared_ptr<View> card_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace ui
