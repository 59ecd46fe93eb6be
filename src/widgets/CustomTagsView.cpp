/*
 * Builds the custom-tag row's layout in code, registers it under the view's layout name, creates
 * the view through that layout, and turns each add-button tap into one call of the tag block.
 * load() registers the layout only when the registry lacks the entry, so a layout registered
 * elsewhere is used instead. The field and the button are found later only through the outlets
 * named here, and the button reaches addTag() only through the action name defined in the
 * constructor.
 */
#include "widgets/CustomTagsView.h"

#include "foundation/Utf16.h"
#include "shell/ViewFrameChange.h"
#include "ui/Label.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"
#include "widgets/TagEditorHeader.h"

namespace widgets {

namespace {

constexpr double kInset = TagEditorHeader::kInset;
constexpr double kRowTop = 56;
constexpr double kRowHeight = 36;
constexpr double kButtonWidth = 70;
constexpr double kFontSize = 14;

}  // namespace

void CustomTagsView::registerLayout() {
    ui::LayoutRegistry::shared().add(
        shell::ViewFrameChange::nib<CustomTagsView>(), [](ui::LayoutBuilder& b) {
            // Read each time the builder runs, not at registration; the flexible masks keep the
            // row fitted if the host resizes the view later.
            const double width = ui::Screen::main().bounds().width();
            auto view = b.topLevel(
                foundation::Object::create<CustomTagsView>(ui::Rect{0, 0, width, kHeight}));

            b.add(TagEditorHeader::add(view, "自定义标签"))->setAutoresizingMask(FlexibleWidth);

            // Leaves one inset before the button and one after it: with an inset of 15 and a
            // 375-wide screen, the field is 375 − 45 − 70 = 260 wide.
            const double fieldWidth = width - 3 * kInset - kButtonWidth;
            auto field = b.add(ui::TextField::make({kInset, kRowTop, fieldWidth, kRowHeight}));
            field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
            field->setFont(ui::Font::systemFont(kFontSize));
            field->setPlaceholder("输入自定义标签，最多5个字");
            field->setAutoresizingMask(FlexibleWidth);
            view->addSubview(field);

            auto add = b.add(ui::Button::make(
                ui::Button::Type::Custom,
                {width - kInset - kButtonWidth, kRowTop, kButtonWidth, kRowHeight}));
            add->setTitle("添加");
            add->setTitleColor(ui::Color::white());
            // A flexible left margin pins the button to the right edge while the field stretches.
            add->setAutoresizingMask(FlexibleLeftMargin);
            view->addSubview(add);

            // These names must match the ones tagTextField() and addButton() read, or both return
            // null.
            b.outlet(view, "tagTextField", field);
            b.outlet(view, "addButton", add);
            // Bound by name: this string must match the one defineAction registers in the
            // constructor.
            b.action(add, ui::ControlEvent::TouchUpInside, view, "addTag:");
        });
}

std::shared_ptr<CustomTagsView> CustomTagsView::load() {
    if (!ui::LayoutRegistry::shared().contains(shell::ViewFrameChange::nib<CustomTagsView>()))
        registerLayout();
    return shell::ViewFrameChange::viewFromXib<CustomTagsView>();
}

CustomTagsView::CustomTagsView(const ui::Rect& frame) : ui::View(frame) {
    // Defined in the constructor, so every instance answers "addTag:", whether the layout or other
    // code created it.
    defineAction("addTag:", [this](ui::Control&) { addTag(); });
}

void CustomTagsView::awakeFromNib() {
    setBackgroundColor(ui::Color::white());
    // Outlets are connected only after the layout has built the view; a view created without the
    // layout has no button, and the styling is skipped.
    if (auto button = addButton()) {
        button->setBackgroundColor(ui::Color::red());
        button->layer()->setCornerRadius(kButtonCornerRadius);
        button->setClipsToBounds(true);
        button->layer()->setBorderWidth(0);
        button->layer()->setBorderColor(ui::Color::clear());
    }
}

void CustomTagsView::addTag() {
    // With no block, a tap does nothing at all, not even the length check.
    if (!tagBlock_) return;
    auto field = tagTextField();
    const std::string text = field ? field->text() : std::string();
    // UTF-16 units: five Chinese characters count 5 and are accepted, while one emoji outside the
    // basic plane counts 2. Spaces count too, so "  " is accepted.
    const std::size_t length = foundation::Utf16::length(text);
    // Copied first: the block may replace itself.
    const TagBlock block = tagBlock_;
    if (length == 0) {
        block(kEmptyText, Empty);
    } else if (length <= kMaxLength) {
        block(text, Accepted);
    } else {
        block(kTooLongText, TooLong);
    }
}

}  // namespace widgets
