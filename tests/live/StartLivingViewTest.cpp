// The pre-live form: the card's checks in their order, the amount rows' buttons, the switch
// rows, the channel list and its drop-down, the tag chooser and its chips, the separators and
// the agreement check.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "live/EditLivingInfoView.h"
#include "live/LivingInfoView.h"
#include "live/StartLivingView.h"
#include "shell/BaseViewController.h"
#include "support/ScreenTest.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/WidgetFinder.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/RecordingContext.h"
#include "ui/Screen.h"
#include "ui/TextField.h"
#include "widgets/ChooseTagViewController.h"
#include "widgets/RLKDownMenuView.h"
#include "widgets/RLKSwitch.h"

namespace {

using live::EditLivingInfoView;
using live::LivingInfoView;
using live::StartLiveRequestModel;
using live::StartLivingView;
using qvtest::TextInputDriver;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;

// The channel list is fetched once, when the form is built.
constexpr const char* kChannelsPath = "/open/homeChannels";

// A plain screen that holds the form, as the host screen does, and keeps what it hands over.
class FormScreen : public shell::BaseViewController {
public:
    std::string className() const override { return "FormScreen"; }
    // The form is created in initUIView; it is null until the screen's view loads.
    std::shared_ptr<StartLivingView> form;
    std::vector<StartLiveRequestModel> begun;
    int closed = 0;

protected:
    void initUIView() override {
        // The form fills the main screen's bounds.
        form = StartLivingView::make(ui::Screen::main().bounds());
        view()->addSubview(form);
        // The first callback counts closes (the close button) and the second keeps each request
        // model that a start hands over.
        form->closeLiveNoti([this] { ++closed; }, [this](const StartLiveRequestModel& model) { begun.push_back(model); });
    }
};

// Two channels; the form selects the first one, "7", by default.
std::string channels() {
    return nlohmann::json{{"dataList", nlohmann::json::array({{{"channelId", "7"}, {"channelName", "音乐"}},
                                                              {{"channelId", "8"}, {"channelName", "舞蹈"}}})}}
        .dump();
}

// Tag ids run "1", "2" and so on, in the order the names are given.
widgets::TagRecords::List tags(std::initializer_list<const char*> names) {
    std::vector<shell::TagModel> values;
    int id = 1;
    for (const char* name : names) {
        shell::TagModel tag;
        tag.tagId = std::to_string(id++);
        tag.tagName = name;
        values.push_back(tag);
    }
    return widgets::TagRecords::wrap(values);
}

class StartLivingViewTest : public qvtest::ScreenTest {
protected:
    // The form on screen; the channel list answered with `channelReply` (two channels unless
    // told otherwise), the switches settled.
    std::shared_ptr<FormScreen> showForm(std::optional<qvtest::FixtureServer::Reply> channelReply = std::nullopt) {
        // Only this first channels request gets this reply; the default is two channels.
        server.replyOnce(api(kChannelsPath), channelReply ? *channelReply : ok(channels()));
        auto screen = show(foundation::Object::create<FormScreen>());
        EXPECT_TRUE(awaitReplies(1));
        // One second of clock lets the switches' opening animations end before any case touches
        // them.
        advance(1);
        return screen;
    }
    static std::shared_ptr<EditLivingInfoView> row(const std::shared_ptr<FormScreen>& screen, long tag) {
        return screen->form->infoView()->row(tag);
    }
    static std::shared_ptr<ui::Button> choice(const std::shared_ptr<FormScreen>& screen, long tag, int i) {
        // at() throws on an index past the row's buttons, instead of reading out of range.
        return row(screen, tag)->choiceButtons().at(static_cast<std::size_t>(i));
    }
    // The toasts shown or waiting on the screen's view.
    static std::vector<std::string> toasts(const std::shared_ptr<FormScreen>& screen) {
        // Toast texts found under the screen's view, whether shown or still waiting.
        return WidgetFinder::toastTexts(screen->view());
    }
    void start(const std::shared_ptr<FormScreen>& screen) {
        // The tap is followed by running until idle so that the checks and the hand-over finish
        // before anything is asserted.
        ASSERT_TRUE(TouchDriver::tap(screen->form->startButton()));
        runUntilIdle();
    }
};

// --- the checks, in their order -------------------------------------------------------------

// What the host does on the form before starting, and what the start gives.
struct Fill {
    std::string title;
    // -1 leaves the row untouched; 0, 1 and 2 tap that button.
    int threshold = -1;
    std::string thresholdText;
    int ticket = -1;
    std::string ticketText;
    // 1 sets one tag directly on the tag row; 0 leaves the row empty.
    int tagCount = 1;
    // The private row opens on, so false means the switch is tapped off.
    bool privateOn = false;
    std::string password;
};

struct Expected {
    std::string toast;  // empty: a request is handed over
    double minRewardAmt = 0;
    double ticketPrice = 0;
};

// The form filled: title, amount buttons (-1 untouched, else 0 free, 1 fixed, 2 other) with the
// text typed after "其他", the tag count (0 or 1), the private switch and its password.
Fill fill(std::string title, int threshold, std::string thresholdText, int ticket, std::string ticketText,
          int tagCount = 1, bool privateOn = false, std::string password = "") {
    Fill f;
    f.title = std::move(title);
    f.threshold = threshold;
    f.thresholdText = std::move(thresholdText);
    f.ticket = ticket;
    f.ticketText = std::move(ticketText);
    f.tagCount = tagCount;
    f.privateOn = privateOn;
    f.password = std::move(password);
    return f;
}
Expected fault(std::string toast) {
    Expected e;
    e.toast = std::move(toast);
    return e;
}
Expected sent(double minRewardAmt, double ticketPrice) {
    Expected e;
    e.minRewardAmt = minRewardAmt;
    e.ticketPrice = ticketPrice;
    return e;
}

// Each case builds a fresh form and fills it like a host would. At most one toast is shown: the
// first fault in the order title, threshold, ticket, tag, password.
TEST_F(StartLivingViewTest, TheCardIsCheckedInItsOrderAndTheFirstFaultIsShown) {
    const std::string title = "今晚唱歌";
    // Sixteen characters: a 16-character title passes and 17 fails, and a title of spaces only is
    // not refused.
    const std::string sixteen = "一二三四五六七八九十一二三四五六";
    const struct {
        const char* name;
        Fill fill;
        Expected expected;
    } cases[] = {
        {"no title", fill("", 0, "", 0, ""), fault("给直播写个标题吧")},
        {"17 units", fill(sixteen + "七", 0, "", 0, ""), fault("标题请不要过长")},
        {"16 units", fill(sixteen, 0, "", 0, ""), sent(0, 0)},
        {"spaces only", fill("   ", 0, "", 0, ""), sent(0, 0)},
        {"untouched amounts", fill(title, -1, "", -1, ""), fault("请输入正确的最少奖励")},
        {"untouched ticket", fill(title, 0, "", -1, ""), fault("请输入正确的门票价格")},
        {"free and free", fill(title, 0, "", 0, ""), sent(0, 0)},
        {"second buttons", fill(title, 1, "", 1, ""), sent(20, 10)},
        {"other typed", fill(title, 2, "12.5", 2, "3"), sent(12.5, 3)},
        {"other left empty", fill(title, 2, "", 0, ""), fault("请输入正确的最少奖励")},
        {"not a number", fill(title, 2, "abc", 2, "8元"), sent(0, 8)},
        {"no tag", fill(title, 0, "", 0, "", 0), fault("请输入标签")},
        {"private without password", fill(title, 0, "", 0, "", 1, true), fault("请输入合理的直播间密码")},
        {"private, five characters", fill(title, 0, "", 0, "", 1, true, "12345"), fault("直播间密码不能超过四位")},
        {"private, two characters", fill(title, 0, "", 0, "", 1, true, "8a"), sent(0, 0)},
    };
    // Each case gets its own screen and channel reply, and is torn down at the end of the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = showForm();
        // An empty title is simply not typed.
        if (!c.fill.title.empty()) TextInputDriver::type(screen->form->infoView()->textField(), c.fill.title);
        const auto fillAmount = [&](long tag, int button, const std::string& text) {
            // An untouched row keeps its opening state, "other" with no amount, which is what the
            // first two faults test.
            if (button < 0) return;
            ASSERT_TRUE(TouchDriver::tap(choice(screen, tag, button)));
            if (!text.empty()) TextInputDriver::type(row(screen, tag)->textField(), text);
        };
        fillAmount(LivingInfoView::kThresholdTag, c.fill.threshold, c.fill.thresholdText);
        fillAmount(LivingInfoView::kTicketTag, c.fill.ticket, c.fill.ticketText);
        if (c.fill.tagCount == 1) row(screen, LivingInfoView::kTagsTag)->setTags(tags({"唱歌"}));
        const auto& secret = row(screen, LivingInfoView::kPrivateTag);
        // When the case wants the private row off, the switch is tapped and given one second to
        // finish its animation.
        if (!c.fill.privateOn) {
            ASSERT_TRUE(TouchDriver::tap(secret->switchView()));
            advance(1);
        }
        if (!c.fill.password.empty()) TextInputDriver::type(secret->pswTextField(), c.fill.password);

        start(screen);
        if (!c.expected.toast.empty()) {
            EXPECT_TRUE(screen->begun.empty());
            EXPECT_EQ(toasts(screen), std::vector<std::string>{c.expected.toast}) << "one toast, the first fault";
        } else {
            ASSERT_EQ(screen->begun.size(), 1u);
            const auto& model = screen->begun[0];
            EXPECT_TRUE(toasts(screen).empty());
            EXPECT_EQ(model.title, c.fill.title) << "taken as typed";
            EXPECT_EQ(model.minRewardAmt, c.expected.minRewardAmt);
            EXPECT_EQ(model.ticketPrice, c.expected.ticketPrice);
            EXPECT_EQ(model.channelId, "7");
            EXPECT_EQ(model.channelName, "音乐");
            EXPECT_TRUE(model.isTrySee) << "the trial row opens on";
            EXPECT_EQ(model.secret, c.fill.privateOn);
            // A password is handed over only when the private row is on.
            EXPECT_EQ(model.secretNumber, c.fill.privateOn ? std::optional<std::string>(c.fill.password)
                                                           : std::nullopt);
            ASSERT_TRUE(model.tags);
            EXPECT_EQ(model.tags->size(), 1u);
            EXPECT_EQ(model.source, "1");
            EXPECT_TRUE(model.isAgreeProtocol);
            EXPECT_FALSE(model.ann);
            EXPECT_FALSE(model.taskId);
            EXPECT_FALSE(model.outputRate) << "the host screen sets it";
        }
        // The screen is dropped and released, the clock runs past any toast, and the recorded
        // requests are cleared, so the next case starts clean.
        screen.reset();
        releaseScreens();
        advance(5);
        server.clearRequests();
    }
}

TEST_F(StartLivingViewTest, WithoutTheChannelListTheStartEndsSilentlyAfterTheFailureToast) {
    // A refused channel list shows its message as a toast while the form is built.
    auto screen = showForm(refused("频道获取失败"));
    EXPECT_EQ(toasts(screen), std::vector<std::string>{"频道获取失败"});
    // With no channels, the channel row has no button.
    EXPECT_FALSE(row(screen, LivingInfoView::kChannelTag)->channelButton()) << "no channel button";
    // Lets the failure toast expire so that the start below can be checked for new toasts.
    advance(5);

    TextInputDriver::type(screen->form->infoView()->textField(), "标题");
    ASSERT_TRUE(TouchDriver::tap(choice(screen, LivingInfoView::kThresholdTag, 0)));
    ASSERT_TRUE(TouchDriver::tap(choice(screen, LivingInfoView::kTicketTag, 0)));
    row(screen, LivingInfoView::kTagsTag)->setTags(tags({"唱歌"}));
    start(screen);
    // A form that is otherwise valid hands nothing over, because there is no channel to send.
    EXPECT_TRUE(screen->begun.empty());
    EXPECT_TRUE(toasts(screen).empty()) << "nothing visible";
    // Starting does not ask for the channel list again.
    EXPECT_EQ(requestsTo(kChannelsPath).size(), 1u) << "asked once, when the card was built";
}

// --- rows -----------------------------------------------------------------------------------

TEST_F(StartLivingViewTest, AnAmountRowOpensOnOtherWithoutAnAmountAndEachButtonSetsIt) {
    auto screen = showForm();
    const auto ticket = row(screen, LivingInfoView::kTicketTag);
    const auto& buttons = ticket->choiceButtons();
    ASSERT_EQ(buttons.size(), 3u);
    // A button counts as chosen when its background is white.
    const auto chosen = [&](int i) {
        const auto& button = buttons[static_cast<std::size_t>(i)];
        return button->backgroundColor() == ui::Color::white();
    };
    // The row opens on "other" (index 2) with an empty field showing, so there is no amount yet.
    EXPECT_TRUE(chosen(2));
    EXPECT_FALSE(chosen(0) || chosen(1));
    EXPECT_FALSE(ticket->textField()->isHidden()) << "the empty field shows";
    EXPECT_FALSE(ticket->amount()) << "no amount yet";
    EXPECT_EQ(ticket->textField()->placeholder(), "  请输入门票");
    EXPECT_EQ(row(screen, LivingInfoView::kThresholdTag)->textField()->placeholder(), " 请输入门槛金额");

    ASSERT_TRUE(TouchDriver::tap(buttons[0]));
    EXPECT_TRUE(chosen(0));
    EXPECT_FALSE(chosen(2));
    // The chosen button's title is dark grey (0x28 in each channel) and the others' titles are
    // white.
    EXPECT_EQ(buttons[0]->currentTitleColor(), ui::Color::rgb(0x28 / 255.0, 0x28 / 255.0, 0x28 / 255.0));
    EXPECT_EQ(buttons[2]->currentTitleColor(), ui::Color::white());
    EXPECT_TRUE(ticket->textField()->isHidden());
    // Button 0 gives "0", button 1 gives "10", and "other" gives the field's current text.
    EXPECT_EQ(ticket->amount(), "0");

    ASSERT_TRUE(TouchDriver::tap(buttons[1]));
    EXPECT_EQ(ticket->amount(), "10");

    ASSERT_TRUE(TouchDriver::tap(buttons[2]));
    EXPECT_EQ(ticket->amount(), "") << "the field's text, empty as yet";
    TextInputDriver::type(ticket->textField(), "12.5");
    EXPECT_EQ(ticket->amount(), "12.5") << "every edit";
    ASSERT_TRUE(TouchDriver::tap(buttons[0]));
    // Leaving "other" and coming back keeps the typed text, so the amount returns to "12.5".
    ASSERT_TRUE(TouchDriver::tap(buttons[2]));
    EXPECT_EQ(ticket->amount(), "12.5") << "the field's current text again";
}

TEST_F(StartLivingViewTest, ThePrivateRowOpensOnWithItsPasswordFieldAndTheSwitchHidesIt) {
    // The screen is shown without showForm's one-second advance, so the switch is read only after
    // its full animation time has passed.
    server.replyOnce(api(kChannelsPath), ok(channels()));
    auto screen = show(foundation::Object::create<FormScreen>());
    const auto secret = row(screen, LivingInfoView::kPrivateTag);
    ASSERT_TRUE(secret->isPrivateRow());
    ASSERT_TRUE(secret->pswTextField());
    EXPECT_FALSE(row(screen, LivingInfoView::kTrialTag)->pswTextField()) << "the trial row has none";
    advance(widgets::RLKSwitch::kAnimationDuration);
    EXPECT_TRUE(secret->switchView()->isOn());
    // The password field shows only once the switch's creation animation has settled.
    EXPECT_FALSE(secret->pswTextField()->isHidden()) << "shown once the creation animation settled";
    EXPECT_TRUE(secret->pswTextField()->isSecureTextEntry());

    ASSERT_TRUE(TouchDriver::tap(secret->switchView()));
    advance(widgets::RLKSwitch::kAnimationDuration);
    EXPECT_FALSE(secret->switchView()->isOn());
    EXPECT_TRUE(secret->pswTextField()->isHidden());
    ASSERT_TRUE(TouchDriver::tap(secret->switchView()));
    advance(widgets::RLKSwitch::kAnimationDuration);
    EXPECT_FALSE(secret->pswTextField()->isHidden());
    // The channel reply is awaited at the end so that the request is answered before teardown.
    ASSERT_TRUE(awaitReplies(1));
}

TEST_F(StartLivingViewTest, TheChannelButtonOpensTheListAndAChoiceReplacesTheChannel) {
    auto screen = showForm();
    const auto channel = row(screen, LivingInfoView::kChannelTag);
    const auto& button = channel->channelButton();
    ASSERT_TRUE(button);
    // The channel button has a fixed frame inside its row: x 8, y 25, size 126 × 36.
    EXPECT_EQ(button->frame(), (ui::Rect{8, 25, 126, 36}));
    ASSERT_TRUE(channel->selectChannel());
    // Until a choice is made, the first channel of the reply is selected.
    EXPECT_EQ(channel->selectChannel()->channelId, "7") << "the first channel";

    ASSERT_TRUE(TouchDriver::tap(button));
    const auto& menu = widgets::RLKDownMenuView::sharedInstance();
    EXPECT_EQ(menu->datas(), (std::vector<std::string>{"音乐", "舞蹈"}));
    const ui::Rect card = screen->form->infoView()->frame();
    EXPECT_EQ(menu->tableView()->frame(),
              (ui::Rect{card.origin.x + 8, 61 + 35 + card.origin.y - 3, 126, 75}));
    ASSERT_TRUE(menu->clickBlock());
    // Calling the menu's block directly with row 1 stands for a tap on the second channel.
    menu->clickBlock()(1, "舞蹈");
    EXPECT_EQ(channel->selectChannel()->channelId, "8");
    // Hides the shared menu so that it does not stay up for later tests.
    widgets::RLKDownMenuView::hiddenMenu();
}

TEST_F(StartLivingViewTest, TheTagChooserReplacesTheChipsWhichStand43PtApart) {
    auto screen = showForm();
    const auto tagRow = row(screen, LivingInfoView::kTagsTag);
    EXPECT_TRUE(tagRow->tagChips().empty());
    ASSERT_TRUE(TouchDriver::tap(tagRow->editButton()));
    settle();
    // The edit button pushes the tag chooser onto the navigation stack.
    auto chooser = std::dynamic_pointer_cast<widgets::ChooseTagViewController>(navigation()->topViewController());
    ASSERT_TRUE(chooser);
    EXPECT_FALSE(chooser->isTask()) << "live-room mode";
    ASSERT_TRUE(chooser->returnBlock());

    // The chooser's return block replaces the row's tags and chips with the list it is given.
    chooser->returnBlock()(tags({"唱歌", "跳舞"}));
    ASSERT_EQ(tagRow->tagChips().size(), 2u);
    EXPECT_EQ(tagRow->tagChips()[0]->frame(), (ui::Rect{8, 50, 126, 33}));
    // The chips are 33 pt tall and stand 43 pt apart, leaving a 10 pt gap.
    EXPECT_EQ(tagRow->tagChips()[1]->frame().origin.y - tagRow->tagChips()[0]->frame().origin.y, 43);

    chooser->returnBlock()(tags({"聊天"}));
    ASSERT_EQ(tagRow->tagChips().size(), 1u) << "the old chips go";
    EXPECT_EQ(tagRow->tags().size(), 1u);
    // Pops the chooser without animation and settles, so that no pushed screen outlives the test.
    navigation()->popViewController(false);
    settle();
}

TEST_F(StartLivingViewTest, EachRowDrawsTheSeparatorsItsLineTypeNames) {
    auto screen = showForm();
    const struct {
        long tag;
        std::vector<std::string> lines;
    } cases[] = {
        {LivingInfoView::kChannelTag, {"M0 0 L147.5 0", "M146.5 0 L146.5 88"}},
        {LivingInfoView::kTrialTag, {"M0 0 L147.5 0"}},
        {LivingInfoView::kThresholdTag, {"M0 0 L147.5 0", "M146.5 0 L146.5 133"}},
        {LivingInfoView::kTicketTag, {"M0 0 L147.5 0"}},
        {LivingInfoView::kTagsTag, {"M0 0 L147.5 0", "M0 132 L147.5 132", "M146.5 0 L146.5 133"}},
        {LivingInfoView::kPrivateTag, {"M0 0 L147.5 0", "M0 132 L147.5 132"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const auto r = row(screen, c.tag);
        // Pushing the recording context makes drawRect's strokes land in it; popping it afterwards
        // keeps later drawing out of it.
        ui::RecordingContext context;
        ui::GraphicsContext::push(&context);
        r->drawRect(r->bounds());
        ui::GraphicsContext::pop();
        std::vector<std::string> expected;
        // Each separator is a white stroke, 1 pt wide, with butt caps and miter joins.
        for (const auto& line : c.lines) expected.push_back("stroke #FFFFFF w1 butt/miter " + line);
        EXPECT_EQ(context.describe(), expected);
    }
}

TEST_F(StartLivingViewTest, TheAgreementCheckTogglesAndAnUntickedStartStillHandsOver) {
    auto screen = showForm();
    const auto& form = screen->form;
    EXPECT_TRUE(form->agree());
    // The check image is 16 × 16 at x 43, and its y is the sum 68 + 354 + 50.
    EXPECT_EQ(form->agreeImageView()->frame(), (ui::Rect{43, 68 + 354 + 50, 16, 16}));
    // The start button sits 30 pt below the agreement label, and the scroll content ends 20 pt
    // below the button.
    EXPECT_EQ(form->startButton()->frame().origin.y, form->agreementLabel()->frame().maxY() + 30);
    EXPECT_EQ(form->contentSize().height, form->startButton()->frame().maxY() + 20);

    // Tapping the label toggles the check as the image does, and the image switches to the
    // unchecked picture.
    ASSERT_TRUE(TouchDriver::tap(form->agreementLabel()));
    EXPECT_FALSE(form->agree());
    EXPECT_EQ(form->agreeImageView()->image()->name(), StartLivingView::kUncheckedImage);
    ASSERT_TRUE(TouchDriver::tap(form->agreeImageView()));
    EXPECT_TRUE(form->agree());
    // A third toggle leaves the check unticked for the start below.
    ASSERT_TRUE(TouchDriver::tap(form->agreeImageView()));

    TextInputDriver::type(form->infoView()->textField(), "标题");
    ASSERT_TRUE(TouchDriver::tap(choice(screen, LivingInfoView::kThresholdTag, 0)));
    ASSERT_TRUE(TouchDriver::tap(choice(screen, LivingInfoView::kTicketTag, 0)));
    row(screen, LivingInfoView::kTagsTag)->setTags(tags({"唱歌"}));
    // The private row opens on, so a four-character password is needed for the start to pass.
    TextInputDriver::type(row(screen, LivingInfoView::kPrivateTag)->pswTextField(), "1234");
    start(screen);
    ASSERT_EQ(screen->begun.size(), 1u);
    // The start is not refused; it hands over the request with isAgreeProtocol false.
    EXPECT_FALSE(screen->begun[0].isAgreeProtocol);

    // The close button calls the first callback given to closeLiveNoti.
    ASSERT_TRUE(TouchDriver::tap(form->closeButton()));
    EXPECT_EQ(screen->closed, 1);
}

}  // namespace
