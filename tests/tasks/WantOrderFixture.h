#pragma once

// The want-order fixture: the room fixture (a signed-in viewer in the main tab bar, the app's
// registrations, the server answering with the shipped fixtures) plus the form pushed on the
// home tab, the user's steps on it (typing into a row, choosing tags, picking a followed host,
// the two buttons), the matching screen and its steps ("取消", the tip dialog, the alerts,
// notices), and waiting for the server's answers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/NotificationNames.h"
#include "api/WebClient.h"
#include "foundation/NotificationCenter.h"
#include "live/RoomFixture.h"
#include "models/shell/SystemNotiModel.h"
#include "models/tasks/CreateTaskOutroomRequest.h"
#include "support/DirectSubviews.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "tasks/ChooseHostCell.h"
#include "tasks/ChooseHostOptionsController.h"
#include "tasks/ChooseHostViewController.h"
#include "tasks/EditTaskCell.h"
#include "tasks/EditTaskViewController.h"
#include "tasks/MateHostViewController.h"
#include "ui/BarButtonItem.h"
#include "ui/BlockAlertView.h"
#include "ui/IndexPath.h"
#include "ui/ModalAlertView.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "widgets/ChooseTagViewController.h"
#include "widgets/RLKCircleCountDown.h"
#include "widgets/TagLabel.h"

namespace wantordertest {

inline constexpr const char* kCreatePath = "/confined/createTaskOutroom";
inline constexpr const char* kReCreatePath = "/confined/reCreateTaskOutroom";
inline constexpr const char* kWantPath = "/confined/wantAndCancelTask";
inline constexpr const char* kCancelPath = "/confined/cancelTask";
inline constexpr const char* kContentPath = "/open/generalContent";
inline constexpr const char* kFollowPath = "/confined/getFollowList";
inline constexpr const char* kChannelsPath = "/open/homeChannels";
// The shipped replies.
inline constexpr const char* kHallOrder = "t9001";
inline constexpr const char* kMatchingOrder = "t9101";
inline constexpr const char* kTippedOrder = "t9102";
// The live followed hosts of the shipped follow list.
inline constexpr const char* kLiveHostName = "深夜电台";
inline constexpr const char* kLiveHostId = "20003";

class WantOrderTest : public roomtest::RoomTest {
protected:
    using Form = tasks::EditTaskViewController;
    using Matching = tasks::MateHostViewController;

    void TearDown() override {
        ui::ModalAlertView::dismissAll();
        RoomTest::TearDown();
    }

    // --- waiting

    // Every request out so far answered (the client holds none), then settled.
    void answered() {
        ASSERT_TRUE(loop().runUntil([] { return api::WebClient::sharedClient().taskCount() == 0; }, kWait))
            << "a request was not answered";
        runUntilIdle();
        settle();
    }
    std::optional<std::string> lastField(const std::string& path, const std::string& key) const {
        const auto requests = requestsTo(path);
        if (requests.empty()) return std::nullopt;
        return bodyField(requests.back(), key);
    }

    // --- the form

    // The form pushed on the home tab as the publish menu pushes it, its channel list answered.
    std::shared_ptr<Form> openForm() {
        auto form = Form::make();
        homeNavigation()->pushViewController(form, true);
        settle();
        answered();
        return form;
    }
    static std::shared_ptr<tasks::EditTaskCell> row(const Form& form, long r) {
        form.tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<tasks::EditTaskCell>(
            form.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
    }
    // Types into a text row as a user does (the field's filter applies).
    static void type(const Form& form, long r, const std::string& text) {
        auto cell = row(form, r);
        ASSERT_TRUE(cell && cell->textField());
        ASSERT_TRUE(qvtest::TextInputDriver::type(cell->textField(), text));
    }
    // The four text rows; an empty text leaves its row untouched.
    static void fill(const Form& form, const std::string& reward, const std::string& ticket, const std::string& title,
                     const std::string& content) {
        const std::string texts[] = {reward, ticket, title, content};
        for (long r = 0; r < 4; ++r) {
            if (!texts[r].empty()) type(form, r, texts[r]);
        }
    }
    void tapRow(const Form& form, long r) {
        auto cell = row(form, r);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(qvtest::TouchDriver::tap(cell));
        settle();
    }
    // The tags row, the first `count` tags of the catalogue, "确定".
    void chooseTags(const Form& form, std::size_t count) {
        tapRow(form, Form::kTagsRow);
        answered();
        auto chooser = form.tagChooser();
        ASSERT_TRUE(chooser && chooser->myTagView());
        const auto chips = qvtest::directSubviews<widgets::TagLabel>(*chooser->myTagView());
        ASSERT_GE(chips.size(), count);
        for (std::size_t i = 0; i < count; ++i) ASSERT_TRUE(qvtest::TouchDriver::tap(chips[i]));
        ASSERT_TRUE(tapBarItem(chooser->navigationItem()->rightBarButtonItem()));
        settle();
    }
    // The host row, "我的关注", the chooser's first page, then the pick of `name`.
    std::shared_ptr<tasks::ChooseHostViewController> openChooser(const Form& form) {
        tapRow(form, Form::kHostRow);
        auto options = form.hostOptions();
        EXPECT_TRUE(options);
        return options ? openFollowed(*options) : nullptr;
    }
    // Row `r` of the options screen tapped ("不限" 0, "我的关注" 1).
    void tapOption(const tasks::ChooseHostOptionsController& options, long r) {
        options.tableView()->layoutIfNeeded();
        ASSERT_TRUE(qvtest::TouchDriver::tap(options.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0))));
        settle();
    }
    // "我的关注" and the chooser's first page.
    std::shared_ptr<tasks::ChooseHostViewController> openFollowed(const tasks::ChooseHostOptionsController& options) {
        tapOption(options, tasks::ChooseHostOptionsController::kFollowedRow);
        advance(0.01);
        answered();
        return std::dynamic_pointer_cast<tasks::ChooseHostViewController>(topScreen());
    }
    static std::shared_ptr<tasks::ChooseHostCell> hostCell(const tasks::ChooseHostViewController& chooser,
                                                           const std::string& name) {
        chooser.tableView()->layoutIfNeeded();
        for (long r = 0; r < static_cast<long>(chooser.datas().size()); ++r) {
            auto cell = std::dynamic_pointer_cast<tasks::ChooseHostCell>(
                chooser.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, 0)));
            if (cell && cell->nameLabel()->text() == name) return cell;
        }
        return nullptr;
    }
    void pickHost(const Form& form, const std::string& name = kLiveHostName) {
        auto chooser = openChooser(form);
        ASSERT_TRUE(chooser);
        auto cell = hostCell(*chooser, name);
        ASSERT_TRUE(cell) << "no row for " << name;
        ASSERT_TRUE(qvtest::TouchDriver::tap(cell->chooseBtn()));
        settle();
    }
    // A form filled so that both buttons send: texts, two tags.
    std::shared_ptr<Form> filledForm() {
        auto form = openForm();
        fill(*form, "50", "5", "海边弹唱", "带上吉他");
        chooseTags(*form, 2);
        return form;
    }
    void press(const std::shared_ptr<ui::Button>& button) {
        ASSERT_TRUE(qvtest::TouchDriver::tap(button));
        settle();
    }
    // The toasts on the form's view.
    static std::vector<std::string> toasts(const ui::ViewController& screen) {
        return qvtest::WidgetFinder::toastTexts(*screen.viewIfLoaded());
    }

    // --- the matching screen

    // The matching screen for `taskId` pushed on the home tab with `model`, its tip amounts
    // answered (the shipped 10, 20, 50, 100 unless scripted).
    std::shared_ptr<Matching> openMatching(const std::string& taskId = kMatchingOrder,
                                           std::shared_ptr<tasks::CreateTaskOutroomRequest> model = nullptr) {
        if (!model) model = matchingRequest();
        auto screen = Matching::make();
        screen->setTaskId(taskId);
        screen->setModel(model);
        homeNavigation()->pushViewController(screen, true);
        settle();
        answered();
        return screen;
    }
    // The request the form sends to matching with a chosen host.
    static std::shared_ptr<tasks::CreateTaskOutroomRequest> matchingRequest() {
        auto request = std::make_shared<tasks::CreateTaskOutroomRequest>();
        request->title = "海边弹唱";
        request->content = "带上吉他";
        request->rewardAmt = "50";
        request->ticketAmt = "5";
        request->channelId = "c1";
        request->personId = kLiveHostId;
        request->gender = "1";
        request->which = "1";
        request->isTrysee = true;
        return request;
    }
    std::shared_ptr<Matching> matching() const { return std::dynamic_pointer_cast<Matching>(topScreen()); }
    // A tap on the navigation bar's view for the item, as a user's.
    bool tapBarItem(const std::shared_ptr<ui::BarButtonItem>& item) {
        appWindow()->layoutIfNeeded();
        auto view = item ? homeNavigation()->navigationBar()->viewForItem(*item) : nullptr;
        return view && qvtest::TouchDriver::tap(view);
    }
    void tapCancel(Matching& screen) {
        ASSERT_TRUE(tapBarItem(screen.navigationItem()->rightBarButtonItem()));
        settle();
    }
    // The tip dialog's button (0 "不加了", 1 "加小费") and segment.
    void tapTipButton(const Matching& screen, long index) {
        ASSERT_TRUE(screen.cardAlertView() && screen.cardAlertView()->isVisible());
        ASSERT_TRUE(qvtest::TouchDriver::tap(screen.cardAlertView()->buttonAtIndex(index)));
        settle();
    }
    static std::string alertTitle() {
        auto alert = ui::BlockAlertView::currentAlert();
        return alert ? alert->title().value_or("") : "";
    }
    void tapAlert(long index) {
        ASSERT_TRUE(qvtest::WidgetFinder::tapAlertButton(index)) << "no alert button " << index;
        settle();
    }
    // A notice as the app's IM listener posts it: a SystemNotiModel naming `taskId` (none: no
    // order named).
    static void postNotice(const char* name, const std::optional<std::string>& taskId) {
        auto model = std::make_shared<shell::SystemNotiModel>();
        model->mType = name == std::string(shell::NoMateResultNotification) ? "4" : "7";
        model->content.taskId = taskId;
        foundation::NotificationCenter::defaultCenter().post(name, model);
    }
};

}  // namespace wantordertest
