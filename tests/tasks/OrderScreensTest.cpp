// The order screens as a user sees them (pictures and view trees), what the registration
// function gives the Mine tab, and visits that leave nothing behind.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrderListFixture.h"
#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Settings.h"
#include "shell/ScreenRegistry.h"
#include "support/RenderedPng.h"
#include "support/Screenshot.h"
#include "support/TextInputDriver.h"
#include "tasks/HostViewController.h"
#include "tasks/RefundViewController.h"
#include "tasks/ViewerCell.h"
#include "tasks/ViewerHeaderView.h"
#include "tasks/ViewerViewController.h"
#include "ui/AlertPresenter.h"
#include "ui/Image.h"
#include "ui/ImagePickerController.h"
#include "ui/LayoutRegistry.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextView.h"

namespace {

using ordertest::hostOrder;
using ordertest::hostOrders;
using ordertest::viewerOrder;
using qvtest::RenderedPng;
using qvtest::TouchDriver;
using shell::ScreenRegistry;

// Adds nothing of its own, so every helper used below (hostReplies, showRoot, push, awaitReplies,
// settle, expectSeen, advance, navigation) comes from ordertest::OrderListTest.
class OrderScreensTest : public ordertest::OrderListTest {
protected:
};

TEST_F(OrderScreensTest, TheRegistryGivesTheMineTabBothOrderScreensAndResetTakesThemOut) {
    // make hands back a base pointer, and dynamic_pointer_cast yields null unless it is that
    // concrete screen, so each EXPECT_TRUE checks the registered type and not just that something
    // came back.
    EXPECT_TRUE(std::dynamic_pointer_cast<tasks::ViewerViewController>(ScreenRegistry::make(ScreenRegistry::kViewer)));
    EXPECT_TRUE(std::dynamic_pointer_cast<tasks::HostViewController>(ScreenRegistry::make(ScreenRegistry::kHost)));
    // The same four names are checked twice: present while registered, and gone after the reset
    // below.
    const char* layouts[] = {"ViewerHeaderView", "HostCell", "ViewerCell", "RefundViewController"};
    for (const char* name : layouts) EXPECT_TRUE(ui::LayoutRegistry::shared().contains(name)) << name;

    // After the reset, make still returns a screen, since its result is dereferenced directly, but
    // one of class MissingScreen instead of the order screens.
    shell::AppRegistration::resetAll();
    EXPECT_TRUE(ScreenRegistry::make(ScreenRegistry::kViewer)->isKindOfClassNamed("MissingScreen"));
    EXPECT_TRUE(ScreenRegistry::make(ScreenRegistry::kHost)->isKindOfClassNamed("MissingScreen"));
    for (const char* name : layouts) EXPECT_FALSE(ui::LayoutRegistry::shared().contains(name)) << name;
}

TEST_F(OrderScreensTest, TheHostsOrders) {
    // awaitReplies takes a total request count, as the before + 2 in the visits test shows. So the
    // 2 below means the host screen's two list requests have been answered, one for each reply
    // queued here.
    hostReplies().add("1", 1, hostList({hostOrder(1, "1"), hostOrder(2, "2"), hostOrder(3, "0")}));
    hostReplies().add("2", 1, hostList({hostOrder(11, "3")}));
    showRoot();
    push(tasks::HostViewController::make());
    ASSERT_TRUE(awaitReplies(2));
    // Settling lets layout and any running animation finish, so the picture is taken of a still
    // screen.
    settle();
    // The header under the bar, then the first card under its section title.
    expectSeen("tasks/host_orders", navigation()->view(),
               {.drawnIn = {ui::Rect{0, 64, 375, 40}, ui::Rect{0, 64 + 40 + 45, 375, 92}}});
}

TEST_F(OrderScreensTest, TheViewersSeenOrders) {
    // A viewer order whose pname is cleared, so the list also has to draw a row with no host name.
    auto anyHost = viewerOrder(2, "2", "1");
    anyHost.pname.reset();
    viewerReplies().add("1", 1, viewerPage({viewerOrder(5)}, false));
    viewerReplies().add("2", 1, viewerPage({viewerOrder(1, "1", "1"), anyHost, viewerOrder(3, "3", "0")}, true));
    showRoot();
    auto screen = push(tasks::ViewerViewController::make());
    ASSERT_TRUE(awaitReplies(2));
    settle();
    // The seed button changes what the header shows. Advancing by exactly kFadeDuration lets the
    // fade end before the picture.
    ASSERT_TRUE(TouchDriver::tap(screen->headerView()->seedButton()));
    advance(tasks::ViewerViewController::kFadeDuration);
    // Worked rects: the first row starts at 64 + 40 = 104, under the 64-point bar and the 40-point
    // header. Its 210-point button area sits flush right at x = 375 - 210 = 165, y = 214.
    settle();
    // The first row's texts and its buttons at the right.
    expectSeen("tasks/viewer_orders", navigation()->view(),
               {.drawnIn = {ui::Rect{0, 64 + 40, 375, 100}, ui::Rect{375 - 210, 64 + 40 + 110, 210, 26}}});
}

TEST_F(OrderScreensTest, TheRefundRequestWithAReasonAndTwoPictures) {
    // Uploads go to the fixture server, and a token is set, so each picked picture can go up.
    foundation::Settings::shared().set("storage.uploadUrl", server.url("/upload"));
    shell::QVAPPSingleton::instance().setQiNiuToken(std::string("upload-token"));
    // reply, not replyOnce, so this one answer serves both uploads in the loop.
    server.reply("/upload", qvtest::FixtureServer::Reply::json(R"({"key":"2026-05-20/p.jpg"})"));
    showRoot();
    auto screen = push(tasks::RefundViewController::initWithTaskId("v7", "57"));
    settle();
    ASSERT_TRUE(qvtest::TextInputDriver::type(screen->textView(), "主播没有按约定时间开播"));
    // Ending editing takes the keyboard down so it does not cover the picture strip drawn below.
    screen->view()->endEditing(true);
    for (const auto& colour : {ui::Color::rgb(0.9, 0.5, 0.4), ui::Color::rgb(0.4, 0.6, 0.9)}) {
        // getPhotoLib presents the picker directly, without the picture-source sheet that a tap on
        // the picture area opens.
        screen->getPhotoLib();
        settle();
        auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(navigation()->presentedViewController());
        ASSERT_TRUE(picker);
        // The count is taken first so the wait below needs a new upload request and an idle
        // uploader, rather than passing on the earlier picture's request.
        const auto uploads = server.requestsFor("/upload").size();
        picker->finishWithImage(ui::Image::filled(colour, {200, 200}));
        ASSERT_TRUE(runUntil([&] {
            return server.requestsFor("/upload").size() > uploads &&
                   api::WebClient::sharedClient().uploader().client().taskCount() == 0;
        }));
        settle();
    }
    ASSERT_EQ(screen->imageUrls().size(), 2u);
    // Three 100-point slots share the 375-point width with four equal gaps: (375 - 300) / 4 =
    // 18.75. That puts the first picture at x = 18.75 and the second at 2 * 18.75 + 100 = 137.5.
    const double gap = (375 - 300) / 4.0;
    // The reward line, the reason and the two pictures of the strip.
    expectSeen("tasks/refund_request", navigation()->view(),
               {.drawnIn = {ui::Rect{0, 64 + 10, 375, 44}, ui::Rect{15, 64 + 92, 345, 110},
                            ui::Rect{gap, 64 + 328, 100, 100}, ui::Rect{2 * gap + 100, 64 + 328, 100, 100}}});

    // The picture-source sheet over it.
    ASSERT_TRUE(TouchDriver::tap(screen->postImageView()));
    settle();
    // The sheet is checked by pixels rather than by a reference picture: the whole window is not
    // blank, and the bottom 125 points (from y = 667 - 125 = 542) show something.
    EXPECT_TRUE(qvtest::WidgetFinder::presentedSheet(*appWindow()));
    const auto sheet = RenderedPng::of(*appWindow());
    EXPECT_TRUE(RenderedPng::sizedAndNotBlank(sheet, ui::Screen::main().size()));
    EXPECT_TRUE(RenderedPng::showsSomethingIn(sheet, ui::Screen::main().size(), {0, 667 - 125, 375, 125}));
    qvtest::saveScreenshot(appWindow(), "tasks-refund-sheet");
    // cancel() is called with the sheet still up, and the settle lets what it starts finish before
    // teardown.
    screen->cancel();
    settle();
}

TEST_F(OrderScreensTest, VisitsToTheOrderScreensLeaveNothingBehind) {
    // Both action endpoints always answer, so the cancel and the refund request sent in the cycle
    // each get a reply.
    server.reply(api("/confined/cancelTask"), ok("{}"));
    server.reply(api("/confined/reqRefund"), ok("{}"));
    showRoot();
    // One full round through the host list, viewer list and refund screens. The test hands it to
    // expectVisitsLeaveNothingBehind.
    auto cycle = [this] {
        // Request counts are absolute, so each stage records a baseline and waits for baseline
        // plus the requests that stage makes.
        auto before = server.requestCount();
        hostReplies().add("1", 1, hostList(hostOrders(1, 3)));
        auto host = push(tasks::HostViewController::make());
        ASSERT_TRUE(awaitReplies(before + 2));
        settle();
        ASSERT_TRUE(TouchDriver::tap(host->headerView()->seedButton()));
        // Only 0.3 s is advanced, so the pop below happens while the header's change may still be
        // running.
        advance(0.3);
        // The test's own reference is dropped before the pop. Otherwise this pointer alone would
        // keep the screen alive after it leaves the stack.
        host.reset();
        navigation()->popViewController(true);
        settle();

        before = server.requestCount();
        viewerReplies().add("1", 1, viewerPage({viewerOrder(1)}, false));
        viewerReplies().add("2", 1, viewerPage({viewerOrder(2, "1", "1")}, false));
        auto viewer = push(tasks::ViewerViewController::make());
        ASSERT_TRUE(awaitReplies(before + 2));
        settle();
        // A cancel whose answer comes after the screen went, and the evaluation dialog opened
        // and closed by its background.
        viewer->cancelTask(viewerOrder(1));
        viewer->evaluate(viewerOrder(2, "1", "1"));
        settle();
        ASSERT_TRUE(viewer->notiAlertController()->tapBackground());
        settle();
        viewer.reset();
        navigation()->popViewController(true);
        settle();
        // Two list loads plus the cancel: before + 3.
        ASSERT_TRUE(awaitReplies(before + 3));

        before = server.requestCount();
        auto refund = push(tasks::RefundViewController::initWithTaskId("v7", "57"));
        // The picture sheet is opened and cancelled, then the request is sent with nothing typed.
        // The screen is dropped and popped before its answer, which is awaited after.
        refund->postImageAction();
        settle();
        refund->cancel();
        settle();
        refund->submitButtonAction();
        refund.reset();
        navigation()->popViewController(true);
        settle();
        ASSERT_TRUE(awaitReplies(before + 1));
        advance(3);  // toasts run out
    };
    expectVisitsLeaveNothingBehind(cycle);
}

}  // namespace
