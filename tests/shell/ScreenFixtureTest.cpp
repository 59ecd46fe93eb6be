// Two small screens written the way the app's screens are (a sign-in form and a paged list on
// the base screen), tested with the screen fixture: what a screen test looks like, and what
// the fixture promises.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "foundation/Log.h"
#include "models/live/LiveInfo.h"
#include "models/shell/LoginRequestModel.h"
#include "shell/BaseViewController.h"
#include "support/ListDriver.h"
#include "support/RefreshDriver.h"
#include "support/ScreenTest.h"
#include "support/TextInputDriver.h"
#include "support/TouchDriver.h"
#include "support/ViewFinder.h"
#include "support/WidgetFinder.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/IndexPath.h"
#include "ui/Label.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/NavigationBar.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace {

using qvtest::FixtureServer;
using qvtest::ListDriver;
using qvtest::RefreshDriver;
using qvtest::TextInputDriver;
using qvtest::TouchDriver;
using qvtest::ViewFinder;
using qvtest::WidgetFinder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// --- a sign-in form -----------------------------------------------------------------------

class SignInForm : public shell::BaseViewController {
    QV_VIEW_CLASS(SignInForm, shell::BaseViewController)
public:
    static std::shared_ptr<SignInForm> make() { return foundation::Object::create<SignInForm>(); }

    std::shared_ptr<ui::TextField> phone = ui::TextField::make();
    std::shared_ptr<ui::TextField> password = ui::TextField::make();
    std::shared_ptr<ui::Button> submit = ui::Button::make(ui::Button::Type::Custom);
    bool signedIn = false;

    // Stacks the three views top to bottom, each 20 in from both sides and 44 tall: phone's top
    // sits 20 below the view's top, password's at 20 + 44 + 12 = 76, and submit's at 76 + 44 + 12
    // = 132. `above` is reassigned only after the constraints for the current field are made, so
    // the lambda chains each field to the one before it.
    void initUIView() override {
        setTitle("登录");
        phone->setAccessibilityIdentifier("phone");
        password->setAccessibilityIdentifier("password");
        password->setSecureTextEntry(true);
        submit->setAccessibilityIdentifier("submit");
        submit->setTitle("登录");
        // Only TouchUpInside starts the sign-in, which is the event TouchDriver::tap has to
        // deliver for the tests to see a request.
        submit->addTarget([this](ui::Control&) { signIn(); }, ui::ControlEvent::TouchUpInside);
        std::shared_ptr<ui::View> above;
        for (const auto& field : std::vector<std::shared_ptr<ui::View>>{phone, password, submit}) {
            view()->addSubview(field);
            ui::LayoutConstraintMaker::make(field, [&](ui::LayoutConstraintMaker& m) {
                m.left().equalToSuperview().offset(20);
                m.right().equalToSuperview().offset(-20);
                m.height().equalTo(44);
                if (above) {
                    m.below(above, 12);
                } else {
                    m.top().equalToSuperview().offset(20);
                }
            });
            above = field;
        }
    }

private:
    // The waiting overlay goes up before the request leaves, so a test that holds the reply can
    // see it on screen; both handlers below take it down again.
    void signIn() {
        showWaiting();
        registerRequest(api::WebClient::sharedClient().doLogin(
            shell::LoginRequestModel::modelWithPhone(phone->text(), password->text()),
            weakly(&SignInForm::onSignedIn), weakly(&SignInForm::onFailed)));
    }
    // Sets the public flag the tests read to see that a successful reply reached this screen.
    void onSignedIn(const api::Task&, bool) {
        hideWaiting();
        signedIn = true;
    }
    // Hands the failure text to the base screen, and the tests then read it back as the single
    // toast text.
    void onFailed(const std::optional<std::string>& message) {
        hideWaiting();
        showFailure(message);
    }
};

class ScreenFixtureTest : public ScreenTest {
protected:
    // Fatal assertions inside a void helper return only from the helper, so a failed tap does not
    // stop the calling test by itself.
    void fillAndSubmit(SignInForm& form) {
        // The phone number typed here is what AFormSignsInThroughTheServer later reads back from
        // the request body's "phone" field.
        TextInputDriver::type(form.phone, "13800000000");
        TextInputDriver::type(form.password, "secret88");
        ASSERT_TRUE(TouchDriver::tap(form.submit));
    }
};

TEST_F(ScreenFixtureTest, AFormSignsInThroughTheServer) {
    // Held until the test has seen the waiting overlay.
    auto reply = ok(R"({"userId":"7","ticket":"t-7"})");
    reply.delaySeconds = kWait;
    // `api` prefixes the path with the server's context root, as
    // TheFixtureStartsEachTestFreshAndSignedOut checks for "/open/x".
    server.reply(api("/open/phoneLogin"), reply);
    auto form = show(SignInForm::make());
    fillAndSubmit(*form);
    // Waiting for the request to reach the server first means the check for the overlay comes
    // after the tap has really started the sign-in.
    ASSERT_TRUE(server.waitForRequests(1, kWait));
    EXPECT_NE(WidgetFinder::hud(form->view()), nullptr);
    server.releaseHeldReplies();

    // Counts replies that reached the client, so it returns only once the released reply has been
    // handled and the overlay is gone.
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_TRUE(form->signedIn);
    EXPECT_EQ(WidgetFinder::hud(form->view()), nullptr);
    EXPECT_TRUE(shell::QVAPPSingleton::instance().hasLogin());
    // Confirms that the typed phone number travelled in the body of the first request to the login
    // path.
    EXPECT_EQ(bodyField(requestsTo("/open/phoneLogin").at(0), "phone"), "13800000000");
}

TEST_F(ScreenFixtureTest, ARefusedFormShowsTheServersMessage) {
    // `refused` scripts a failed reply whose message should come back unchanged as the form's only
    // toast.
    server.reply(api("/open/phoneLogin"), refused("密码错误"));
    auto form = show(SignInForm::make());
    fillAndSubmit(*form);
    ASSERT_TRUE(awaitReplies(1));
    EXPECT_EQ(WidgetFinder::toastTexts(form->view()), (std::vector<std::string>{"密码错误"}));
    // A refused sign-in must leave the shared app state without a session.
    EXPECT_FALSE(shell::QVAPPSingleton::instance().hasLogin());
}

TEST_F(ScreenFixtureTest, AWaitThatCannotBeMetNamesWhatWasRequested) {
    server.reply(api("/open/phoneLogin"), ok(R"({"userId":"7","ticket":"t-7"})"));
    auto form = show(SignInForm::make());
    fillAndSubmit(*form);
    // Only one request is ever sent, so asking for two replies within a 0.2 timeout must fail, and
    // the failure message must give the count seen and the path requested.
    const auto result = awaitReplies(2, 0.2);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("saw only 1 request(s)"), std::string::npos) << result.message();
    EXPECT_NE(std::string(result.message()).find(api("/open/phoneLogin")), std::string::npos) << result.message();
}

TEST_F(ScreenFixtureTest, TheFixtureStartsEachTestFreshAndSignedOut) {
    EXPECT_FALSE(shell::QVAPPSingleton::instance().hasLogin());
    // The fixture's signIn builds the session straight from the id: "42" gives userId "42" and
    // ticket "ticket-42".
    signIn("42");
    EXPECT_EQ(shell::QVAPPSingleton::instance().session().userId, "42");
    EXPECT_EQ(shell::QVAPPSingleton::instance().session().ticket, "ticket-42");
    EXPECT_EQ(api("/open/x"), "/quenvox-web/open/x");
    // A request the test did not script is answered 404, and still counts as a reply.
    auto form = show(SignInForm::make());
    fillAndSubmit(*form);
    ASSERT_TRUE(awaitReplies(1));
    // The unscripted 404 takes the form's failure path, so signedIn stays false and exactly one
    // toast is shown.
    EXPECT_FALSE(form->signedIn);
    EXPECT_EQ(WidgetFinder::toastTexts(form->view()).size(), 1u);
}

// --- a paged list -------------------------------------------------------------------------

// A cell with the host's name on the left and the viewers on the right.
class RoomCell : public ui::TableViewCell {
    QV_VIEW_CLASS(RoomCell, ui::TableViewCell)
public:
    using ui::TableViewCell::TableViewCell;
    std::shared_ptr<ui::Label> name = ui::Label::make();
    std::shared_ptr<ui::Label> viewers = ui::Label::make();

protected:
    void didCreate() override {
        ui::TableViewCell::didCreate();
        contentView()->addSubview(name);
        contentView()->addSubview(viewers);
        ui::LayoutConstraintMaker::make(name, [](ui::LayoutConstraintMaker& m) {
            m.left().equalToSuperview().offset(15);
            m.centerY().equalToSuperview();
        });
        ui::LayoutConstraintMaker::make(viewers, [](ui::LayoutConstraintMaker& m) {
            m.right().equalToSuperview().offset(-15);
            m.centerY().equalToSuperview();
        });
    }
};

// Acts as its own table data source and delegate, so the rows always mirror `rooms`, and the
// header and footer refresh controls drive which page is loaded next.
class RoomList : public shell::BaseViewController,
                 public ui::TableViewDataSource,
                 public ui::TableViewDelegate {
    QV_VIEW_CLASS(RoomList, shell::BaseViewController)
public:
    static std::shared_ptr<RoomList> make() { return foundation::Object::create<RoomList>(); }

    std::shared_ptr<ui::TableView> table = ui::TableView::make();
    std::shared_ptr<ui::RefreshControl> header;
    std::shared_ptr<ui::RefreshControl> footer;
    // Public so the tests can read the loaded rooms directly, in the order the replies built them.
    std::vector<live::LiveInfo> rooms;

    void initUIView() override {
        setTitle("热门");
        table->setFrame(view()->bounds());
        table->setAutoresizingMask(ui::View::FlexibleWidth | ui::View::FlexibleHeight);
        table->registerClass<RoomCell>("RoomCell");
        // Both casts take the screen's own shared pointer, so the table talks back to this same
        // object for rows and heights.
        table->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(sharedSelf<RoomList>()));
        table->setTableDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(sharedSelf<RoomList>()));
        view()->addSubview(table);
        // Pulling the header reloads page 1 and raising the footer loads the page after page_. The
        // first page is requested as soon as the view is built.
        header = addPullRefresh(table, &RoomList::reload);
        footer = addUpload(table, &RoomList::loadMore);
        load(1);
    }

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(rooms.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& p) override {
        // The static cast holds only because "RoomCell" was registered to RoomCell in initUIView,
        // and both places must keep using the same identifier.
        auto cell = std::static_pointer_cast<RoomCell>(t.dequeueReusableCell("RoomCell", p));
        const auto& room = rooms[static_cast<size_t>(p.row)];
        cell->name->setText(room.name.value_or(""));
        // Viewers are shown as the count followed by 人, so a room with viewerCount 40 reads "40人".
        cell->viewers->setText(std::to_string(room.viewerCount) + "人");
        return cell;
    }
    // Taller than the table's rowHeight, which is left alone.
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 63; }

private:
    void reload() { load(1); }
    void loadMore() { load(page_ + 1); }
    // The page number is captured in the reply handler, so onPage learns which page a reply
    // answers even if another load has started since then. The weak pointer means a reply arriving
    // after the screen is gone is dropped.
    void load(std::int64_t page) {
        registerRequest(api::WebClient::sharedClient().getHotestLive(
            page, [weak = weakSelf<RoomList>(), page](const api::Task&, const std::vector<live::LiveInfo>& list,
                                                      bool hasNext) {
                if (auto self = weak.lock()) self->onPage(page, list, hasNext);
            },
            weakly(&RoomList::onFailed)));
    }
    // Page 1 replaces the rows and any other page appends to them, in whatever order the replies
    // arrive. With 20 rooms showing, a refresh then a load-more gives [刷新0, 新人0], while the
    // load-more first gives 21 rows that the refresh then cuts to [刷新0]. page_ takes the page of
    // the latest reply, so a late page 1 moves it back to 1.
    void onPage(std::int64_t page, const std::vector<live::LiveInfo>& list, bool hasNext) {
        if (page == 1) rooms.clear();
        rooms.insert(rooms.end(), list.begin(), list.end());
        page_ = page;
        header->endRefreshing();
        footer->endRefreshing();
        // The footer stays visible only while the server says another page exists, and the tests
        // check this right after the last page.
        footer->setHidden(!hasNext);
        table->reloadData();
    }
    // Both controls stop refreshing on failure as well, so a failed load does not leave either one
    // spinning.
    void onFailed(const std::optional<std::string>& message) {
        header->endRefreshing();
        footer->endRefreshing();
        showFailure(message);
    }

    // Starts at 0, and the first page's reply sets it to 1, so the first footer load asks for page
    // 2.
    std::int64_t page_ = 0;
};

// A page of `count` rooms named "<prefix>0", "<prefix>1", ...
std::vector<std::string> rooms(const std::string& prefix, int count) {
    // Each room i gets viewerCount i * 10 and roomId "r<i>", so rooms("新人", 5) ends with 新人4 and
    // 40 viewers, which shows as "新人4 40人".
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(R"({"name":")" + prefix + std::to_string(i) + R"(","viewerCount":)" + std::to_string(i * 10) +
                      R"(,"roomId":"r)" + std::to_string(i) + R"("})");
    }
    return out;
}

TEST_F(ScreenFixtureTest, APagedListOfTallerRowsLoadsItsSecondPageFromTheFooter) {
    // replyOnce replies are used up in the order they are queued: the first request gets 20 rooms
    // with a next page, and the second gets 5 with none.
    server.replyOnce(api("/open/getHotestLive"), page(rooms("主播", 20), true));
    server.replyOnce(api("/open/getHotestLive"), page(rooms("新人", 5), false));
    auto list = show(RoomList::make());
    ASSERT_TRUE(awaitReplies(1));
    // 20 rows at 63 each make 1260, which shows the delegate's height is used for every row and
    // not the table's rowHeight.
    EXPECT_EQ(list->table->contentSize().height, 20 * 63) << "every row's true height, known at reload";
    EXPECT_EQ(ListDriver::visibleTexts(list->table).front(), "主播0 0人");
    EXPECT_FALSE(list->footer->isHidden());

    RefreshDriver::scrollFooterIntoView(list->table);
    ASSERT_TRUE(awaitReplies(2));
    const auto requests = requestsTo("/open/getHotestLive");
    ASSERT_EQ(requests.size(), 2u);
    // The page number travels in the body field "p", and the footer asks for page_ + 1 = 2.
    EXPECT_EQ(bodyField(requests[1], "p"), "2");
    EXPECT_EQ(list->rooms.size(), 25u);
    EXPECT_TRUE(list->footer->isHidden()) << "no page after the second";
    // With 25 rows at 63 the footer sits at 1575, just below the last row.
    EXPECT_EQ(list->footer->frame().origin.y, 25 * 63);
    ListDriver::scrollToEnd(list->table);
    EXPECT_EQ(ListDriver::visibleTexts(list->table).back(), "新人4 40人");
    // Every cell on screen after scrolling to the end must fit its name without truncating it.
    for (const auto& cell : ListDriver::visibleCellsAs<RoomCell>(list->table)) {
        EXPECT_FALSE(cell->name->isTruncated()) << cell->name->text();
    }
}

TEST_F(ScreenFixtureTest, PullingTheListDownLoadsTheFirstPageAgain) {
    server.replyOnce(api("/open/getHotestLive"), page(rooms("主播", 3), false));
    server.replyOnce(api("/open/getHotestLive"), page(rooms("刷新", 2), false));
    auto list = show(RoomList::make());
    ASSERT_TRUE(awaitReplies(1));
    ASSERT_TRUE(RefreshDriver::pullToRefresh(list->table));
    ASSERT_TRUE(awaitReplies(2));
    // The refresh asks for page 1 again, and its two rows replace the three shown before rather
    // than being added to them.
    EXPECT_EQ(bodyField(requestsTo("/open/getHotestLive").at(1), "p"), "1");
    EXPECT_EQ(ListDriver::visibleTexts(list->table), (std::vector<std::string>{"刷新0 0人", "刷新1 10人"}));
}

TEST_F(ScreenFixtureTest, HeldRepliesReachTheScreenInTheOrderTheTestReleasesThem) {
    // A load-more and a refresh out together; this list applies each reply as it comes, so the
    // order decides what it ends with.
    struct Case {
        const char* name;
        std::vector<std::size_t> order;  // by the request's number at the server
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"the refresh lands first", {2, 1}, {"刷新0 0人", "新人0 0人"}},
        {"the load-more lands first", {1, 2}, {"刷新0 0人"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests from the earlier case are cleared, so requestsTo and held count again from the
        // new list's first request.
        server.clearRequests();
        server.replyOnce(api("/open/getHotestLive"), page(rooms("主播", 20), true));
        auto list = show(RoomList::make());
        ASSERT_TRUE(awaitReplies(1));

        // Holding starts only after the first page has been answered. From here on, replies to
        // this path wait until the test releases them.
        holdReplies("/open/getHotestLive");
        // Queued before the footer scroll so the load-more (p=2) takes the 新人 page, while the page
        // queued after it goes to the refresh (p=1).
        server.replyOnce(api("/open/getHotestLive"), page(rooms("新人", 1), false));
        RefreshDriver::scrollFooterIntoView(list->table);
        ASSERT_TRUE(awaitHeld("/open/getHotestLive", 1));
        server.replyOnce(api("/open/getHotestLive"), page(rooms("刷新", 1), true));
        // The footer scroll left the table at its bottom, so the offset goes back to the top, less
        // the top inset, before the pull.
        list->table->setContentOffset({0, -list->table->contentInset().top});
        ASSERT_TRUE(RefreshDriver::pullToRefresh(list->table));
        ASSERT_TRUE(awaitHeld("/open/getHotestLive", 2));
        EXPECT_EQ(bodyField(requestsTo("/open/getHotestLive").at(1), "p"), "2");
        EXPECT_EQ(bodyField(requestsTo("/open/getHotestLive").at(2), "p"), "1");

        std::vector<FixtureServer::Held> order;
        // Number 1 is the load-more and number 2 the refresh, matching their positions in
        // requestsTo.
        for (auto n : c.order) order.push_back(held("/open/getHotestLive", n));
        ASSERT_TRUE(releaseInOrder(order));
        std::vector<std::string> shown;
        for (const auto& room : list->rooms) shown.push_back(room.name.value_or("") + " " + std::to_string(room.viewerCount) + "人");
        EXPECT_EQ(shown, c.shown);
        // Everything let go, nothing is left waiting.
        EXPECT_TRUE(awaitReplies(3));
        server.releaseHeldReplies();
    }
}

TEST_F(ScreenFixtureTest, ThePushedListsBackArrowIsAViewThatPops) {
    // `reply`, not replyOnce, answers every request to this path, whatever the number of loads.
    server.reply(api("/open/getHotestLive"), page(rooms("主播", 1), false));
    show(SignInForm::make());
    auto list = push(RoomList::make());
    ASSERT_TRUE(awaitReplies(1));
    const auto& bar = navigation()->navigationBar();
    EXPECT_EQ(bar->titleLabel()->text(), "热门");
    ASSERT_EQ(bar->leftViews().size(), 1u);
    auto arrow = std::dynamic_pointer_cast<ui::Button>(bar->leftViews().front());
    ASSERT_NE(arrow, nullptr);
    // The back button is a Button carrying the base screen's back image by name, and its bitmap is
    // loaded, not just named.
    EXPECT_EQ(arrow->currentImage()->name(), shell::BaseViewController::kBackImageName);
    EXPECT_NE(arrow->currentImage()->bitmap(), nullptr) << "the package's picture, with its pixels";
    EXPECT_NE(dump().find("text=\"热门\""), std::string::npos);

    ASSERT_TRUE(TouchDriver::tap(arrow));
    // Lets the pop finish before the stack and the title are checked.
    settle();
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    // After the pop, the bar shows the root form's title again.
    EXPECT_EQ(bar->titleLabel()->text(), "登录");
}

// --- what the fixture's teardown checks and leaves behind ------------------------------------

// A screen test run inside another test: its SetUp, a body and its TearDown, with the failures
// they report handed back instead of failing the test that runs it.
class InnerScreenTest : public ScreenTest {
public:
    // Test declares TestBody as pure virtual, so it needs an empty body before this class can be
    // made directly.
    void TestBody() override {}
    using ScreenTest::allowLeakedScreens;
    using ScreenTest::push;
    using ScreenTest::show;
    using ScreenTest::signIn;

    // INTERCEPT_ONLY_CURRENT_THREAD catches only failures raised on this thread, and the
    // reporter's scope ends before the results are read, so the outer test's reporting comes back
    // first. Each failure comes back as its message, in the order it was reported.
    std::vector<std::string> run(const std::function<void(InnerScreenTest&)>& body) {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            SetUp();
            body(*this);
            TearDown();
        }
        std::vector<std::string> failures;
        for (int i = 0; i < results.size(); ++i) failures.emplace_back(results.GetTestPartResult(i).message());
        return failures;
    }
};

// A screen that keeps itself alive (a cycle, as a block capturing its own screen makes one)
// while `holdsItself`, and may log a line as it goes.
class StubbornScreen : public shell::BaseViewController {
    QV_VIEW_CLASS(StubbornScreen, shell::BaseViewController)
public:
    // With holdsItself the screen owns a shared pointer to itself, so releasing every outside
    // reference does not free it until letGo is called.
    static std::shared_ptr<StubbornScreen> make(bool holdsItself, std::string lastWords = {}) {
        auto screen = foundation::Object::create<StubbornScreen>();
        if (holdsItself) screen->self_ = screen;
        screen->lastWords_ = std::move(lastWords);
        return screen;
    }
    void letGo() { self_.reset(); }

protected:
    // Any last words are logged before the base teardown, so they fall inside the part the
    // fixture's teardown watches.
    void teardown() override {
        if (!lastWords_.empty()) QV_LOG(lastWords_);
        shell::BaseViewController::teardown();
    }

private:
    std::shared_ptr<StubbornScreen> self_;
    std::string lastWords_;
};

TEST(ScreenFixtureTeardownTest, LeavesNoSessionForWhatRunsAfterIt) {
    {
        InnerScreenTest signedIn;
        // A sign-in made inside a screen test must report no failures of its own.
        EXPECT_THAT(signedIn.run([](InnerScreenTest& t) { t.signIn("7"); }), IsEmpty());
    }
    // A store made after the test, as the next test's code makes one, finds no session.
    EXPECT_FALSE(shell::QVAPPSingleton::instance().hasLogin());
    EXPECT_EQ(shell::QVAPPSingleton::instance().session().userId, "");
    EXPECT_EQ(shell::QVAPPSingleton::instance().session().ticket, "");
    // Resets the shared state so nothing from this test reaches the next one.
    shell::QVAPPSingleton::resetForTesting();
}

TEST(ScreenFixtureTeardownTest, FailsNamingEachScreenThatOutlivesTheRelease) {
    enum class Stubborn { None, Root, Pushed, RootButAllowed };
    struct Case {
        const char* name;
        Stubborn stubborn;
        std::vector<std::string> failures;  // parts of each failure, in order
    };
    const Case cases[] = {
        {"every screen goes", Stubborn::None, {}},
        {"the root screen stays", Stubborn::Root, {"a StubbornScreen outlived the release"}},
        {"a pushed screen stays", Stubborn::Pushed, {"a StubbornScreen outlived the release"}},
        {"the test allows it", Stubborn::RootButAllowed, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The weak pointer lets the loop break a cycle after the inner test is done, so one case's
        // screen does not carry over into the next. When no screen holds itself, lock gives null.
        std::weak_ptr<StubbornScreen> kept;
        InnerScreenTest inner;
        const auto failures = inner.run([&](InnerScreenTest& t) {
            // The root holds itself in the Root and RootButAllowed cases, and the pushed screen
            // only in the Pushed case.
            auto root = t.show(StubbornScreen::make(c.stubborn == Stubborn::Root || c.stubborn == Stubborn::RootButAllowed));
            auto pushed = t.push(StubbornScreen::make(c.stubborn == Stubborn::Pushed));
            kept = c.stubborn == Stubborn::Pushed ? pushed : root;
            // Allowing the leak turns the same cycle as the Root case into no failure at all.
            if (c.stubborn == Stubborn::RootButAllowed) t.allowLeakedScreens("the screen is meant to stay");
        });
        ASSERT_EQ(failures.size(), c.failures.size()) << ::testing::PrintToString(failures);
        // The failure names the class of the screen that stayed.
        for (size_t i = 0; i < failures.size(); ++i) EXPECT_THAT(failures[i], HasSubstr(c.failures[i]));
        if (auto screen = kept.lock()) screen->letGo();
    }
}

// A screen showing pictures by name: the package's own and, when told, one it lacks.
class PictureScreen : public shell::BaseViewController {
    QV_VIEW_CLASS(PictureScreen, shell::BaseViewController)
public:
    static std::shared_ptr<PictureScreen> make(std::vector<std::string> names) {
        auto screen = foundation::Object::create<PictureScreen>();
        screen->names_ = std::move(names);
        return screen;
    }
    // Each picture gets a 40 by 40 frame at x 20, stacked 50 apart from y 20, so the third one
    // starts at y 120.
    void initUIView() override {
        double y = 20;
        for (const auto& name : names_) {
            auto picture = ui::ImageView::make(ui::Image::named(name));
            picture->setFrame({20, y, 40, 40});
            view()->addSubview(picture);
            y += 50;
        }
    }

private:
    std::vector<std::string> names_;
};

// The cases show that a missing name is reported once however often it is shown, that each missing
// name gets its own failure in the order shown, and that lookup is case-sensitive, since "Arrow"
// fails while "arrow" passes.
TEST(ScreenFixtureTeardownTest, APictureTheResourcesLackFailsTheTestNamingIt) {
    const struct {
        const char* name;
        std::vector<std::string> pictures;
        std::vector<std::string> failures;
    } cases[] = {
        {"the package's pictures", {"ico_make", "arrow", "downTriangle"}, {}},
        {"one missing, asked for twice", {"arrow", "no-such-picture", "no-such-picture"}, {"\"no-such-picture\""}},
        {"two missing", {"ico_mark", "Arrow"}, {"\"ico_mark\"", "\"Arrow\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InnerScreenTest inner;
        const auto failures = inner.run([&](InnerScreenTest& t) { t.show(PictureScreen::make(c.pictures)); });
        ASSERT_EQ(failures.size(), c.failures.size()) << ::testing::PrintToString(failures);
        for (size_t i = 0; i < failures.size(); ++i) {
            EXPECT_THAT(failures[i], HasSubstr("a screen shows a picture the resources lack"));
            EXPECT_THAT(failures[i], HasSubstr(c.failures[i]));
        }
    }
}

TEST(ScreenFixtureTeardownTest, AConstraintConflictLoggedWhileTheScreensGoFailsTheTest) {
    InnerScreenTest inner;
    const auto failures = inner.run([](InnerScreenTest& t) {
        // The screen does not hold itself, so it is released at teardown and logs a constraint
        // failure as it goes, which the fixture must turn into a test failure.
        t.show(StubbornScreen::make(false, "Unable to satisfy constraint: width == -1"));
    });
    EXPECT_THAT(failures, ElementsAre(HasSubstr("the layout broke a constraint")));
}

}  // namespace
