/*
 * Builds the share panel once the object exists. didCreate runs setupWithItemTitles, which trims
 * the captions and image names to one length, then adds a title label and one ShareButton per pair
 * in a single row. Each button targets shareClickAction, which forwards that button's share type
 * and platform index to the stored block. layoutSubviews pins the panel to the screen's bottom on
 * each pass.
 */
#include "shell/ShareAlertView.h"

#include <algorithm>

#include "shell/ColorHex.h"
#include "shell/ShareButton.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace shell {

ShareAlertView::ShareAlertView(std::vector<std::string> titles, std::vector<std::string> images,
                               std::string title, ShareClick clickShareAction)
    : titles_(std::move(titles)),
      images_(std::move(images)),
      title_(std::move(title)),
      shareClick_(std::move(clickShareAction)) {}

void ShareAlertView::didCreate() {
    ui::View::didCreate();
    // Builds from title_, which the constructor stored.
    setupWithItemTitles(title_);
}

void ShareAlertView::setupWithItemTitles(const std::string& title) {
    setBackgroundColor(ColorHex::hexStringToColor(kBackgroundHex));
    // Example: five captions and three image names give three buttons; the last two captions are
    // dropped.
    const std::size_t count = std::min(titles_.size(), images_.size());
    titles_.resize(count);
    images_.resize(count);

    const double width = ui::Screen::main().bounds().width();
    titleLabel_ = ui::Label::make({0, kTitleTop, width, kTitleHeight});
    titleLabel_->setText(title);
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->setTextColor(ColorHex::hexStringToColor(kTitleHex));
    titleLabel_->setFont(ui::Font::systemFont(kTitleFontSize));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(titleLabel_);

    // Example on a 375-wide screen: each item is 93.75 wide, placed at x 0, 93.75, 187.5 and
    // 281.25. top is 10 + 30 = 40, so items end at 125, inside the 155-point panel.
    const double itemWidth = width / kItemsPerRow;
    const double top = titleLabel_->frame().maxY();
    for (std::size_t i = 0; i < count; ++i) {
        auto button = ShareButton::make({itemWidth * static_cast<double>(i), top, itemWidth, kItemHeight});
        button->buttonTitle(titles_[i], ui::Image::named(images_[i]));
        // The id comes from the caption lookup in ShareButton, so every caption outside its table
        // gets the same id.
        button->setAccessibilityIdentifier(button->shareType());
        button->addTarget(sharedSelf<ShareAlertView>(), &ShareAlertView::shareClickAction,
                          ui::ControlEvent::TouchUpInside);
        addSubview(button);
        buttons_.push_back(std::move(button));
    }
}

void ShareAlertView::shareClickAction(ShareButton& sender) {
    if (shareClick_) shareClick_(sender.shareType(), sender.platform());
}

void ShareAlertView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Rect screen = ui::Screen::main().bounds();
    // Re-pinned on every pass, so any frame a presenter set is overwritten. Example: on a 667-high
    // screen, y is 512.
    setFrame({0, screen.height() - kPanelHeight, screen.width(), kPanelHeight});
}

}  // namespace shell
