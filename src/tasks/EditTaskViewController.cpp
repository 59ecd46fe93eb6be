/*
 * Builds the want-order form: an eight-row table whose text rows copy every edit into values_, and
 * two buttons that check those values and the tag count, build a CreateTaskOutroomRequest and send
 * it through OrderSend. The host comes back from a pushed screen as a notification, and the tags
 * come back through a return block; each rebuilds the right-hand data or tags and reloads the
 * table. sending_ blocks further presses until sendEnded runs. report calls it on the hall answer
 * and on every failing end, and the matching answer calls it directly on success.
 */
#include "tasks/EditTaskViewController.h"

#include <utility>

#include "api/NotificationNames.h"
#include "api/WebClient.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "models/tasks/CreateTaskOutroomRequest.h"
#include "shell/StringUtil.h"
#include "tasks/ChooseHostOptionsController.h"
#include "tasks/EditTaskCell.h"
#include "tasks/MateHostViewController.h"
#include "tasks/OrderSend.h"
#include "tasks/SelectHostNotice.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Layer.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "widgets/ChooseTagViewController.h"
#include "widgets/TagRecords.h"

namespace tasks {

namespace {

// Used for both the view background and the section header, so the header blends into the form.
ui::Color formGrey() { return ui::Color::rgb(245 / 255.0, 245 / 255.0, 245 / 255.0); }

// A missing text and an empty text count alike, but a text of spaces is not empty.
bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

// An id that is no text names no order.
std::optional<std::string> orderId(const std::optional<std::string>& taskId) {
    // Maps "" to none, so an answer carrying an empty id is handled exactly like one carrying no
    // id at all.
    return isEmpty(taskId) ? std::nullopt : taskId;
}

// The ids the console and the tests find the rows' fields and the two tappable rows by.
constexpr const char* kFieldIds[] = {"rewardField", "ticketField", "titleField", "contentField"};

}  // namespace

// Only the first fault is returned. For example, with the title and content filled, ticket "" and
// no tags, the result is kNoTicketText. With one tag and ticket "abc", it is kTwoTagsText, because
// the amount checks come last.
std::optional<std::string> EditTaskViewController::validationMessage(const Values& v) {
    if (isEmpty(v.taskTitle)) return kNoTitleText;
    if (isEmpty(v.content)) return kNoContentText;
    if (isEmpty(v.ticketAmt)) return kNoTicketText;
    if (isEmpty(v.rewardAmt)) return kNoRewardText;
    if (v.tagCount < kTagCount) return kTwoTagsText;
    if (!shell::StringUtil::checkTheAmount(v.ticketAmt)) return kBadTicketText;
    if (!shell::StringUtil::checkTheAmount(v.rewardAmt)) return kBadRewardText;
    return std::nullopt;
}

// One title per row, in row-constant order; its size of eight is what numberOfRowsInSection
// reports.
EditTaskViewController::EditTaskViewController()
    : leftDatas_{{"主播奖励"}, {"门票"}, {"Quenvox看主题"}, {"详细内容"},
                 {"所属频道"}, {"Quenvox看主播"}, {"主播性别"}, {"标签"}} {
    // rightDatas_ depends on selectHost_, so it is built here and again whenever the host changes.
    rebuildRightDatas();
}

EditTaskViewController::~EditTaskViewController() = default;

// Indexed like leftDatas_. The host row shows the chosen host's name or kAnyHost, and the gender
// row carries no right-hand data.
void EditTaskViewController::rebuildRightDatas() {
    rightDatas_ = {
        {"Q码", "请输入主播奖励"},
        {"Q码", "请输入门票"},
        {"", "请输入Quenvox看主题"},
        {"", "请输入想看的详细内容"},
        {EditTaskCell::kNoChannel},
        {selectHost_ ? selectHost_->name : std::string(kAnyHost)},
        {},
        {},  // the tags row shows the tags themselves
    };
}

// --- views ----------------------------------------------------------------------------------------

void EditTaskViewController::initUIView() {
    shell::BaseViewController::initUIView();
    view()->setBackgroundColor(formGrey());
    navigationItem()->setTitle(std::string(kTitle));
    // The screen width sizes both the table and the two buttons.
    const double width = ui::Screen::main().size().width;

    // The fixed height is 10 + 44 × 8 = 362, enough for the header and all eight rows, which is
    // why scrolling is turned off below.
    tableView_ = ui::TableView::make({0, 0, width, kTableHeight}, ui::TableView::Style::Plain);
    tableView_->setAccessibilityIdentifier("editTaskList");
    tableView_->setScrollEnabled(false);
    tableView_->setShowsVerticalScrollIndicator(false);
    tableView_->setShowsHorizontalScrollIndicator(false);
    tableView_->setTableFooterView(ui::View::make());
    tableView_->setSeparatorInset({});
    tableView_->setLayoutMargins({});
    // The table receives weak pointers, so it does not keep the form alive.
    tableView_->setDataSource(weakSelf<EditTaskViewController>());
    tableView_->setTableDelegate(weakSelf<EditTaskViewController>());
    view()->addSubview(tableView_);

    buildButtons();

    std::weak_ptr<EditTaskViewController> weak = weakSelf<EditTaskViewController>();
    // Registered weakly: selectHostSuccess runs on each SendTaskSelectHostSuccess notice while the
    // form exists.
    foundation::NotificationCenter::defaultCenter().addObserver(
        weak, shell::SendTaskSelectHostSuccess, weakly(&EditTaskViewController::selectHostSuccess));
}

// The container is pinned to the bottom edge at kBottomHeight, and the buttons are laid out inside
// it with frames.
void EditTaskViewController::buildButtons() {
    bottomView_ = ui::View::make();
    bottomView_->setAccessibilityIdentifier("editTaskButtons");
    view()->addSubview(bottomView_);
    ui::LayoutConstraintMaker::make(bottomView_, [](ui::LayoutConstraintMaker& make) {
        make.left().equalToSuperview();
        make.right().equalToSuperview();
        make.bottom().equalToSuperview();
        make.height().equalTo(kBottomHeight);
    });

    // Three insets and two equal buttons share the width. On a 375-point screen each button is
    // (375 − 45) / 2 = 165 wide, and y = (140 − 40) / 2 = 50 centres them vertically.
    const double width = (ui::Screen::main().size().width - 3 * kButtonInset) / 2;
    const double y = (kBottomHeight - kButtonHeight) / 2;
    auto button = [&](const char* title, const char* id, double x, void (EditTaskViewController::*action)()) {
        auto made = ui::Button::make(ui::Button::Type::Custom, {x, y, width, kButtonHeight});
        made->setBackgroundColor(themeColor());
        made->layer()->setCornerRadius(kButtonCornerRadius);
        made->layer()->setBorderWidth(0);
        made->setTitle(std::string(title));
        made->setTitleColor(ui::Color::white());
        made->setAccessibilityIdentifier(id);
        made->addTarget(sharedSelf<EditTaskViewController>(), action, ui::ControlEvent::TouchUpInside);
        bottomView_->addSubview(made);
        return made;
    };
    // On a 375-point screen the hall button sits at x = 15 and the match button at 15 × 2 + 165 =
    // 195.
    hallButton_ = button(kHallTitle, "publishHallButton", kButtonInset, &EditTaskViewController::releaseShareHall);
    matchButton_ = button(kMatchTitle, "startMatchButton", kButtonInset * 2 + width, &EditTaskViewController::startMatching);
}

// --- host and tags --------------------------------------------------------------------------------

void EditTaskViewController::chooseHost() {
    // Without a navigation container the row tap does nothing.
    auto nav = navigationController();
    if (!nav) return;
    // Made once and reused on later taps; its back block drops the chosen host.
    if (!hostOptions_) {
        hostOptions_ = ChooseHostOptionsController::initWithTitles({kAnyHost, kFollowedHosts}, kHostOptionsTitle);
        hostOptions_->backBlock = weakly(&EditTaskViewController::clearHost);
    }
    nav->pushViewController(hostOptions_, true);
}

// Returns to the form and forgets the host, so the row shows kAnyHost again and matching requests
// carry no personId.
void EditTaskViewController::clearHost() {
    if (auto nav = navigationController()) nav->popToViewController(this, true);
    selectHost_.reset();
    rebuildRightDatas();
    if (tableView_) tableView_->reloadData();
}

void EditTaskViewController::selectHostSuccess(const foundation::Notification& notice) {
    // hostFor is given the form's own navigation controller and may yield none, in which case the
    // notice is ignored.
    const auto host = SelectHostNotice::hostFor(notice, navigationController().get());
    if (!host) return;
    selectHost_ = *host;
    rebuildRightDatas();
    if (tableView_) tableView_->reloadData();
}

void EditTaskViewController::chooseTags() {
    auto nav = navigationController();
    if (!nav) return;
    // Made once in task mode; the return block holds the form weakly, so a chooser outliving it
    // does nothing.
    if (!tagChooser_) {
        tagChooser_ = widgets::ChooseTagViewController::make();
        tagChooser_->setIsTask(true);
        tagChooser_->setReturnBlock([weak = weakSelf<EditTaskViewController>()](widgets::TagRecords::List chosen) {
            if (auto self = weak.lock()) self->tagsChosen(widgets::TagRecords::values(chosen));
        });
    }
    nav->pushViewController(tagChooser_, true);
}

void EditTaskViewController::tagsChosen(const std::vector<shell::TagModel>& tags) {
    // The whole list is replaced; validate only counts it at press time.
    tags_ = tags;
    if (tableView_) tableView_->reloadData();
}

// --- sending --------------------------------------------------------------------------------------

bool EditTaskViewController::validate() {
    // A copy is checked because tags live in tags_, not in values_, so tagCount is filled in here.
    Values values = values_;
    values.tagCount = tags_.size();
    const auto message = validationMessage(values);
    // A fault shows as a toast and no request is built.
    if (message) showToast(*message);
    return !message;
}

// Copies the values at press time, so later edits do not alter a request that has already been
// sent.
std::shared_ptr<CreateTaskOutroomRequest> EditTaskViewController::makeRequest(bool matching) const {
    auto request = std::make_shared<CreateTaskOutroomRequest>();
    request->title = values_.taskTitle;
    request->content = values_.content;
    request->rewardAmt = values_.rewardAmt;
    request->ticketAmt = values_.ticketAmt;
    request->channelId = channel_ ? channel_->channelId : std::nullopt;
    // personId is set only for matching with a chosen host; hall requests never carry it.
    if (matching && selectHost_) request->personId = selectHost_->userId;
    request->tags = tags_;
    request->gender = gender_;
    request->which = matching ? kToMatching : kToHall;
    request->isTrysee = true;
    return request;
}

void EditTaskViewController::releaseShareHall() {
    // A press while a request runs only logs; the first press's outcome still arrives.
    if (sending_) {
        QV_LOG("publish not sent: a request of the form runs");
        return;
    }
    if (!validate()) return;
    const auto request = makeRequest(false);
    // A non-empty id yields kPublishedText and anything else kPublishFailedText; both go through
    // report, which ends the send.
    send(request, [weak = weakSelf<EditTaskViewController>()](const std::optional<std::string>& taskId) {
        report(weak, orderId(taskId) ? kPublishedText : kPublishFailedText);
    });
}

void EditTaskViewController::startMatching() {
    if (sending_) {
        QV_LOG("matching not started: a request of the form runs");
        return;
    }
    if (!validate()) return;
    const auto request = makeRequest(true);
    // The matching screen goes on the container that holds the form, also once the form has
    // gone: the server matches the order whatever the form does.
    std::weak_ptr<ui::NavigationController> navigation = navigationController();
    // The request itself is captured so the matching screen receives the same object as its model.
    send(request, [weak = weakSelf<EditTaskViewController>(), navigation,
                   request](const std::optional<std::string>& taskId) {
        // A missing or empty id counts as failure and is reported as kMatchFailedText.
        const auto id = orderId(taskId);
        if (!id) {
            report(weak, kMatchFailedText);
            return;
        }
        auto self = weak.lock();
        // On success the send ends here without a toast; the pushed matching screen is the visible
        // outcome.
        if (self) self->sendEnded();
        // Prefers the form's current container and falls back to the one captured at the press.
        auto nav = self ? self->navigationController() : navigation.lock();
        if (!nav) nav = navigation.lock();
        if (!nav) {
            QV_LOG("matching order " + *id + " has no screen to wait on");
            return;
        }
        auto matching = MateHostViewController::make();
        matching->setTaskId(*id);
        matching->setModel(request);
        nav->pushViewController(matching, true);
    });
}

void EditTaskViewController::send(const std::shared_ptr<CreateTaskOutroomRequest>& request,
                                  std::function<void(const std::optional<std::string>&)> answered) {
    // Recorded before sending, so lastRequest_ reflects the press whatever the outcome.
    lastRequest_ = request;
    // Every end path must reach sendEnded, through report or directly, or both buttons stay
    // blocked.
    sending_ = true;
    showWaiting();
    auto weak = weakSelf<EditTaskViewController>();
    // The first callable starts the request with OrderSend's failure block. The second receives a
    // failure message, and the third handles an end with no answer.
    OrderSend::send(
        [&request, &answered](api::FailureBlock failed) {
            return api::WebClient::sharedClient().createTaskOutroom(*request, std::move(answered), std::move(failed));
        },
        [weak](const std::optional<std::string>& msg) { report(weak, msg); },
        [weak] {
            // The order may exist: its amounts go, so that sending it again takes typing them
            // again, after the order list has been looked at.
            if (auto self = weak.lock()) self->clearAmounts();
            // Reported after the amounts are cleared, so the toast and the emptied rows appear
            // together.
            report(weak, std::string(OrderSend::kUnknownText));
        });
}

// Clears the guard and removes the overlay shown by send.
void EditTaskViewController::sendEnded() {
    sending_ = false;
    hideWaiting();
}

void EditTaskViewController::report(const std::weak_ptr<EditTaskViewController>& weak,
                                    const std::optional<std::string>& text) {
    // sendEnded runs only while the form still exists; a gone form has no overlay left to hide.
    auto self = weak.lock();
    if (self) self->sendEnded();
    // Only a form that is currently appeared shows the text itself.
    if (self && self->appearanceState() == AppearanceState::Appeared) {
        self->showFailure(text);
    } else {
        // The viewer has left the form (or covered it): the outcome is still theirs to read.
        shell::BaseViewController::toastOnWindow(text);
    }
}

void EditTaskViewController::clearAmounts() {
    // Both visible fields are emptied; a cell the table does not return is skipped, but the values
    // are reset regardless.
    for (const long r : {kRewardRow, kTicketRow}) {
        auto cell = tableView_ ? std::dynamic_pointer_cast<EditTaskCell>(
                                     tableView_->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)))
                               : nullptr;
        if (cell && cell->textField()) cell->textField()->setText("");
    }
    // Reset to none, so the next press stops at kNoTicketText until both amounts are typed again.
    values_.rewardAmt.reset();
    values_.ticketAmt.reset();
}

// --- table ----------------------------------------------------------------------------------------

long EditTaskViewController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(leftDatas_.size()); }

std::shared_ptr<ui::TableViewCell> EditTaskViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
    const long row = path.row;
    // The identifier combines section and row, so the tags row uses "cellId07"; a reused cell
    // always belongs to the same row.
    auto cell = EditTaskCell::cellWithTableView(table, foundation::Format::format(kCellIdFormat, path.section, row));
    const auto index = static_cast<std::size_t>(row);
    // A row beyond the data gets empty lists rather than an out-of-range index.
    cell->setLeftDatas(index < leftDatas_.size() ? leftDatas_[index] : std::vector<std::string>{});
    cell->setRightDatas(index < rightDatas_.size() ? rightDatas_[index] : std::vector<std::string>{});
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    auto weak = weakSelf<EditTaskViewController>();
    // Each edit of a text row lands in its value, so the values always equal what the rows show.
    auto mirror = [weak](std::optional<std::string> Values::*value) {
        return [weak, value](const std::string& text) {
            QV_LOG("text : " + text);
            if (auto self = weak.lock()) self->values_.*value = text;
        };
    };
    switch (row) {
        case kRewardRow:
        case kTicketRow:
        case kTitleRow:
        case kContentRow: {
            // Indexed by row, which works because rows 0–3 follow the order reward, ticket, title,
            // content, and kFieldIds follows the same order.
            static constexpr std::optional<std::string> Values::*kTargets[] = {
                &Values::rewardAmt, &Values::ticketAmt, &Values::taskTitle, &Values::content};
            // Rows 0 and 1 take digits; rows 2 and 3 take free text.
            cell->setInputType(row <= kTicketRow ? EditTaskCell::kDigits : EditTaskCell::kFreeText);
            cell->textFieldDidChangeBlock = mirror(kTargets[index]);
            cell->setCellType(EditTaskCell::kTextType);
            if (const auto& field = cell->textField()) field->setAccessibilityIdentifier(kFieldIds[index]);
            break;
        }
        case kChannelRow:
            // Each channel change overwrites channel_, which makeRequest reads as channelId.
            cell->channelChangedBlcok = [weak](const browse::ChannelRequestModel& channel) {
                if (auto self = weak.lock()) self->channel_ = channel;
            };
            cell->setCellType(EditTaskCell::kChannelType);
            break;
        case kHostRow:
            cell->setCellType(EditTaskCell::kValueType);
            cell->setAccessibilityIdentifier("hostRow");
            break;
        case kGenderRow:
            // Index 0 maps to kMaleCode "1" and any other index to kFemaleCode "0".
            cell->genderChangeBlock = [weak](int index) {
                if (auto self = weak.lock()) self->gender_ = index == 0 ? kMaleCode : kFemaleCode;
            };
            cell->setCellType(EditTaskCell::kGenderType);
            break;
        case kTagsRow:
            // Redrawn from tags_ on every reload, so the row always shows the latest choice.
            cell->setRightTags(tags_);
            cell->setCellType(EditTaskCell::kTagsType);
            cell->setAccessibilityIdentifier("tagsRow");
            break;
        default:
            break;
    }
    return cell;
}

std::optional<double> EditTaskViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<double> EditTaskViewController::heightForHeaderInSection(ui::TableView&, long) { return kHeaderHeight; }

std::shared_ptr<ui::View> EditTaskViewController::viewForHeaderInSection(ui::TableView&, long) {
    auto header = ui::View::make();
    header->setBackgroundColor(formGrey());
    return header;
}

void EditTaskViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    cell.setSeparatorInset({});
    cell.setLayoutMargins({});
}

void EditTaskViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // The selection is cleared at once; only the host and tags rows open a screen.
    table.deselectRow(path, false);
    if (path.row == kHostRow) {
        chooseHost();
    } else if (path.row == kTagsRow) {
        chooseTags();
    }
}

}  // namespace tasks
