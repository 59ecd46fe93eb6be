// The share panel and its buttons: geometry at two screen widths, captions paired with images,
// the caption table, the look of a button, taps on a panel presented as a bottom sheet (the block
// is called and the panel stays; without a block nothing happens; the background closes it), and
// how the panel looks.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/WebClient.h"
#include "foundation/Settings.h"
#include "models/shell/ShareInfo.h"
#include "models/shell/ShareInfoRequestModel.h"
#include "shell/BaseViewController.h"
#include "shell/ColorHex.h"
#include "shell/ShareAlertView.h"
#include "shell/ShareButton.h"
#include "support/FixtureSet.h"
#include "support/Golden.h"
#include "support/RenderedPng.h"
#include "support/ScreenTest.h"
#include "support/Screenshot.h"
#include "support/TouchDriver.h"
#include "support/TransitionDriver.h"
#include "support/ViewDump.h"
#include "support/WidgetFinder.h"
#include "ui/AlertPresenter.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

using shell::ShareAlertView;
using shell::ShareButton;

// Titles and images pair up by position, and the caption alone decides each button's share type
// and platform (0 to 3 in this order).
const std::vector<std::string> kTitles = {"微信好友", "朋友圈", "QQ", "微博"};
const std::vector<std::string> kImages = {"invite_weixin", "invitePYQ", "invite_qq", "invite_weibo"};

class ShareAlertViewTest : public ScreenTest {
protected:
    // The screen width comes from the "screen.width" setting, and the window is resized to the new
    // screen bounds so the layout uses it.
    void useScreenWidth(double width) {
        foundation::Settings::shared().set("screen.width", std::to_string(width));
        appWindow()->setFrame(ui::Screen::main().bounds());
    }
    // The panel with every target, presented from a plain screen as the callers present it.
    std::shared_ptr<ui::AlertPresenter> presentPanel(const std::shared_ptr<ShareAlertView>& panel) {
        auto screen = show(shell::BaseViewController::make());
        auto sheet = ui::AlertPresenter::make(panel, ui::AlertPresenter::Style::ActionSheet, true);
        sheet->present(screen, true);
        qvtest::TransitionDriver::finishAll();
        settle();
        return sheet;
    }
    // With the default, empty click the panel has no block.
    static std::shared_ptr<ShareAlertView> panel(ShareAlertView::ShareClick click = {}) {
        return ShareAlertView::shareAlertView(kTitles, kImages, "分享至", std::move(click));
    }
};

TEST_F(ShareAlertViewTest, FourTargetsFillTheScreensWidthAndThePanelTakesTheBottom155Points) {
    for (double width : {375.0, 414.0}) {
        SCOPED_TRACE(std::to_string(width) + " wide");
        useScreenWidth(width);
        const double height = ui::Screen::main().bounds().height();
        auto shown = panel();
        auto sheet = presentPanel(shown);
        // Whatever frame the presenter gave it, a layout pass puts it back.
        EXPECT_EQ(shown->frame(), (ui::Rect{0, height - 155, width, 155}));
        // A frame set by hand is replaced by the panel's own frame at the next layout pass.
        shown->setFrame({20, 30, 100, 40});
        shown->layoutIfNeeded();
        EXPECT_EQ(shown->frame(), (ui::Rect{0, height - 155, width, 155}));

        EXPECT_EQ(shown->backgroundColor(), shell::ColorHex::hexStringToColor("e4e4e4"));
        const auto& title = shown->titleLabel();
        // The title strip runs from y 10 to 40, and the buttons start right below it at y 40.
        EXPECT_EQ(title->frame(), (ui::Rect{0, 10, width, 30}));
        EXPECT_EQ(title->text(), "分享至");
        EXPECT_EQ(title->textColor(), shell::ColorHex::hexStringToColor("2b2b2b"));
        EXPECT_EQ(title->font().pointSize(), 12);
        EXPECT_EQ(title->textAlignment(), ui::TextAlignment::Center);
        EXPECT_EQ(title->backgroundColor(), ui::Color::clear());

        // Four equal columns: 375 / 4 = 93.75 and 414 / 4 = 103.5.
        const double itemWidth = width / 4;
        ASSERT_EQ(shown->buttons().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const auto& button = shown->buttons()[i];
            // Button i starts at itemWidth * i; its 85-point height ends at y 125, which leaves 30
            // points of the panel below it.
            EXPECT_EQ(button->frame(), (ui::Rect{itemWidth * static_cast<double>(i), 40, itemWidth, 85}));
            button->layoutIfNeeded();
            // The 40-point image is centred: at 375 wide, (93.75 - 40) / 2 = 26.875.
            EXPECT_EQ(button->imageView()->frame(), (ui::Rect{(itemWidth - 40) / 2, 0, 40, 40}));
            // The caption sits under the image, from y 40 to 75, within the button's 85 points.
            EXPECT_EQ(button->titleLabel()->frame(), (ui::Rect{0, 40, itemWidth, 35}));
            EXPECT_TRUE(button->bounds().contains(button->imageView()->frame()));
            EXPECT_TRUE(button->bounds().contains(button->titleLabel()->frame()));
        }
        if (width == 375.0) {
            std::vector<double> lefts;
            for (const auto& button : shown->buttons()) lefts.push_back(button->frame().minX());
            // Exact multiples of 93.75 at 375 wide, with no rounding.
            EXPECT_EQ(lefts, (std::vector<double>{0, 93.75, 187.5, 281.25}));
            EXPECT_EQ(shown->buttons()[0]->frame().width(), 93.75);
        }
        // Dismissed, and the screens released, so the next width starts from a fresh screen.
        sheet->dismiss(false);
        qvtest::TransitionDriver::finishAll();
        releaseScreens();
    }
}

TEST_F(ShareAlertViewTest, CaptionsAndImagesPairUpAndTheLongerListIsCut) {
    struct Case {
        std::vector<std::string> titles;
        std::vector<std::string> images;
        std::vector<std::string> shownTitles;
    };
    // Cases: 3 captions with 2 images gives 2 buttons; 1 caption with 3 images gives 1; no
    // captions gives none, even with an image; the full lists give all four.
    const std::vector<Case> cases = {
        {{"微信好友", "朋友圈", "QQ"}, {"invite_weixin", "invitePYQ"}, {"微信好友", "朋友圈"}},
        {{"QQ"}, {"invite_qq", "invite_weibo", "invitePYQ"}, {"QQ"}},
        {{}, {"invite_qq"}, {}},
        {kTitles, kImages, kTitles},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.titles.size()) + " captions, " + std::to_string(c.images.size()) + " images");
        auto shown = ShareAlertView::shareAlertView(c.titles, c.images, "分享至", {});
        EXPECT_EQ(shown->titles(), c.shownTitles);
        EXPECT_EQ(shown->images().size(), c.shownTitles.size());
        ASSERT_EQ(shown->buttons().size(), c.shownTitles.size());
        for (std::size_t i = 0; i < c.shownTitles.size(); ++i) {
            EXPECT_EQ(shown->buttons()[i]->currentTitle(), c.shownTitles[i]);
            // Each shown button keeps the image at its own position, even when the list is cut.
            EXPECT_EQ(shown->buttons()[i]->currentImage()->name(), c.images[i]);
        }
    }
}

TEST_F(ShareAlertViewTest, TheCaptionDecidesShareTypeAndPlatform) {
    struct Case {
        std::string caption;
        std::string shareType;
        std::int64_t platform;
    };
    // Only the four exact captions map to their own targets; anything else, including "",
    // lowercase "qq" and "微信", falls back to "sina" with platform 3.
    const std::vector<Case> cases = {
        {"微信好友", "wxsession", 0}, {"朋友圈", "wxtimeline", 1}, {"QQ", "qq", 2},
        {"微博", "sina", 3},          {"", "sina", 3},              {"qq", "sina", 3},
        {"微信", "sina", 3},          {"Mail", "sina", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.caption + "\"");
        // The frame of one button at 375 wide.
        auto button = ShareButton::make({0, 0, 93.75, 85});
        button->buttonTitle(c.caption, ui::Image::named("invite_qq"));
        EXPECT_EQ(button->shareType(), c.shareType);
        EXPECT_EQ(button->platform(), c.platform);
        // The caption and the image are set for the Normal state.
        EXPECT_EQ(button->titleForState(ui::ControlState::Normal), c.caption);
        EXPECT_EQ(button->imageForState(ui::ControlState::Normal)->name(), "invite_qq");
    }
}

TEST_F(ShareAlertViewTest, AButtonNeitherClipsNorFillsAndCaptionsIn12PointDarkGrey) {
    // 103.5 is one column at 414 wide.
    auto button = ShareButton::make({0, 0, 103.5, 85});
    button->buttonTitle("QQ", ui::Image::named("invite_qq"));
    EXPECT_FALSE(button->clipsToBounds());
    EXPECT_EQ(button->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(button->titleLabel()->font().pointSize(), 12);
    EXPECT_EQ(button->titleLabel()->textAlignment(), ui::TextAlignment::Center);
    EXPECT_EQ(button->titleLabel()->backgroundColor(), ui::Color::clear());
    // Dark grey, 40/255 in each channel.
    EXPECT_EQ(button->titleColorForState(ui::ControlState::Normal),
              ui::Color::rgb(40 / 255.0, 40 / 255.0, 40 / 255.0));
    // The image is centred in the content rect: (103.5 - 40) / 2 = 31.75.
    EXPECT_EQ(button->imageRectForContentRect({0, 0, 103.5, 85}), (ui::Rect{31.75, 0, 40, 40}));
    // The caption rect starts under the 40-point image and is 35 high.
    EXPECT_EQ(button->titleRectForContentRect({0, 0, 103.5, 85}), (ui::Rect{0, 40, 103.5, 35}));
}

TEST_F(ShareAlertViewTest, ATapHandsOverTheTargetAndLeavesThePanelUpTheBackgroundClosesIt) {
    std::vector<std::pair<std::string, std::int64_t>> taps;
    // The block records each tap's share type and platform.
    auto shown = panel([&taps](const std::string& type, std::int64_t platform) { taps.emplace_back(type, platform); });
    auto sheet = presentPanel(shown);
    // Taps each button in order, settling after each, so the recorded order follows kTitles.
    for (const auto& button : shown->buttons()) {
        ASSERT_TRUE(qvtest::TouchDriver::tap(button));
        settle();
    }
    EXPECT_EQ(taps, (std::vector<std::pair<std::string, std::int64_t>>{
                        {"wxsession", 0}, {"wxtimeline", 1}, {"qq", 2}, {"sina", 3}}));
    // Choosing a target neither dismisses the sheet nor removes the panel from the window.
    EXPECT_EQ(qvtest::WidgetFinder::presentedSheet(*appWindow()), sheet) << "a choice leaves the panel up";
    EXPECT_EQ(shown->window(), appWindow());

    // A tap in the panel but on no target stays in the panel.
    qvtest::TouchDriver::tapAt(appWindow(), shown->convertPoint({10, 20}, nullptr));
    settle();
    // The point {10, 20} lies in the title strip (y 10 to 40) above the buttons, so the tap
    // reaches no target and the sheet stays.
    EXPECT_EQ(qvtest::WidgetFinder::presentedSheet(*appWindow()), sheet);

    // The dimmed background above the panel closes it.
    qvtest::TouchDriver::tapAt(appWindow(), {ui::Screen::main().bounds().width() / 2, 100});
    // y 100 lies above the panel, which starts 155 points from the bottom; finishAll completes the
    // dismissal transition that tap starts.
    qvtest::TransitionDriver::finishAll();
    settle();
    EXPECT_EQ(qvtest::WidgetFinder::presentedSheet(*appWindow()), nullptr);
    EXPECT_EQ(shown->window(), nullptr);
    // Neither the tap beside the buttons nor the background tap called the block.
    EXPECT_EQ(taps.size(), 4u);
}

TEST_F(ShareAlertViewTest, WithoutABlockATapDoesNothing) {
    auto shown = panel();
    auto sheet = presentPanel(shown);
    // Taps the third button ("QQ"), which has no block to call.
    ASSERT_TRUE(qvtest::TouchDriver::tap(shown->buttons()[2]));
    settle();
    EXPECT_EQ(qvtest::WidgetFinder::presentedSheet(*appWindow()), sheet);
}

TEST_F(ShareAlertViewTest, ThePanelDoesNotKeepItselfAliveThroughItsButtons) {
    std::weak_ptr<ShareAlertView> weak;
    {
        // The block captures nothing, so whatever keeps the panel alive has to be the panel's own
        // buttons or the presenter.
        auto shown = panel([](const std::string&, std::int64_t) {});
        weak = shown;
        auto sheet = presentPanel(shown);
        sheet->dismiss(false);
        qvtest::TransitionDriver::finishAll();
    }
    // Released after the block, once the local screen, sheet and panel references are gone;
    // nothing else should then hold the panel.
    releaseScreens();
    EXPECT_TRUE(weak.expired());
}

TEST_F(ShareAlertViewTest, ThePanelAsSeen) {
    auto shown = panel();
    presentPanel(shown);
    const auto png = qvtest::RenderedPng::of(*appWindow());
    const ui::Size screen = ui::Screen::main().size();
    // The rendering has the screen's size and is not blank.
    EXPECT_TRUE(qvtest::RenderedPng::sizedAndNotBlank(png, screen));
    for (const auto& button : shown->buttons()) {
        SCOPED_TRACE(button->shareType());
        // Each button's image view, converted to window coordinates, shows drawn content in the
        // rendering.
        EXPECT_TRUE(qvtest::RenderedPng::showsSomethingIn(
            png, screen, button->imageView()->convertRect(button->imageView()->bounds(), nullptr)));
    }
    qvtest::saveScreenshot(*appWindow(), "share_panel");
    // Besides the screenshot, the panel's view dump must match the stored golden.
    EXPECT_TRUE(qvtest::Golden::matches("shell/share_panel", qvtest::ViewDump::dump(shown)));
}

// What the panel's callers ask for on a tap, answered by the shipped fixture as the runnable app
// answers it: each kind of share gets its own content, every text filled; only a task share
// sends a task, and a guest's share sends no user.
TEST_F(ShareAlertViewTest, TheShippedContentAnswersEachKindOfShare) {
    std::string error;
    // The fixtures shipped with the app, loaded as the app itself loads them.
    const auto fixtures = qvtest::FixtureSet::load(qvtest::FixtureSet::shippedDir(), &error);
    ASSERT_TRUE(fixtures) << error;
    const auto* content = fixtures->find("/open/generalContent");
    ASSERT_TRUE(content);
    qvtest::FixturePlaceholders values;
    // The server placeholder is filled with this test server's base URL, so the URLs in the
    // replies point at it.
    values.server = server.baseUrl();
    server.onRequest(api("/open/generalContent"), [content, values](const auto& request) {
        // The fixture picks its reply from the request body, so each gcType gets its own content.
        return qvtest::replyOf(content->choose(request.body), values);
    });

    struct Case {
        std::string what;
        std::int64_t gcType;
        std::optional<std::string> taskId;
        std::optional<std::string> userid;
        std::string url;
    };
    // gcType 1 is a room, 2 a task and 3 an invitation; only the task case sends a task id, and
    // the guest case sends no user id.
    const std::vector<Case> cases = {
        {"room", 1, std::nullopt, "10001", "/share/room"},
        {"room as a guest", 1, std::nullopt, std::nullopt, "/share/room"},
        {"task", 2, "t-42", "10001", "/share/task"},
        {"invitation", 3, std::nullopt, "10001", "/share/invite"},
    };
    // awaitReplies is given the running total of replies, one more per case.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell::ShareInfoRequestModel request;
        request.gcType = c.gcType;
        request.taskId = c.taskId;
        request.userid = c.userid;
        std::optional<shell::ShareInfo> info;
        api::WebClient::sharedClient().getLiveShareInfo(
            request, [&info](const api::Task&, const std::optional<shell::ShareInfo>& reply) { info = reply; },
            [](const std::optional<std::string>& message) { ADD_FAILURE() << message.value_or("cancelled"); });
        ASSERT_TRUE(awaitReplies(++sent));
        const auto body = requestsTo("/open/generalContent").back();
        // Fields the request leaves unset are absent from the body and compare equal to
        // std::nullopt.
        EXPECT_EQ(bodyField(body, "gcType"), std::to_string(c.gcType));
        EXPECT_EQ(bodyField(body, "taskId"), c.taskId);
        EXPECT_EQ(bodyField(body, "userid"), c.userid);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->url, server.baseUrl() + c.url);
        // Title, content and image must all be present and non-empty.
        for (const auto& text : {info->title, info->content, info->img}) {
            EXPECT_TRUE(text && !text->empty());
        }
        // rfind from position 0 is a prefix check: the image URL must start with the server's
        // "/images/" path.
        EXPECT_EQ(info->img->rfind(server.baseUrl() + "/images/", 0), 0u);
    }
}

}  // namespace
