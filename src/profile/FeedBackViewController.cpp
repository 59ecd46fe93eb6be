/*
 * Builds the feedback form in code and then loads the categories. initUIView pins the submit
 * button to the bottom, fills the space above it with the table, and sets a text view as the table
 * footer. It then asks for the categories, which arrive at onOpinions or onFailed. A row tap
 * stores the chosen optionId_. submitAction sends that id with the text, and the reply goes to
 * onSubmitted. The waiting overlay is shown before each request and hidden on each outcome.
 */
#include "profile/FeedBackViewController.h"

#include "api/WebClient.h"
#include "models/profile/SubmitFeedbackRequestModel.h"
#include "profile/FeedBackOptionTableViewCell.h"
#include "shell/TextViewPlaceholder.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Layer.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextView.h"

namespace profile {

using ui::LayoutConstraintMaker;

namespace {
ui::Color pageGrey() { return ui::Color::rgb(245 / 255.0, 245 / 255.0, 245 / 255.0); }
}  // namespace

void FeedBackViewController::initUIView() {
    navigationItem()->setTitle(kTitle);
    // The width is read once from the screen; the footer and text view keep that width afterwards.
    const double width = ui::Screen::main().size().width;

    btnSubmit_ = ui::Button::make();
    btnSubmit_->setAccessibilityIdentifier("btnSubmit");
    btnSubmit_->setTitle(std::string(kSubmitTitle));
    btnSubmit_->setTitleColor(ui::Color::white());
    btnSubmit_->setBackgroundColor(themeColor());
    btnSubmit_->layer()->setCornerRadius(5);
    btnSubmit_->addTarget(sharedSelf<FeedBackViewController>(), &FeedBackViewController::submitAction,
                          ui::ControlEvent::TouchUpInside);
    view()->addSubview(btnSubmit_);
    LayoutConstraintMaker::make(btnSubmit_, [](LayoutConstraintMaker& make) {
        make.left().equalTo(kMargin);
        make.right().equalTo(-kMargin);
        make.bottom().equalTo(-kMargin);
        make.height().equalTo(kButtonHeight);
    });

    // This starts at the view's bounds, and the constraints below then set its frame.
    tableView_ = ui::TableView::make(view()->bounds());
    tableView_->setAccessibilityIdentifier("feedbackOptions");
    tableView_->registerLayout(FeedBackOptionTableViewCell::kLayoutName, FeedBackOptionTableViewCell::reuseIdentifier());
    auto self = weakSelf<FeedBackViewController>();
    tableView_->setDataSource(self);
    tableView_->setTableDelegate(self);
    view()->addSubview(tableView_);
    LayoutConstraintMaker::make(tableView_, [this](LayoutConstraintMaker& make) {
        make.top().equalToSuperview();
        make.horizontalEdges().equalToSuperview();
        // The table ends 15 pt above the button's top.
        make.bottom().equalTo(btnSubmit_, ui::LayoutAttribute::Top).offset(-kMargin);
    });

    // The text view is a white box: the grey strip above it and the grey page below it frame
    // it, and its text keeps the text view's own margins inside.
    view()->setBackgroundColor(pageGrey());
    tableView_->setBackgroundColor(pageGrey());
    auto footer = ui::View::make(ui::Rect{0, 0, width, kFooterHeight});
    footer->setBackgroundColor(pageGrey());
    // Inside the 160-pt footer the text view starts 10 pt down and is 150 pt tall, leaving a 10-pt
    // grey strip above it.
    textView_ = ui::TextView::make(ui::Rect{0, 10, width, kFooterHeight - 10});
    textView_->setBackgroundColor(ui::Color::white());
    textView_->setAccessibilityIdentifier("textView");
    shell::TextViewPlaceholder::setFont(*textView_, ui::Font::systemFont(13));
    shell::TextViewPlaceholder::setPlaceholder(*textView_, kPlaceholder);
    footer->addSubview(textView_);
    tableView_->setTableFooterView(footer);

    // This comes last because onOpinions reloads tableView_, which must already exist.
    loadOpinions();
}

// --- categories -----------------------------------------------------------------------------

void FeedBackViewController::loadOpinions() {
    showWaiting();
    api::WebClient::sharedClient().getOpinion(
        [self = weakSelf<FeedBackViewController>()](const api::Task&, const std::vector<FeedBackOptionModel>& options,
                                                     bool accepted, const std::optional<std::string>& msg) {
            if (auto screen = self.lock()) screen->onOpinions(options, accepted, msg);
        },
        weakly(&FeedBackViewController::onFailed));
}

void FeedBackViewController::onOpinions(const std::vector<FeedBackOptionModel>& options, bool accepted,
                                        const std::optional<std::string>& msg) {
    // A refused list hides the overlay and toasts its message; rows already shown stay.
    if (!accepted) return onFailed(msg);
    hideWaiting();
    // New options are appended rather than replaced.
    opinions_.insert(opinions_.end(), options.begin(), options.end());
    tableView_->reloadData();
}

void FeedBackViewController::onFailed(const std::optional<std::string>& msg) {
    hideWaiting();
    showFailure(msg);
}

std::shared_ptr<ui::TableViewCell> FeedBackViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<FeedBackOptionTableViewCell>(
        table.dequeueReusableCell(FeedBackOptionTableViewCell::reuseIdentifier(), path));
    if (!cell) return ui::TableViewCell::make();
    const auto row = static_cast<std::size_t>(path.row);
    // A row beyond the options, or an option without a description, shows empty text.
    if (auto name = cell->lblName()) name->setText(row < opinions_.size() ? opinions_[row].optionDescription.value_or("") : "");
    return cell;
}

void FeedBackViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    const auto row = static_cast<std::size_t>(path.row);
    // The last tapped valid row wins. The choice is never cleared, and a tap outside the options
    // changes nothing.
    if (row < opinions_.size()) optionId_ = opinions_[row].optionId;
}

// --- submitting -----------------------------------------------------------------------------

void FeedBackViewController::submitAction() {
    // Nothing is sent here and no overlay is shown.
    if (!optionId_) {
        showFailure(std::string(kNoCategoryText));
        return;
    }
    showWaiting();
    SubmitFeedbackRequestModel request;
    request.optionId = optionId_;
    // With no text view the content is an empty string; empty text is still sent.
    request.content = textView_ ? textView_->text() : std::string();
    api::WebClient::sharedClient().submitFeedback(
        request,
        [self = weakSelf<FeedBackViewController>()](const api::Task&, bool flag) {
            if (auto screen = self.lock()) screen->onSubmitted(flag);
        },
        weakly(&FeedBackViewController::onFailed));
}

void FeedBackViewController::onSubmitted(bool flag) {
    hideWaiting();
    // A false flag only hides the overlay, and the form stays as it is.
    if (flag) showSuccess(std::string(kThanksText));
}

}  // namespace profile
