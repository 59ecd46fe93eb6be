/*
 * Lays out one profile row in one of five shapes: head, text, cover, tags or evaluation.
 * cellWithTableView reuses or creates the cell. The caller fills leftDatas_ and rightDatas_ and
 * then calls setCellType, which creates the needed subviews lazily, fills them from those lists
 * and places them. Labels, icons and the star view are kept across reuse. Tag chips are removed
 * and rebuilt on every setCellType. placeViews runs again from layoutSubviews whenever the content
 * view's bounds change.
 */
#include "profile/UserInfoCell.h"

#include <charconv>
#include <utility>

#include "foundation/Format.h"
#include "shell/ImageViewAvatar.h"
#include "shell/ToolMethod.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace profile {

namespace {

// Widths come from the main screen, not from the cell's bounds.
double screenWidth() { return ui::Screen::main().size().width; }

// A frame of `width` x `height` at x whose middle lies at `centreY`.
ui::Rect centredAt(double x, double centreY, double width, double height) {
    return {x, centreY - height / 2, width, height};
}

// The text read as a number; 0 when it is none.
double numberOf(const std::string& text) {
    // Leading spaces are skipped and the number is read from the start. Trailing text is ignored,
    // so "4.5 pts" gives 4.5, while "", "abc" and a leading "+" give 0.
    double value = 0;
    const char* begin = text.data();
    while (begin != text.data() + text.size() && *begin == ' ') ++begin;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

const std::string& entry(const std::vector<std::string>& datas, std::size_t i) {
    // An index past the list returns this shared empty string, so missing data shows as "" instead
    // of reading out of range.
    static const std::string none;
    return i < datas.size() ? datas[i] : none;
}

}  // namespace

std::shared_ptr<UserInfoCell> UserInfoCell::cellWithTableView(ui::TableView& table, const std::string& cellId) {
    // A reused cell is returned only if it is a UserInfoCell. Otherwise a new one is made under
    // cellId, so later dequeues with that identifier can find it.
    if (auto reused = std::dynamic_pointer_cast<UserInfoCell>(table.dequeueReusableCell(cellId))) return reused;
    return foundation::Object::create<UserInfoCell>(Style::Default, cellId);
}

double UserInfoCell::tagRowHeight(std::size_t tags) {
    // Up to kTagsPerLine tags fit on one line and get the one-line height. More tags get the
    // two-line height.
    return tags <= kTagsPerLine ? kOneLineTagRowHeight : kTwoLineTagRowHeight;
}

UserInfoCell::UserInfoCell(Style style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

ui::Label& UserInfoCell::ensureLeftTitle() {
    if (!leftTitleLabel_) {
        leftTitleLabel_ = ui::Label::make();
        leftTitleLabel_->setFont(ui::Font::systemFont(kFontSize));
        leftTitleLabel_->setTextColor(titleColor());
        leftTitleLabel_->setTextAlignment(ui::TextAlignment::Left);
        leftTitleLabel_->setAccessibilityIdentifier("leftTitleLabel");
        contentView()->addSubview(leftTitleLabel_);
    }
    return *leftTitleLabel_;
}

ui::Label& UserInfoCell::ensureRightTitle() {
    if (!rightTitleLabel_) {
        rightTitleLabel_ = ui::Label::make();
        rightTitleLabel_->setFont(ui::Font::systemFont(kFontSize));
        rightTitleLabel_->setTextColor(valueColor());
        rightTitleLabel_->setTextAlignment(ui::TextAlignment::Right);
        rightTitleLabel_->setAccessibilityIdentifier("rightTitleLabel");
        contentView()->addSubview(rightTitleLabel_);
    }
    return *rightTitleLabel_;
}

ui::ImageView& UserInfoCell::ensureLeftIcon() {
    if (!leftIcon_) {
        leftIcon_ = ui::ImageView::make();
        leftIcon_->setClipsToBounds(true);
        leftIcon_->layer()->setCornerRadius(kIconSide / 2);
        leftIcon_->setAccessibilityIdentifier("leftIcon");
        contentView()->addSubview(leftIcon_);
    }
    return *leftIcon_;
}

ui::ImageView& UserInfoCell::ensureRightImage() {
    if (!rightImageView_) {
        rightImageView_ = ui::ImageView::make();
        rightImageView_->setAccessibilityIdentifier("rightImageView");
        contentView()->addSubview(rightImageView_);
    }
    return *rightImageView_;
}

widgets::QFStarRateView& UserInfoCell::ensureStars() {
    if (!starView_) {
        starView_ = widgets::QFStarRateView::make({screenWidth() - kStarsRightInset, kStarsTop, kStarsWidth,
                                                   kStarsHeight});
        starView_->setScorePercent(kStarsInitialScore);
        starView_->setAllowIncompleteStar(true);
        starView_->setHasAnimation(true);
        starView_->setUserInteractionEnabled(false);
        starView_->setAccessibilityIdentifier("starView");
        contentView()->addSubview(starView_);
    }
    return *starView_;
}

void UserInfoCell::setCellType(long type) {
    cellType_ = type;
    // Resetting the chip cursor and removing old TagLabel views is needed because a reused cell
    // would otherwise keep the chips of its previous row.
    lastTagLabelX_ = 0;
    shell::ToolMethod::removeSubViewWithView<widgets::TagLabel>(contentView());
    switch (type) {
        case kHead:
            ensureLeftIcon().setImage(ui::Image::named(entry(leftDatas_, 0)));
            ensureLeftTitle().setText(entry(leftDatas_, 1));
            // The colour is reset for every type because the same label may have been a head title
            // with headTitleColor in an earlier use.
            leftTitleLabel_->setTextColor(headTitleColor());
            break;
        case kText:
            ensureLeftTitle().setText(entry(leftDatas_, 0));
            leftTitleLabel_->setTextColor(titleColor());
            if (!rightDatas_.empty()) {
                ensureRightTitle().setText(rightDatas_.front());
            } else if (rightTitleLabel_) {
                rightTitleLabel_->setText("");
            }
            break;
        case kCover:
            ensureLeftTitle().setText(entry(leftDatas_, 0));
            leftTitleLabel_->setTextColor(titleColor());
            ensureRightImage();
            shell::ImageViewAvatar::setHeaderNoCircle(rightImageView_, entry(rightDatas_, 0));
            break;
        case kTags:
            ensureLeftTitle().setText(entry(leftDatas_, 0));
            leftTitleLabel_->setTextColor(titleColor());
            addTagChips();
            break;
        case kEvaluation:
            ensureLeftTitle().setText(
                foundation::Format::format(kEvaluationFormat, entry(leftDatas_, 0), entry(rightDatas_, 0)));
            leftTitleLabel_->setTextColor(titleColor());
            // An empty right list sets the stars to 0, as does a value that does not read as a
            // number.
            ensureStars().setScorePercent(rightDatas_.empty() ? 0 : numberOf(rightDatas_.back()));
            break;
        default:
            break;
    }
    placeViews();
}

void UserInfoCell::addTagChips() {
    const std::size_t count = rightDatas_.size();
    // One line of chips fits a 42-pt row, so its chips are the row's height less 20.
    const double chipHeight =
        count <= kTagsPerLine ? kOneLineTagRowHeight - 2 * kChipTop : kSecondLineChipHeight;
    const double width = screenWidth();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = rightDatas_[i];
        const double chipWidth = shell::ToolMethod::getLabelWidthWithString(name) + kChipPadding;
        // Chips are laid out from right to left. The first chip's right edge sits kChipGap inside
        // the screen, and each later chip ends kChipGap left of the previous one. For example, on
        // a 375-pt screen with gap g, chips 40 and 60 wide span 375−g−40..375−g and
        // 375−2g−100..375−2g−40.
        const double right = lastTagLabelX_ == 0 ? width - kChipGap : lastTagLabelX_ - kChipGap;
        // The first kTagsPerLine chips sit kChipTop from the top. Later chips sit one chip height
        // plus twice kChipTop down, which leaves a gap of 2·kChipTop between the lines.
        const double y = i < kTagsPerLine ? kChipTop : chipHeight + 2 * kChipTop;
        auto chip = widgets::TagLabel::make({right - chipWidth, y, chipWidth, chipHeight});
        chip->setText(name);
        contentView()->addSubview(chip);
        // The fourth chip ends the first line: the fifth starts again at the right edge.
        lastTagLabelX_ = i + 1 == kTagsPerLine ? 0 : right - chipWidth;
    }
}

std::vector<std::shared_ptr<widgets::TagLabel>> UserInfoCell::tagLabels() const {
    std::vector<std::shared_ptr<widgets::TagLabel>> chips;
    // Chips are collected from the content view in subview order, so the result matches the order
    // in which addTagChips added them.
    for (const auto& view : contentView()->subviews()) {
        if (auto chip = std::dynamic_pointer_cast<widgets::TagLabel>(view)) chips.push_back(chip);
    }
    return chips;
}

void UserInfoCell::placeViews() {
    const double height = contentView()->bounds().height();
    const double width = screenWidth();
    // Vertically centred views sit 1 pt above the exact middle of the content view.
    const double middle = height / 2 - 1;
    switch (cellType_) {
        case kHead:
            leftIcon_->setFrame(centredAt(kMargin, middle, kIconSide, kIconSide));
            leftTitleLabel_->setFrame(
                centredAt(leftIcon_->frame().maxX() + kIconGap, middle, kHeadTitleWidth, height));
            break;
        case kText: {
            leftTitleLabel_->setFrame(centredAt(kMargin, middle, kTextTitleWidth, height));
            if (rightTitleLabel_) {
                // The value label starts where the title ends, at kMargin + kTextTitleWidth, and
                // ends kMargin from the right edge. For example, on a 375-pt screen with kMargin m
                // and title width t, it is 375−2m−t wide.
                const double valueWidth = width - 2 * kMargin - kTextTitleWidth;
                rightTitleLabel_->setFrame(centredAt(width - kMargin - valueWidth, middle, valueWidth, height));
            }
            break;
        }
        case kCover:
            // The cover row centres on the fixed kCoverCentreY, not on the row's middle, so the
            // title and image keep their place whatever the row height.
            leftTitleLabel_->setFrame(centredAt(kMargin, kCoverCentreY, kHeadTitleWidth, height));
            rightImageView_->setFrame(centredAt(width - kCoverRightMargin - kCoverSide, kCoverCentreY, kCoverSide,
                                                kCoverSide));
            break;
        case kTags: {
            // A row of one line is 42 pt whatever its cell says; two lines take the row's height.
            const double rowHeight = rightDatas_.size() <= kTagsPerLine ? kOneLineTagRowHeight : height;
            leftTitleLabel_->setFrame({kMargin, 0, kHeadTitleWidth, rowHeight});
            break;
        }
        case kEvaluation:
            // The evaluation title spans the full height from the top. The stars keep the frame
            // they were given when first created and are not moved here.
            leftTitleLabel_->setFrame({kMargin, 0, kEvaluationTitleWidth, height});
            break;
        default:
            break;
    }
}

void UserInfoCell::layoutSubviews() {
    // Frames depend on the content view's bounds, which the base layout may have just changed, so
    // placement runs after it.
    ui::TableViewCell::layoutSubviews();
    placeViews();
}

}  // namespace profile
