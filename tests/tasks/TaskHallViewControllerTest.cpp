// The task hall: its first load, the sort flags and the channel filter of its header, paging
// through the server's record, and the three row actions (share, want, grab).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TaskHallFixture.h"
#include "api/QVAPPSingleton.h"
#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "live/RoomShare.h"
#include "shell/ShareButton.h"
#include "support/ViewFinder.h"
#include "tasks/ChooseChannelButton.h"
#include "ui/BlockAlertView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "widgets/RLKDownMenuView.h"

using halltest::hallOrder;
using halltest::hallOrders;
using halltest::kHallPath;
using halltest::kWantPath;
using qvtest::TouchDriver;
using qvtest::WidgetFinder;
using tasks::TaskHallCell;
using tasks::TaskHallViewController;
using Footer = widgets::PagedList::Footer;

namespace {

// Adds toast reading, the footer as the user sees it and a served share picture to the hall
// fixture.
class TaskHallViewControllerTest : public halltest::TaskHallTest {
protected:
    std::vector<std::string> toasts(const std::shared_ptr<TaskHallViewController>& hall) const {
        return WidgetFinder::toastTexts(hall->view());
    }
    // The footer as the user sees it.
    static Footer shownFooter(const TaskHallViewController& hall) {
        // A hidden footer counts as Hidden whatever its state. Otherwise it is NoMoreData only
        // when the refresh control says so, and Ready for any other state.
        const auto& footer = hall.footer();
        if (footer->isHidden()) return Footer::Hidden;
        return footer->state() == ui::RefreshControl::State::NoMoreData ? Footer::NoMoreData
                                                                        : Footer::Ready;
    }
    // The picture a task share posts with, served by the fixture server.
    void serveSharePicture() {
        // Reads cover-demo.png from the bundle's fixtures resources and serves its bytes under
        // /images, so the share flow can fetch a picture; if either step fails, the test stops.
        const auto path =
            foundation::Bundle::main().pathForResource("cover-demo", "png", "fixtures");
        ASSERT_TRUE(path);
        const auto bytes = foundation::FileUtil::readFile(*path);
        ASSERT_TRUE(bytes);
        server.reply("/images/cover-demo.png",
                     qvtest::FixtureServer::Reply{.body = *bytes, .contentType = "image/png"});
    }
};

}  // namespace

// The first page comes back with a next page. The hall asks p 1 and size 20 with every sort flag
// at 1 and no channelId, shows h1 to h3, leaves the footer ready and sets its next page to 2.
TEST_F(TaskHallViewControllerTest, TheFirstLoadAsksPageOneWithEveryFlagAtOneAndNoChannel) {
    scriptPage(hallOrders(1, 3), true);
    auto hall = openHall();
    EXPECT_EQ(hall->title(), "Quenvox看大厅");
    EXPECT_EQ(hall->view()->backgroundColor(), shell::BaseViewController::themeColor());
    EXPECT_EQ(hall->tableView()->separatorStyle(), ui::TableView::SeparatorStyle::None);
    EXPECT_DOUBLE_EQ(hall->headerView()->frame().height(), 151);

    // Only one hall request may have gone out on opening, alongside the channel list the fixture
    // awaits.
    const auto asked = requestsTo(kHallPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(bodyField(asked[0], "p"), "1");
    EXPECT_EQ(bodyField(asked[0], "size"), "20");
    EXPECT_EQ(flagsOf(asked[0]), "1 1 1 1 none");
    EXPECT_EQ(hall->model()->pnew, 1) << "the hall's own model until the header acts";
    EXPECT_EQ(taskIds(*hall), (std::vector<std::string>{"h1", "h2", "h3"}));
    EXPECT_EQ(shownFooter(*hall), Footer::Ready);
    EXPECT_EQ(hall->currentPage(), 2);
    EXPECT_EQ(waitingText(hall), "");
    EXPECT_FALSE(hall->header()->isRefreshing());
}

// Each tap writes its button's arrow state from before the tap into that flag (1 when down, 2 when
// up), sends the request, then turns the arrow; the other flags keep what their own last tap
// wrote. 最热 sends 1, 2, 1 on its first three taps and is left up. Requests from the other buttons
// therefore still carry phot 1, while 最热's fourth tap sends 2.
TEST_F(TaskHallViewControllerTest, SortTapsSendTheStateFromBeforeTheTapAndKeepTheOtherFlags) {
    auto hall = openHall();
    struct Step {
        std::size_t button;  // 0 奖励 (pfma), 1 最新 (pnew), 2 最热 (phot), 3 门票 (pticket)
        std::string sent;    // "pfma pnew phot pticket channel"
        bool turned;         // the tapped button's arrow afterwards
    };
    const Step steps[] = {
        {2, "1 1 1 1 none", true},   // 最热 first: 1, the arrow turns
        {2, "1 1 2 1 none", false},  // second: 2, back
        {2, "1 1 1 1 none", true},   // third: 1 again
        {0, "1 1 1 1 none", true},   // 奖励's first tap: 1; 最热 keeps its 1
        {0, "2 1 1 1 none", false}, {3, "2 1 1 1 none", true},
        {3, "2 1 1 2 none", false}, {1, "2 1 1 2 none", true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(::testing::Message() << "button " << s.button << " sends " << s.sent);
        // The record is cleared before every tap, so exactly one hall request, for page 1, belongs
        // to each step.
        server.clearRequests();
        tapSort(*hall, s.button);
        const auto asked = requestsTo(kHallPath);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(bodyField(asked[0], "p"), "1");
        EXPECT_EQ(flagsOf(asked[0]), s.sent);
        const auto& button = strip(*hall)->sortButtons()[s.button];
        // The arrow's rotation flag, its up flag and its image transform all follow the turned
        // state: a turned arrow has a transform that is not the identity.
        EXPECT_EQ(button->isRotation(), s.turned);
        EXPECT_EQ(button->isUp(), s.turned);
        EXPECT_EQ(button->rightImageView()->transform().isIdentity(), !s.turned);
    }
    EXPECT_EQ(hall->model(), strip(*hall)->model()) << "the hall lists with the header's model";

    // A channel chosen, then a sort: the channel stays.
    server.clearRequests();
    // Choosing menu row 1 (channel c2) asks a page of its own; awaiting it and clearing the record
    // keeps that request apart from the sort's.
    ASSERT_TRUE(TouchDriver::tap(strip(*hall)->chooseButton()));
    tapMenuRow(1);
    ASSERT_TRUE(awaitReplies(1));
    settle();
    server.clearRequests();
    tapSort(*hall, 2);
    EXPECT_EQ(flagsOf(requestsTo(kHallPath).at(0)), "2 1 2 2 c2")
        << "最热 was up: its fourth tap sends 2";
}

// The choose button shows the first channel's name and sits 15 points in from the right edge, 81
// by 26. Opening the menu sends nothing; choosing a row closes the menu, retitles the button and
// asks page 1 with that channel's id.
TEST_F(TaskHallViewControllerTest, TheChannelButtonOpensTheMenuUnderItAndAChoiceAsksPageOneWithIt) {
    auto hall = openHall();
    const auto& header = strip(*hall);
    const auto& button = header->chooseButton();
    EXPECT_EQ(button->channelTitle(), "音乐")
        << "the first channel's name, while all channels are listed";
    EXPECT_DOUBLE_EQ(button->frame().maxX(), 375 - 15);
    EXPECT_EQ(button->frame().size, (ui::Size{81, 26}));

    server.clearRequests();
    ASSERT_TRUE(TouchDriver::tap(button));
    settle();
    // The menu is a shared instance, so whether it shows is read from whether it has a window.
    const auto& menu = widgets::RLKDownMenuView::sharedInstance();
    ASSERT_TRUE(menu->window()) << "the menu shows";
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"音乐", "户外", "游戏", "聊天"}));
    // x: the header's x + the button's; y: the button's bottom + 108 (the strip) + 0 (the
    // header) + 64 (the bars); the button's width, 75 high.
    EXPECT_EQ(menu->tableView()->frame(), (ui::Rect{375 - 15 - 81, 8.5 + 26 + 108 + 64, 81, 75}));
    EXPECT_TRUE(requestsTo(kHallPath).empty()) << "opening the menu asks nothing";

    tapMenuRow(2);
    EXPECT_FALSE(menu->window()) << "a choice closes the menu";
    ASSERT_TRUE(awaitReplies(1));
    settle();
    EXPECT_EQ(button->channelTitle(), "游戏");
    const auto asked = requestsTo(kHallPath);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(bodyField(asked[0], "p"), "1");
    EXPECT_EQ(flagsOf(asked[0]), "1 1 1 1 c3") << "the header's model (pfma 1) with the channel";
}

TEST_F(TaskHallViewControllerTest, WithoutChannelsTheButtonKeepsAllChannelsAndOpensNothing) {
    struct Case {
        const char* variant;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {{"empty", {}}, {"unavailable", {"频道加载失败"}}};
    // Each case opens a new hall with an empty or an unavailable channel reply. In both cases the
    // button keeps 全部频道 and a tap opens no menu; only the unavailable reply toasts 频道加载失败.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        server.replyOnce(api(halltest::kChannelsPath),
                         fixtureReply(halltest::kChannelsPath, c.variant));
        auto hall = openHall();
        const auto& button = strip(*hall)->chooseButton();
        EXPECT_EQ(button->channelTitle(), "全部频道");
        EXPECT_EQ(toasts(hall), c.toasts);
        server.clearRequests();
        ASSERT_TRUE(TouchDriver::tap(button));
        settle();
        EXPECT_FALSE(widgets::RLKDownMenuView::sharedInstance()->window()) << "no menu";
        EXPECT_TRUE(requestsTo(kHallPath).empty());
        backHome();
    }
}

// A load-more for page 2 is held 30 seconds by the server, and a 最新 sort then asks page 1, whose
// five orders arrive first. When the held page 2 is released, the hall must drop it: five rows
// stay, the next page stays 2, and the footer stays hidden because the sort's page had no next
// page.
TEST_F(TaskHallViewControllerTest, ALoadMoreOvertakenByASortIsDropped) {
    scriptPage(hallOrders(1, 20), true);
    auto hall = openHall();
    server.clearRequests();

    // A load-more held by the server, then a sort whose page 1 comes back first.
    scriptPage(hallOrders(21, 20), true, 30);
    // Scrolling the footer into view starts the load-more; its request is confirmed before the
    // sort is tapped, so the two requests overlap.
    qvtest::RefreshDriver::scrollFooterIntoView(hall->tableView());
    advance(0.1);
    ASSERT_TRUE(server.waitForRequestsFor(api(kHallPath), 1, kWait));
    scriptPage(hallOrders(301, 5), false);
    hall->tableView()->setContentOffset({0, 0});
    ASSERT_TRUE(TouchDriver::tap(strip(*hall)->sortButtons()[1]));
    // Waits until the sort's page has replaced the list, before the held reply is released.
    ASSERT_TRUE(loop().runUntil(
        [&] { return !hall->datas().empty() && hall->datas()[0].taskId == "h301"; }, kWait));
    EXPECT_EQ(waitingText(hall), "");
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(taskIds(*hall).size(), 5u) << "the late page 2 of the old order is not appended";
    EXPECT_EQ(hall->currentPage(), 2);
    EXPECT_EQ(shownFooter(*hall), Footer::Hidden);
    EXPECT_FALSE(hall->footer()->isRefreshing());
}

TEST_F(TaskHallViewControllerTest, TheWantMarkTogglesEveryRowOfTheOrderAsTheServerHasIt) {
    // h2 shows twice (the server may repeat an order across pages); h1 is marked already.
    scriptPage(std::vector<tasks::TaskInfo>{hallOrder(1, true, 7), hallOrder(2, false, 0),
                                            hallOrder(3), hallOrder(2, false, 0)},
               false);
    auto hall = openHall();
    struct Case {
        const char* what;
        bool signedIn;
        long row;
        std::optional<std::int64_t> answer;  // none: refused
        std::optional<std::string> isWant;   // none: nothing sent
        std::vector<long> changedRows;
        bool wantedAfter;
        std::int64_t countAfter;
    };
    // The cases run in order on one hall, each starting from what the one before left. Case 2
    // marks both rows of h2 with count 5, case 3 unmarks h1 (row 0) with the server's count 6, and
    // the refusal on h3 keeps its count of 10.
    const std::vector<Case> cases = {
        {.what = "a guest is asked to sign in and nothing is sent", .signedIn = false, .row = 1, .answer = 5,
         .isWant = std::nullopt, .changedRows = {}, .wantedAfter = false, .countAfter = 0},
        {.what = "an order not wanted is marked; both of its rows change", .signedIn = true, .row = 1, .answer = 5,
         .isWant = "1", .changedRows = {1, 3}, .wantedAfter = true, .countAfter = 5},
        {.what = "a wanted order is unmarked", .signedIn = true, .row = 0, .answer = 6, .isWant = "0",
         .changedRows = {0}, .wantedAfter = false, .countAfter = 6},
        {.what = "a refusal changes nothing", .signedIn = true, .row = 2, .answer = std::nullopt, .isWant = "1",
         .changedRows = {}, .wantedAfter = false, .countAfter = 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.signedIn) {
            signIn(roomtest::kViewerId);
        } else {
            continueAsGuest();
        }
        server.clearRequests();
        // A reply is scripted only when a request is expected: the count when it is answered, 预约失败
        // when refused; the guest case scripts nothing.
        if (c.isWant && c.answer) {
            server.replyOnce(api(kWantPath),
                             ok("{\"reservationCount\": " + std::to_string(*c.answer) + "}"));
        } else if (c.isWant) {
            server.replyOnce(api(kWantPath), refused("预约失败"));
        }
        // A snapshot of the rows before the tap; rows outside changedRows are compared with it.
        const auto before = hall->datas();

        ASSERT_TRUE(TouchDriver::tap(rowCell(*hall, c.row)->wantImageView()));
        settle();
        if (c.isWant) {
            ASSERT_TRUE(awaitReplies(1));
            settle();
        }
        const auto requests = requestsTo(kWantPath);
        ASSERT_EQ(requests.size(), c.isWant ? 1u : 0u);
        // Only the guest sees an alert, and it is dismissed so that the next case starts without
        // one.
        EXPECT_EQ(WidgetFinder::currentAlert() != nullptr, !c.signedIn) << "the login question";
        if (auto alert = WidgetFinder::currentAlert()) alert->dismiss();
        if (c.isWant) {
            // The request names the tapped row's task; for row 1 that is h2, which also appears on
            // row 3.
            EXPECT_EQ(bodyField(requests[0], "taskId"),
                      hall->datas()[static_cast<std::size_t>(c.row)].taskId);
            EXPECT_EQ(bodyField(requests[0], "isWant"), c.isWant);
        }
        const auto& shown = hall->datas()[static_cast<std::size_t>(c.row)];
        EXPECT_EQ(shown.reservationed, c.wantedAfter);
        EXPECT_EQ(shown.reservationCount, c.countAfter);
        // Every listed row must carry the new mark and count, and every other row must equal its
        // snapshot.
        for (long row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            const auto r = static_cast<std::size_t>(row);
            const bool changed =
                std::find(c.changedRows.begin(), c.changedRows.end(), row) != c.changedRows.end();
            const auto& now = hall->datas()[r];
            if (changed) {
                EXPECT_EQ(now.reservationed, c.wantedAfter);
                EXPECT_EQ(now.reservationCount, c.countAfter);
            } else {
                EXPECT_EQ(now.reservationed, before[r].reservationed);
                EXPECT_EQ(now.reservationCount, before[r].reservationCount);
            }
            // Every row shows its order as it now stands.
            auto cell = rowCell(*hall, row);
            // Each cell is scrolled into view again, so its labels must show the data as it now
            // stands, not what the cell held before.
            EXPECT_EQ(cell->countLabel()->text(), std::to_string(now.reservationCount) + "人想看");
            EXPECT_EQ(cell->wantImageView()->image()->name(),
                      now.reservationed ? TaskHallCell::kWantedImage : TaskHallCell::kWantImage);
        }
        EXPECT_EQ(toasts(hall), c.isWant && !c.answer ? std::vector<std::string>{"预约失败"}
                                                      : std::vector<std::string>{});
        // Once every reply has landed, no order is left in the set of orders being marked.
        EXPECT_TRUE(hall->markingTasks().empty());
        advance(2.5);
    }
}

// The first want request is held 30 seconds, and a second tap while h1 is still being marked sends
// nothing. The single reply, once released, marks h1 and moves its count from 3 to 4.
TEST_F(TaskHallViewControllerTest, ASecondWantTapWhileTheFirstRunsSendsNothing) {
    scriptPage(std::vector<tasks::TaskInfo>{hallOrder(1, false, 3)}, false);
    auto hall = openHall();
    server.clearRequests();
    auto held = ok("{\"reservationCount\": 4}");
    held.delaySeconds = 30;
    server.replyOnce(api(kWantPath), held);

    auto mark = rowCell(*hall, 0)->wantImageView();
    ASSERT_TRUE(TouchDriver::tap(mark));
    ASSERT_TRUE(server.waitForRequestsFor(api(kWantPath), 1, kWait));
    ASSERT_TRUE(TouchDriver::tap(mark));
    settle();
    EXPECT_EQ(hall->markingTasks().count("h1"), 1u);
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    const auto requests = requestsTo(kWantPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(bodyField(requests[0], "isWant"), "1");
    EXPECT_TRUE(hall->datas()[0].reservationed);
    EXPECT_EQ(hall->datas()[0].reservationCount, 4);
    EXPECT_EQ(rowCell(*hall, 0)->wantImageView()->image()->name(), TaskHallCell::kWantedImage);
}

// Three stages on one hall. A guest's tap shows only the login alert. Signed in, a tap raises the
// grab question inside the hall's alert controller, and 确定 (button 1) against a refused reply
// toasts the message and pushes no host screen. A second 确定, on h1, pushes one host screen on top.
TEST_F(TaskHallViewControllerTest, GrabbingAsksThenTakesTheHostLiveOrToastsTheRefusal) {
    scriptPage(std::vector<tasks::TaskInfo>{hallOrder(1), hallOrder(2)}, false);
    auto hall = openHall();

    // A guest gets the login question and nothing else.
    continueAsGuest();
    ASSERT_TRUE(TouchDriver::tap(rowCell(*hall, 0)->grabButton()));
    settle();
    ASSERT_TRUE(WidgetFinder::currentAlert());
    WidgetFinder::currentAlert()->dismiss();
    EXPECT_FALSE(question());
    EXPECT_TRUE(requestsTo(tasktest::kGrabPath).empty());

    // Refused: the message, the overlay gone, no host screen.
    signIn(roomtest::kViewerId);
    server.replyOnce(api(tasktest::kGrabPath), refused("订单已被抢"));
    ASSERT_TRUE(TouchDriver::tap(rowCell(*hall, 1)->grabButton()));
    settle();
    ASSERT_TRUE(question());
    // The grab question is the content view of the hall's alert controller, not a separate window.
    EXPECT_EQ(hall->alertController()->contentView(), question());
    answer(1);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_EQ(toasts(hall), std::vector<std::string>{"订单已被抢"});
    EXPECT_EQ(waitingText(hall), "");
    EXPECT_TRUE(hostScreens().empty());
    advance(2.5);

    // Accepted: one host screen for the order, broadcasting at once.
    ASSERT_TRUE(TouchDriver::tap(rowCell(*hall, 0)->grabButton()));
    settle();
    answer(1);
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    const auto grabs = requestsTo(tasktest::kGrabPath);
    ASSERT_EQ(grabs.size(), 2u);
    // The grab body holds only the task id, as compact JSON.
    EXPECT_EQ(grabs[1].body, R"({"taskId":"h1"})");
    const auto hosts = hostScreens();
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(topScreen(), hosts[0]);
    EXPECT_EQ(hosts[0]->taskInfo()->taskId, "h1");
    // The host screen takes the room from the grab reply and is marked as reached through a task.
    EXPECT_EQ(hosts[0]->roomId(), tasktest::kGrabbedRoom);
    EXPECT_TRUE(hosts[0]->isTaskRoute());
}

// With no social app installed, a share tap toasts the message and neither shows the panel nor
// asks for share content.
TEST_F(TaskHallViewControllerTest, WithNoSocialAppInstalledSharingToastsAndAsksNothing) {
    qvtest::InstalledApps::only({});
    scriptPage(hallOrders(1, 1), false);
    auto hall = openHall();
    server.clearRequests();
    ASSERT_TRUE(TouchDriver::tap(rowCell(*hall, 0)->shareImageView()));
    settle();
    EXPECT_FALSE(sharePanel());
    EXPECT_EQ(toasts(hall), std::vector<std::string>{"没有安装社交平台,请安装后重试"});
    EXPECT_TRUE(requestsTo(halltest::kSharePath).empty());
}

// The panel lists four targets and closes on a background tap. Then, for each target, its button
// is tapped by accessibility id. The hall asks the share-content path for h7 with gcType 2,
// sending userid only when signed in, and the kit records one post with the fixed text and the
// fetched picture.
TEST_F(TaskHallViewControllerTest, ASharePostsTheOrdersContentToTheChosenTarget) {
    serveSharePicture();
    scriptPage(hallOrders(7, 1), false);
    auto hall = openHall();
    ASSERT_TRUE(TouchDriver::tap(rowCell(*hall, 0)->shareImageView()));
    settle();
    auto panel = sharePanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->titles(), (std::vector<std::string>{"微信好友", "朋友圈", "QQ", "微博"}));
    EXPECT_EQ(panel->titleLabel()->text(), "分享至");
    EXPECT_TRUE(WidgetFinder::presentedSheet(*appWindow())->closesOnBackgroundTap());
    ASSERT_TRUE(WidgetFinder::presentedSheet(*appWindow())->tapBackground());
    settle();
    EXPECT_FALSE(sharePanel());

    const std::string title = "我在Quenvox发了一个悬赏，快来接单";
    const std::string link = server.baseUrl() + "/share/task";
    struct Case {
        const char* target;
        bool signedIn;
    };
    // The guest first: going back to the tab bar as a guest closes what the hall presents.
    const Case cases[] = {{"qq", false}, {"wxsession", true}, {"wxtimeline", true}, {"sina", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        if (c.signedIn) {
            signIn(roomtest::kViewerId);
        } else {
            continueAsGuest();
        }
        // Taps share only when no panel shows, which is the case for the guest after the
        // background tap closed the earlier panel.
        if (!sharePanel()) {
            ASSERT_TRUE(TouchDriver::tap(rowCell(*hall, 0)->shareImageView()));
            settle();
        }
        auto shown = sharePanel();
        ASSERT_TRUE(shown);
        kit().clearPosts();
        server.clearRequests();
        ASSERT_TRUE(TouchDriver::tap(qvtest::ViewFinder::byAccessibilityId(shown, c.target)));
        ASSERT_TRUE(awaitReplies(server.requestCount()));
        // The post is made after the share-content reply, so the test waits for the kit to record
        // it.
        ASSERT_TRUE(loop().runUntil([] { return !kit().posts().empty(); }, kWait));
        const auto asked = requestsTo(halltest::kSharePath);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(bodyField(asked[0], "taskId"), "h7");
        EXPECT_EQ(bodyField(asked[0], "gcType"), "2");
        EXPECT_EQ(bodyField(asked[0], "userid"),
                  c.signedIn ? std::optional<std::string>(roomtest::kViewerId) : std::nullopt);

        ASSERT_EQ(kit().posts().size(), 1u);
        const auto& post = kit().posts()[0];
        EXPECT_EQ(post.target, c.target);
        EXPECT_EQ(post.text, "主播接单直播，完成即可领取赏金");
        EXPECT_TRUE(post.imageSize) << "the picture was fetched";
        // Every target except wxtimeline carries a resource whose URL is the task share link;
        // wxtimeline carries that link in its own share data instead.
        EXPECT_EQ(post.resource.has_value(), std::string(c.target) != "wxtimeline");
        if (post.resource) { EXPECT_EQ(post.resource->url, link); }
        const auto& data = post.shareData;
        if (std::string(c.target) == "wxsession") { EXPECT_EQ(data.weChatSession.title, title); }
        if (std::string(c.target) == "wxtimeline") { EXPECT_EQ(data.weChatTimeline.link, link); }
        if (std::string(c.target) == "qq") { EXPECT_EQ(data.qq.title, title); }
        if (std::string(c.target) == "sina") { EXPECT_EQ(data.weibo.text, title); }
        settle();
        EXPECT_EQ(sharePanel(), shown) << "a choice leaves the panel open";
    }
}

// A refused share-content reply toasts 获取失败, and the kit records no post even after half a second.
TEST_F(TaskHallViewControllerTest, ARefusedShareContentToastsAndPostsNothing) {
    scriptPage(hallOrders(1, 1), false);
    auto hall = openHall();
    ASSERT_TRUE(TouchDriver::tap(rowCell(*hall, 0)->shareImageView()));
    settle();
    auto panel = sharePanel();
    ASSERT_TRUE(panel);
    server.replyOnce(api(halltest::kSharePath), fixtureReply(halltest::kSharePath, "refused"));
    ASSERT_TRUE(TouchDriver::tap(qvtest::ViewFinder::byAccessibilityId(panel, "qq")));
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    advance(0.5);
    EXPECT_TRUE(kit().posts().empty());
    EXPECT_EQ(toasts(hall), std::vector<std::string>{"获取失败"});
}

// Page 1 (five orders, with more) and one load-more leave currentPage at 3. Pushing the same hall
// again must send no request and keep every row and the page counter.
TEST_F(TaskHallViewControllerTest, AHallShownAgainKeepsItsRowsAndAsksNothing) {
    scriptPage(hallOrders(1, 5), true);
    auto hall = openHall();
    scrollToEnd(*hall);
    const auto rows = hall->datas().size();
    ASSERT_GT(rows, 5u);
    homeNavigation()->popViewController(true);
    settle();

    server.clearRequests();
    showHall(hall, 0);
    advance(1);
    runUntilIdle();
    // A count of zero covers both the hall page and the channel list, which a new hall would ask
    // for.
    EXPECT_EQ(server.requestCount(), 0u) << "no reload, no second channel list";
    EXPECT_EQ(hall->datas().size(), rows);
    EXPECT_EQ(hall->currentPage(), 3);
    EXPECT_EQ(topScreen(), hall);
}

// Page 1 is held 30 seconds while the test drops its own pointer and pops the hall; the weak
// pointer shows that the hall is freed before the reply arrives. The released reply must then
// complete with the hall still gone.
TEST_F(TaskHallViewControllerTest, APageForAHallThatHasGoneChangesNothing) {
    scriptPage(hallOrders(1, 20), false, 30);
    auto hall = TaskHallViewController::make();
    homeNavigation()->pushViewController(hall, true);
    settle();
    advance(0.1);
    ASSERT_TRUE(server.waitForRequestsFor(api(kHallPath), 1, kWait));
    std::weak_ptr<TaskHallViewController> weak = hall;
    hall.reset();
    homeNavigation()->popViewController(true);
    settle();
    EXPECT_TRUE(weak.expired());
    server.releaseHeldReplies();
    ASSERT_TRUE(awaitReplies(server.requestCount()));
    settle();
    EXPECT_TRUE(weak.expired());
}

TEST_F(TaskHallViewControllerTest, VisitsWithASortAndTheShareSheetLeaveNothingBehind) {
    // Each visit sorts by 最热, opens the share sheet and closes it with a background tap, then
    // drops the test's pointer before popping the hall; the fixture's visit helper judges what
    // remains after the clock moves on.
    const auto cycle = [&] {
        auto hall = openHall();
        tapSort(*hall, 2);
        ASSERT_TRUE(TouchDriver::tap(rowCell(*hall, 0)->shareImageView()));
        settle();
        ASSERT_TRUE(WidgetFinder::presentedSheet(*appWindow())->tapBackground());
        settle();
        hall.reset();
        homeNavigation()->popViewController(true);
        settle();
        advance(3.5);  // toasts and overlays run out
    };
    expectVisitsLeaveNothingBehind(cycle);
}
