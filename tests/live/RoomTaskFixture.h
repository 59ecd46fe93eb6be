#pragma once

// The room's task flows under test: the overlay fixture with the task hooks filled as the app
// fills them and recording doubles behind the three task pop-up seams.
//
//   class TaskFlowsTest : public roomtest::RoomTaskTest {};
//   TEST_F(TaskFlowsTest, ...) {
//       auto overlay = viewerOverlay();
//       tapTaskButton(*overlay);                 // the room's tasks asked and answered
//       ASSERT_TRUE(shownCard());
//       shownCard()->tap(1);                     // as the card's button does with status 1
//   }
//
// popups() logs what each pop-up was given ("MyTaskAlert t5001 1", "SendTaskAlert amount none",
// "TaskListAlertView room 30001"); shownCard() / shownForm() / shownList() are the doubles in
// the dialog slot when one of them shows there.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RoomOverlayFixture.h"
#include "live/RoomTaskFlows.h"
#include "shell/RoomTaskCardPopup.h"
#include "shell/RoomTaskFormPopup.h"
#include "shell/RoomTaskListPopup.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/Label.h"

namespace roomtest {

using PopupLog = std::vector<std::string>;

// The host's task list: logs the room it lists; a test reports a row's button through it.
class TaskListDouble : public live::RoomTaskListPopup {
public:
    explicit TaskListDouble(std::shared_ptr<PopupLog> log)
        : live::RoomTaskListPopup({0, 0, 375, 280}), log_(std::move(log)) {}
    void setLiveInfo(std::shared_ptr<live::LiveInfo> room) override {
        log_->push_back(std::string(kPopupName) + " room " + (room && room->roomId ? *room->roomId : "none"));
    }
    // A row's button, as the list reports it.
    void tapRow(int op, const std::string& taskId) {
        if (operation()) operation()(op, taskId);
    }

private:
    std::shared_ptr<PopupLog> log_;
};

// The viewer's task card: logs the task it shows and names it in a label (so a picture shows
// it); a test presses its button with a status.
class TaskCardDouble : public live::RoomTaskCardPopup {
public:
    explicit TaskCardDouble(std::shared_ptr<PopupLog> log) : log_(std::move(log)) {}
    void setTaskInfo(const tasks::RoomTaskInfo& task) override {
        log_->push_back(std::string(kPopupName) + " " + task.taskId.value_or("none") + " " +
                        task.status.value_or("none"));
        auto label = std::make_shared<ui::Label>(ui::Rect{15, 15, 300, 20});
        label->setText(task.title.value_or(""));
        addSubview(label);
    }
    void tap(std::int64_t status) {
        if (enterAction()) enterAction()(status);
    }
    // The frame the room gave the card when it showed it.
    ui::Size givenSize() const { return frame().size; }

private:
    std::shared_ptr<PopupLog> log_;
};

// The viewer's request form: logs its placeholder; a test sends or cancels it as its buttons do
// (the form's own checks are the task screens').
class TaskFormDouble : public live::RoomTaskFormPopup {
public:
    explicit TaskFormDouble(std::shared_ptr<PopupLog> log) : log_(std::move(log)) {}
    void setAmtCount(const std::optional<std::string>& amount) override {
        log_->push_back(std::string(kPopupName) + " amount " + amount.value_or("none"));
    }
    void send(const std::string& title, const std::string& content, const std::string& reward) {
        tasks::SendTaskInRoom request;
        request.title = title;
        request.content = content;
        request.rewardAmt = reward;
        if (enterAction()) enterAction()(request);
    }
    void cancel() {
        if (cancelAction()) cancelAction()();
    }
    ui::Size givenSize() const { return frame().size; }

private:
    std::shared_ptr<PopupLog> log_;
};

class RoomTaskTest : public RoomOverlayTest {
protected:
    void SetUp() override {
        RoomOverlayTest::SetUp();
        // The overlay fixture empties the hooks; the task ones as the registration fills them.
        live::RoomTaskFlows::registerHooks();
        log_ = std::make_shared<PopupLog>();
        live::TaskListAlertSeam::setFactory(
            [log = log_] { return foundation::Object::create<TaskListDouble>(log); });
        live::MyTaskAlertSeam::setFactory([log = log_] { return foundation::Object::create<TaskCardDouble>(log); });
        live::SendTaskAlertSeam::setFactory(
            [log = log_] { return foundation::Object::create<TaskFormDouble>(log); });
    }

    void TearDown() override {
        live::TaskListAlertSeam::reset();
        live::MyTaskAlertSeam::reset();
        live::SendTaskAlertSeam::reset();
        RoomOverlayTest::TearDown();
    }

    PopupLog& popups() { return *log_; }

    // The pop-up of type T in the room's dialog slot while it shows there, or null.
    template <class T>
    std::shared_ptr<T> shown(const live::TovuLiveAnchorView& overlay) const {
        const auto& presenter = overlay.notiAlertController();
        if (!presenter || !presenter->presentingViewController() || presenter->isBeingDismissed()) return nullptr;
        return std::dynamic_pointer_cast<T>(presenter->contentView());
    }
    std::shared_ptr<TaskCardDouble> shownCard(const live::TovuLiveAnchorView& o) const { return shown<TaskCardDouble>(o); }
    std::shared_ptr<TaskFormDouble> shownForm(const live::TovuLiveAnchorView& o) const { return shown<TaskFormDouble>(o); }
    std::shared_ptr<TaskListDouble> shownList(const live::TovuLiveAnchorView& o) const { return shown<TaskListDouble>(o); }
    std::shared_ptr<live::HintAlertView> shownHint(const live::TovuLiveAnchorView& o) const {
        return shown<live::HintAlertView>(o);
    }

    // Toolbar button 1 and every request it starts answered.
    void tapTaskButton(live::TovuLiveAnchorView& overlay) {
        overlay.toolBarClick(live::TovuLiveAnchorView::kTaskButton);
        answerAll();
    }
    // Every request out so far answered, and what their replies started settled.
    void answerAll() {
        EXPECT_TRUE(awaitReplies(server.requestCount()));
        settle();
    }
    // A task notice of `mType` ("1" or "3") for room1 to the signed-in user.
    void injectTaskNotice(const std::string& taskId, const std::optional<std::string>& rewardSource,
                          const std::string& mType = "1") {
        nlohmann::json content = {{"roomId", "30001"}, {"taskId", taskId}, {"rewardAmt", "66"},
                                  {"sName", "点歌的人"}, {"sAvatar", "http://127.0.0.1/images/avatar-demo.png"},
                                  {"content", "来一首成都"}};
        if (rewardSource) content["rewardSource"] = *rewardSource;
        injectNotice(mType, content);
        settle();
    }
    // Toast texts on the overlay and on its screen's view.
    static std::vector<std::string> overlayToasts(const live::TovuLiveAnchorView& overlay) {
        return qvtest::WidgetFinder::toastTexts(overlay);
    }
    // The body of the last request to `path`: the named fields as "key=value" ("key" alone for
    // an absent one), in the order given.
    std::string lastBody(const std::string& path, const std::vector<std::string>& keys) const {
        const auto sent = requestsTo(path);
        if (sent.empty()) return "not sent";
        std::string out;
        for (const auto& key : keys) {
            const auto value = bodyField(sent.back(), key);
            if (!out.empty()) out += " ";
            out += value ? key + "=" + *value : key;
        }
        return out;
    }

private:
    std::shared_ptr<PopupLog> log_;
};

}  // namespace roomtest
