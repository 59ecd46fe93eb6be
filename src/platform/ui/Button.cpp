/*
 * Keeps title, attributed title, title colour, image and background image in maps keyed by control
 * state, and pushes the values for the current state into a title label, an image view and a
 * background view made on first need. Every setter and every state change go through
 * contentChanged, which refreshes the parts and then asks for layout and a new intrinsic size.
 * layoutSubviews refreshes the parts again and frames them through the virtual rect hooks, which
 * default to defaultParts. Touches are tested against hitRect, which grows the bounds by a
 * per-button enlargement or to a minimum size, falling back to a default held in a function-local
 * static.
 */
#include "ui/Button.h"

#include <algorithm>
#include <cmath>

#include "ui/TextMeasurer.h"

namespace ui {

namespace {
// Process-wide default minimum hit size; at 0 x 0 it makes hitRect grow nothing until
// setDefaultMinimumHitSize changes it.
Size& defaultHitSize() {
    static Size size{0, 0};
    return size;
}
}  // namespace

// The label's font, centring and middle truncation are set only here; updateParts later changes
// just its text, colour and highlight, so styling done through titleLabel() stays.
Button::Button(const Rect& frame, Type type) : Control(frame), type_(type) {
    titleLabel_ = Label::make();
    titleLabel_->setFont(Font::systemFont(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    imageView_ = ImageView::make();
    imageView_->setContentMode(ContentMode::Center);
}

void Button::didCreate() {
    Control::didCreate();
    // Weak: the label may outlive its button. Changes the button makes
    // itself are not reported back to it.
    std::weak_ptr<Button> weak = weakSelf<Button>();
    titleLabel_->addContentChangeHandler([weak] {
        // updatingParts_ is true while updateParts writes into the label, so only outside changes
        // to the label re-run contentChanged and the button's own setText cannot re-enter it.
        if (auto b = weak.lock(); b && !b->updatingParts_) b->contentChanged();
    });
}

// Affects only buttons with no minimumHitSize_ of their own, from their next hitRect call.
void Button::setDefaultMinimumHitSize(Size size) { defaultHitSize() = size; }
Size Button::defaultMinimumHitSize() { return defaultHitSize(); }

// --- per-state values -------------------------------------------------------

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    // Erasing a state's value makes lookup fall back to the Normal value, so clearing the
    // Highlighted title makes a highlighted button show the Normal title.
    if (title) {
        titles_[state] = std::move(*title);
    } else {
        titles_.erase(state);
    }
    contentChanged();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    // The attributed lookup falls back to Normal, but the plain check is for the exact state only.
    // With both a plain and an attributed Normal title, state Normal returns the plain text, while
    // a highlighted state with neither returns the attributed text.
    if (auto attributed = lookup(attributedTitles_, state); attributed && !titles_.count(state)) {
        return attributed->string();
    }
    return lookup(titles_, state);
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
    if (color) {
        titleColors_[state] = *color;
    } else {
        titleColors_.erase(state);
    }
    contentChanged();
}

std::optional<Color> Button::titleColorForState(unsigned state) const {
    if (auto c = lookup(titleColors_, state)) return c;
    // With no colour for the state or for Normal, a system button takes tintColor() and a custom
    // button white, so a custom button never gets nullopt.
    return type_ == Type::System ? tintColor() : std::optional<Color>(Color::white());
}

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state) {
    if (title) {
        attributedTitles_[state] = std::move(*title);
    } else {
        attributedTitles_.erase(state);
    }
    contentChanged();
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned state) const {
    return lookup(attributedTitles_, state);
}

void Button::setImage(std::shared_ptr<Image> image, unsigned state) {
    if (image) {
        images_[state] = std::move(image);
    } else {
        images_.erase(state);
    }
    contentChanged();
}

// value_or turns "neither this state nor Normal has an image" into a null pointer.
std::shared_ptr<Image> Button::imageForState(unsigned state) const { return lookup(images_, state).value_or(nullptr); }

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state) {
    if (image) {
        backgroundImages_[state] = std::move(image);
    } else {
        backgroundImages_.erase(state);
    }
    contentChanged();
}

std::shared_ptr<Image> Button::backgroundImageForState(unsigned state) const {
    return lookup(backgroundImages_, state).value_or(nullptr);
}

// Values are keyed by exact state bits, so any state change can select different content and must
// resolve everything again.
void Button::stateDidChange() { contentChanged(); }

void Button::contentChanged() {
    // The label is null only before the constructor assigns it; nothing can be refreshed until
    // then.
    if (!titleLabel_) return;  // still constructing
    updateParts();
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

// Puts what the current state shows into the parts; parts with nothing to
// show leave the view tree.
void Button::updateParts() {
    // The label reports its own changes; these are ours.
    updatingParts_ = true;
    // An attributed title for the state or for Normal takes the label over; otherwise the plain
    // title, or an empty string that hides the label below.
    if (auto attributed = currentAttributedTitle()) {
        titleLabel_->setAttributedText(*attributed);
    } else {
        titleLabel_->setText(currentTitle().value_or(""));
    }
    if (auto color = currentTitleColor()) titleLabel_->setTextColor(*color);
    titleLabel_->setHighlighted(isHighlighted());
    // Cleared before the image view is touched, since only the label's changes are watched.
    updatingParts_ = false;
    imageView_->setImage(currentImage());
    imageView_->setHighlighted(isHighlighted());

    // Visibility follows what the label and image view hold after the update, not the maps
    // directly.
    const bool hasTitle = !titleLabel_->text().empty();
    const bool hasImage = imageView_->image() != nullptr;
    auto background = currentBackgroundImage();
    // The background view is made the first time an image needs it and kept; later states without
    // one set a null image and take it out of the tree.
    if (background && !backgroundView_) {
        backgroundView_ = ImageView::make();
        backgroundView_->setContentMode(ContentMode::ScaleToFill);
    }
    if (backgroundView_) backgroundView_->setImage(background);

    // Stacking, back to front: background, image, title.
    auto place = [this](const std::shared_ptr<View>& part, bool show, size_t index) {
        // A part is removed only while this button is its superview, and inserted only when it
        // isn't already a subview, so a part already shown keeps its place. With an image and a
        // title and no background, the image goes in at 0 and the title at the end, in front.
        if (!part) return;
        if (!show) {
            if (part->superview().get() == this) part->removeFromSuperview();
            return;
        }
        if (part->superview().get() != this) insertSubview(part, index);
    };
    place(backgroundView_, background != nullptr, 0);
    place(imageView_, hasImage, background ? 1 : 0);
    place(titleLabel_, hasTitle, subviews().size());
}

// --- geometry ---------------------------------------------------------------

Rect Button::backgroundRectForBounds(const Rect& bounds) const { return bounds; }

// sizeThatFits adds these same insets back, so the measured content and the laid-out content use
// one rect.
Rect Button::contentRectForBounds(const Rect& bounds) const { return bounds.inset(contentInsets_); }

Size Button::titleSize(double maxWidth) const {
    // An empty label measures as zero, which leaves the image alone to size and place the group.
    if (titleLabel_->text().empty()) return {};
    AttributedString text = titleLabel_->attributedText() ? *titleLabel_->attributedText()
                                                          : AttributedString(titleLabel_->text());
    TextMeasurer::LayoutOptions options;
    options.maxWidth = maxWidth;
    options.maxLines = titleLabel_->numberOfLines();
    options.lineBreakMode = titleLabel_->numberOfLines() == 1 ? LineBreakMode::Clip : LineBreakMode::WordWrap;
    // A maxWidth of 0 means unbounded; a single line measured 180 wide with maxWidth 120 comes
    // back as 120 wide.
    if (titleLabel_->numberOfLines() == 1) options.maxWidth = 0;  // one line: measured whole, then capped
    const Size s = TextMeasurer::sizeOfLines(TextMeasurer::layout(text, titleLabel_->font(), options));
    return {maxWidth > 0 ? std::min(s.width, maxWidth) : s.width, s.height};
}

Button::Parts Button::defaultParts(const Rect& c) const {
    auto image = currentImage();
    const Size is = image ? image->size() : Size{};
    // The title may use only the width the image leaves, never less than zero.
    const Size ts = titleSize(std::max(0.0, c.width() - is.width));
    const double groupWidth = is.width + ts.width;
    double x = c.minX();
    double dxFactor = 0;  // how edge insets move the parts
    switch (contentHorizontalAlignment()) {
        // Content 200 wide at x 0, image 24 and title 100 give a group of 124 centred at x 38:
        // image 38 to 62, title 62 to 162.
        case HorizontalAlignment::Center: x = c.minX() + (c.width() - groupWidth) / 2; dxFactor = 0.5; break;
        case HorizontalAlignment::Left:
        case HorizontalAlignment::Fill: x = c.minX(); break;
        case HorizontalAlignment::Right: x = c.maxX() - groupWidth; break;
    }
    // Image and title are placed vertically each on its own, so a short image and a tall title
    // each centre independently.
    auto verticalPlace = [&](double h, double& y, double& height) {
        height = h;
        switch (contentVerticalAlignment()) {
            case VerticalAlignment::Center: y = c.minY() + (c.height() - h) / 2; break;
            case VerticalAlignment::Top: y = c.minY(); break;
            case VerticalAlignment::Bottom: y = c.maxY() - h; break;
            case VerticalAlignment::Fill: y = c.minY(); height = c.height(); break;
        }
    };
    auto shift = [&](Rect r, const EdgeInsets& e) {
        double dx = 0, dy = 0;
        if (dxFactor > 0) {
            // Centred parts move by half the inset difference: title insets left 10, right 0 shift
            // the title 5 to the right.
            dx = (e.left - e.right) / 2;
        } else if (contentHorizontalAlignment() == HorizontalAlignment::Right) {
            dx = -e.right;
        } else {
            dx = e.left;
        }
        switch (contentVerticalAlignment()) {
            case VerticalAlignment::Center: dy = (e.top - e.bottom) / 2; break;
            case VerticalAlignment::Bottom: dy = -e.bottom; break;
            default: dy = e.top; break;
        }
        return r.offsetBy(dx, dy);
    };
    Parts parts;
    double y = 0, h = 0;
    verticalPlace(is.height, y, h);
    parts.image = shift({x, y, is.width, h}, imageInsets_);
    verticalPlace(ts.height, y, h);
    double titleWidth = ts.width;
    // Fill keeps x at the content's left edge and lets the title take all the width the image
    // leaves.
    if (contentHorizontalAlignment() == HorizontalAlignment::Fill) titleWidth = std::max(0.0, c.width() - is.width);
    parts.title = shift({x + is.width, y, titleWidth, h}, titleInsets_);
    return parts;
}

Rect Button::titleRectForContentRect(const Rect& contentRect) const { return defaultParts(contentRect).title; }

Rect Button::imageRectForContentRect(const Rect& contentRect) const { return defaultParts(contentRect).image; }

void Button::layoutSubviews() {
    // Parts are refreshed before framing so the rect hooks, which may be overridden, measure what
    // the current state shows.
    updateParts();
    const Rect b = bounds();
    const Rect content = contentRectForBounds(b);
    if (backgroundView_) backgroundView_->setFrame(backgroundRectForBounds(b));
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
}

// The proposed size is ignored; the title is measured unbounded and a background image acts as a
// minimum. An image of 20 x 20, a title of 60 x 18 and insets of 8 on every side give 96 x 36.
Size Button::sizeThatFits(Size) const {
    auto image = currentImage();
    const Size is = image ? image->size() : Size{};
    const Size ts = titleSize(0);
    Size s{is.width + ts.width, std::max(is.height, ts.height)};
    if (auto bg = currentBackgroundImage()) {
        s.width = std::max(s.width, bg->size().width);
        s.height = std::max(s.height, bg->size().height);
    }
    return {s.width + contentInsets_.left + contentInsets_.right,
            s.height + contentInsets_.top + contentInsets_.bottom};
}

void Button::setContentEdgeInsets(const EdgeInsets& e) {
    contentInsets_ = e;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& e) {
    titleInsets_ = e;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& e) {
    imageInsets_ = e;
    setNeedsLayout();
}

// --- touch area -------------------------------------------------------------

Rect Button::hitRect() const {
    // standardized turns a negative width or height positive before the rect is grown.
    const Rect b = bounds().standardized();
    // An enlargement replaces the minimum hit size entirely, even if it grows the rect less.
    if (enlargement_) {
        const EdgeInsets& e = *enlargement_;
        return {b.minX() - e.left, b.minY() - e.top, b.width() + e.left + e.right, b.height() + e.top + e.bottom};
    }
    // Bounds of 30 x 20 with a 44 x 44 minimum grow by 7 each side and 12 top and bottom to 44 x
    // 44; bounds already larger grow by 0.
    const Size min = minimumHitSize_.value_or(defaultHitSize());
    const double dx = std::max(0.0, min.width - b.width()) / 2;
    const double dy = std::max(0.0, min.height - b.height()) / 2;
    return b.insetBy(-dx, -dy);
}

bool Button::pointInside(Point point) const { return hitRect().contains(point); }

// --- dumps ------------------------------------------------------------------

std::string Button::displayedText() const { return currentTitle().value_or(""); }

void Button::appendDebugProperties(DebugProperties& out) const {
    Control::appendDebugProperties(out);
    // Lists the images that show in the current state, not every image stored.
    if (auto image = currentImage()) out.emplace_back("image", image->describe());
    if (auto bg = currentBackgroundImage()) out.emplace_back("bgImage", bg->describe());
}

}  // namespace ui
