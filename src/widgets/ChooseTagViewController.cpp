/*
 * Lets the user choose up to two tags from a grid loaded for the screen's mode. initUIView builds
 * the chosen-tags strip and starts the load, and the load's reply fills the grid, whose chips
 * report taps to tagLabelClick. choosedTags_ is the one record of the choice: tagLabelClick
 * appends to it, delegateTag removes from it, and each time chooseTag redraws the strip's chips
 * and counter from it. The confirm button passes a copy of it to returnBlock_ and goes back.
 */
#include "widgets/ChooseTagViewController.h"

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Format.h"
#include "models/profile/SystemTagResponseModel.h"
#include "models/shell/UserBase.h"
#include "shell/ToolMethod.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "widgets/TagGrid.h"
#include "widgets/UserInfoViewModel.h"

namespace widgets {

namespace {

double screenWidth() {
    return ui::Screen::main().bounds().width();
}

// The counter in the strip and the header in the grid share this frame: 15 pt in and 15 pt down
// within their own parent, the screen width less 30 wide, and 20 tall.
std::shared_ptr<ui::Label> greyLabel(const std::string& text) {
    auto label =
        ui::Label::make({ChooseTagViewController::kInset, ChooseTagViewController::kLabelTop,
                         screenWidth() - 2 * ChooseTagViewController::kInset,
                         ChooseTagViewController::kLabelHeight});
    label->setTextColor(ChooseTagViewController::labelColor());
    label->setText(text);
    return label;
}

}  // namespace

ChooseTagViewController::ChooseTagViewController() = default;

ChooseTagViewController::~ChooseTagViewController() = default;

std::string ChooseTagViewController::navigationTitle() const {
    return isTask_ ? "选择标签" : "我的标签";
}

std::string ChooseTagViewController::counterText(std::size_t count) const {
    return isTask_ ? foundation::Format::format("请选择想看标签(%zd/2)", count)
                   : foundation::Format::format("请选择直播间标签(%zd/2)", count);
}

std::string ChooseTagViewController::gridHeaderText() const {
    return isTask_ ? "请选择系统标签" : "我的个性标签";
}

void ChooseTagViewController::initUIView() {
    makeChooseTagView();
    getMineTags();
    setTitle(navigationTitle());
    // The button's action holds the screen weakly, so it does not keep the screen alive and does
    // nothing once the screen is gone.
    std::weak_ptr<ChooseTagViewController> weak = weakSelf<ChooseTagViewController>();
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
        kConfirmTitle, ui::BarButtonItem::Style::Plain, [weak](ui::BarButtonItem&) {
            if (auto self = weak.lock()) self->returnViewController();
        }));
}

std::shared_ptr<ui::View> ChooseTagViewController::makeChooseTagView() {
    // Built once; chooseTag calls this again only to get the strip.
    if (chooseTagView_) return chooseTagView_;
    const double width = screenWidth();
    chooseTagView_ = ui::View::make({0, kStripTop, width, kStripHeight});
    chooseTagView_->setBackgroundColor(ui::Color::white());
    shell::ToolMethod::drawLineWithFrame({0, kStripHeight - 1, width, 1}, chooseTagView_,
                                         ui::Color::lightGray());
    titleLabel_ = greyLabel(counterText(0));
    chooseTagView_->addSubview(titleLabel_);
    view()->addSubview(chooseTagView_);
    return chooseTagView_;
}

std::shared_ptr<ui::View> ChooseTagViewController::makeMyTagView() {
    if (myTagView_) return myTagView_;
    // Either way the grid starts right under the strip, at y 108.
    const double top = chooseTagView_ ? chooseTagView_->frame().maxY() : kStripTop + kStripHeight;
    myTagView_ = ui::View::make({0, top, screenWidth(), kGridHeight});
    view()->addSubview(myTagView_);
    return myTagView_;
}

void ChooseTagViewController::returnViewController() {
    // The block gets its list by value, so later edits of choosedTags_ do not reach it; with no
    // block set, the screen still goes back.
    if (auto block = returnBlock_) block(choosedTags_);
    goBack();
}

void ChooseTagViewController::getMineTags() {
    showWaiting();
    if (isTask_) {
        registerRequest(api::WebClient::sharedClient().getSystemTags(
            weakly(&ChooseTagViewController::systemTagsLoaded), weakly(&ChooseTagViewController::tagsFailed)));
        return;
    }
    shell::UserBase request;
    // With no signed-in user, the request goes out with ownerId left as it is.
    if (const auto& user = shell::QVAPPSingleton::instance().currentLoginUserInfo())
        request.ownerId = user->userId;
    // A member, not a local: a view model that goes cancels its request.
    viewModel_ = foundation::Object::create<profile::UserInfoViewModel>();
    viewModel_->getSettedTags(request, weakly(&ChooseTagViewController::settedTagsLoaded),
                              weakly(&ChooseTagViewController::tagsFailed));
}

void ChooseTagViewController::systemTagsLoaded(const api::Task&,
                                               const std::vector<profile::SystemTagResponseModel>& categories) {
    hideWaiting();
    setUpMyTagViewWithTags(TagRecords::flatten(categories));
}

void ChooseTagViewController::settedTagsLoaded(bool) {
    // The flag is not looked at: the grid is filled from whatever tagsList() holds.
    setUpMyTagViewWithTags(viewModel_->tagsList());
    hideWaiting();
}

void ChooseTagViewController::tagsFailed(const std::optional<std::string>& msg) {
    hideWaiting();
    showFailure(msg);
}

void ChooseTagViewController::setUpMyTagViewWithTags(const TagRecords::List& tags) {
    auto grid = makeMyTagView();
    grid->addSubview(greyLabel(gridHeaderText()));

    const auto count = static_cast<long>(tags.size());
    const TagGrid layout = TagGrid::make(count, kGridColumns, grid->bounds().width(), kContentTop,
                                         kGridHeight - kContentTop);
    // With no tags, bottom stays 0 and the grid ends up 10 pt tall.
    double bottom = 0;
    for (long i = 0; i < count; ++i) {
        auto chip = TagGrid::tagChip(tags[static_cast<size_t>(i)], layout.frameAt(i));
        auto tap = ui::TapGestureRecognizer::make();
        tap->addTarget(sharedSelf<ChooseTagViewController>(),
                       &ChooseTagViewController::tagLabelClick);
        chip->addGestureRecognizer(tap);
        grid->addSubview(chip);
        bottom = chip->frame().maxY();
    }
    ui::Rect frame = grid->frame();
    frame.size.height = bottom + kGridBottomMargin;
    grid->setFrame(frame);
    shell::ToolMethod::drawLineWithFrame({0, frame.height() - 1, screenWidth(), 1}, grid,
                                         ui::Color::lightGray());
}

void ChooseTagViewController::tagLabelClick(ui::GestureRecognizer& recognizer) {
    auto chip = std::dynamic_pointer_cast<TagLabel>(recognizer.view());
    if (!chip) return;
    // The limit is checked first, so with two tags chosen, a tap on one of them shows the too-many
    // toast, not the already-chosen one.
    if (choosedTags_.size() >= kMaxChosen) {
        showFailure(kTooManyText);
        return;
    }
    // Compared by record pointer, not by text.
    if (TagRecords::contains(choosedTags_, chip->tagModel().get())) {
        showFailure(kChosenAlreadyText);
        return;
    }
    choosedTags_.push_back(chip->tagModel());
    chooseTag();
}

void ChooseTagViewController::chooseTag() {
    auto strip = makeChooseTagView();
    // Exactly one chip per chosen tag: the previous chips go first.
    shell::ToolMethod::removeSubViewWithView<DeleteTagLabel>(strip);
    // With a 375 pt screen, each chip is (375 - 45) / 2 = 165 wide, at x 15 and x 195, ending 15
    // pt from the right edge.
    const double width = (screenWidth() - 3 * kInset) / 2;
    // Centres a chip in the 63 pt of the strip below the counter: 35 + 31.5, less half a chip.
    const double y = kContentTop + (kStripHeight - kContentTop) / 2 - TagGrid::kChipHeight / 2;
    for (size_t i = 0; i < choosedTags_.size(); ++i) {
        const double x = kInset + static_cast<double>(i) * (width + kInset);
        // The chip's number, kFirstChipNumber plus its index, is how delegateTag finds it again.
        strip->addSubview(TagGrid::deleteChip(choosedTags_[i], {x, y, width, TagGrid::kChipHeight},
                                              kFirstChipNumber + static_cast<long>(i),
                                              weakly(&ChooseTagViewController::delegateTag)));
    }
    titleLabel_->setText(counterText(choosedTags_.size()));
}

void ChooseTagViewController::delegateTag(ui::GestureRecognizer& recognizer) {
    auto icon = recognizer.view();
    if (!icon || !chooseTagView_) return;
    // The tapped icon carries its chip's number; the chip, not the icon, holds the record.
    auto chip = TagGrid::deleteChipNumbered(*chooseTagView_, icon->tag());
    if (!chip) return;
    TagRecords::removeAll(choosedTags_, chip->tagModel().get());
    // Rebuilding renumbers the remaining chips from kFirstChipNumber.
    chooseTag();
}

}  // namespace widgets
