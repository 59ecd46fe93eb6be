/*
 * Builds the friends pop-up and fills it from the follow list. make pins the view to the screen's
 * bottom edge, and didCreate builds the title, divider, paging scroll view and page dots.
 * loadAllFriends asks the web client for the list, and its answer reaches setUsers through
 * onFriends. setUsers rebuilds the tiles and keeps users_ in tile order, so friendViewAction can
 * map a tile's tag back to its user. The two scroll-delegate calls keep the dots on the page being
 * shown.
 */
#include "live/FriendsAlertView.h"

#include <cmath>

#include "api/QVAPPSingleton.h"
#include "api/WebClient.h"
#include "live/FriendsView.h"
#include "models/profile/FollowListRequestModel.h"
#include "shell/ColorHex.h"
#include "shell/ToolMethod.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ToastView.h"

namespace live {

namespace {

constexpr double kCornerRadius = 5;
constexpr double kTitleX = 10;
constexpr double kDotsGap = 5;
constexpr double kDotsHeight = 8;

}  // namespace

std::shared_ptr<FriendsAlertView> FriendsAlertView::make(AvatarClick avatarClickBlock) {
    const ui::Size screen = ui::Screen::main().size();
    // The origin's y is the screen height minus kHeight, so the 200-high pop-up sits on the bottom
    // edge; on a 667-high screen it starts at y 467.
    return foundation::Object::create<FriendsAlertView>(ui::Rect{0, screen.height - kHeight, screen.width, kHeight},
                                                        std::move(avatarClickBlock));
}

FriendsAlertView::FriendsAlertView(const ui::Rect& frame, AvatarClick avatarClickBlock)
    : ui::View(frame), avatarClickBlock_(std::move(avatarClickBlock)) {}

void FriendsAlertView::didCreate() {
    ui::View::didCreate();
    const double w = bounds().size.width;
    setBackgroundColor(ui::Color::white());
    layer()->setCornerRadius(kCornerRadius);
    setClipsToBounds(true);
    setAccessibilityIdentifier("friendsAlert");

    titleLabel_ = ui::Label::make({kTitleX, 0, w, kTitleHeight});
    titleLabel_->setText(kTitle);
    titleLabel_->setTextColor(shell::ColorHex::hexStringToColor(kTitleColor));
    titleLabel_->setFont(ui::Font::systemFont(14));
    addSubview(titleLabel_);
    // The divider is one point high at y 42, which is why the scroll view below starts at
    // kTitleHeight + 1.
    shell::ToolMethod::drawLineWithFrame({0, kTitleHeight, w, 1}, sharedSelf<ui::View>(),
                                         shell::ColorHex::hexStringToColor(kLineColor));

    // 200 - 42 - 15 gives 143, so the scroll view spans y 43 to 186, and the dots sit 5 below it
    // at 191, 8 high.
    const double scrollHeight = kHeight - kTitleHeight - kBottomGap;
    scrollView_ = ui::ScrollView::make({0, kTitleHeight + 1, w, scrollHeight});
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDelegate(weakSelf<FriendsAlertView>());
    scrollView_->setAccessibilityIdentifier("friendsPages");
    addSubview(scrollView_);

    page_ = ui::PageControl::make({0, scrollView_->frame().maxY() + kDotsGap, w, kDotsHeight});
    page_->setNumberOfPages(1);
    page_->setCurrentPage(0);
    page_->setPageIndicatorTintColor(ui::Color::lightGray());
    page_->setCurrentPageIndicatorTintColor(shell::ColorHex::hexStringToColor(kTitleColor));
    page_->setAccessibilityIdentifier("friendsPageDots");
    addSubview(page_);
}

void FriendsAlertView::loadAllFriends() {
    profile::FollowListRequestModel request;
    request.type = kFollowingType;
    request.personId = shell::QVAPPSingleton::instance().currentLoginUserId();
    request.live = kAnyLive;
    api::WebClient::sharedClient().getMyFullFocus(
        1, request,
        // The reply's flag and message are not read.
        [weak = weakSelf<FriendsAlertView>()](const api::Task&, const std::vector<profile::FocusUser>& users, bool,
                                              bool, const std::optional<std::string>&) {
            // The reply is handled only while the pop-up still exists; once it is gone the list is
            // dropped.
            if (auto self = weak.lock()) self->onFriends(users);
        },
        weakly(&FriendsAlertView::onFailed));
}

void FriendsAlertView::onFriends(const std::vector<profile::FocusUser>& users) { setUsers(users); }

void FriendsAlertView::onFailed(const std::optional<std::string>& msg) {
    // A failure with no message, or with an empty one, shows nothing and leaves the pop-up as it
    // was.
    if (msg && !msg->empty()) ui::ToastView::makeToast(sharedSelf<ui::View>(), *msg);
}

void FriendsAlertView::setUsers(std::vector<profile::FocusUser> users) {
    users_ = std::move(users);
    // The old tiles come off the scroll view first, so calling this again does not stack tiles.
    for (const auto& tile : tiles_) tile->removeFromSuperview();
    tiles_.clear();

    const double width = ui::Screen::main().size().width;
    const long n = static_cast<long>(users_.size());
    // Integer division plus one: 7 users give 1 page, 8 give 2, and none gives 1.
    const long pages = n / kPerPage + 1;
    const double h = scrollView_->bounds().size.height;
    scrollView_->setContentSize({width * static_cast<double>(pages), h});
    page_->setNumberOfPages(static_cast<int>(pages));

    // Four tiles and their gaps share the screen width: on a 375-wide screen each tile is (375 -
    // 75) / 4 = 75 wide.
    const double w = (width - 75) / kColumns;
    std::weak_ptr<FriendsAlertView> weak = weakSelf<FriendsAlertView>();
    for (long i = 0; i < n; ++i) {
        // The column is i % 4, the page i / 8 and the row (i / 4) % 2. With width 375 and h 143,
        // user 13 lands on page 1, column 1, row 1, at x = 90 + 15 + 375 = 480 and y = 71.5.
        const double x = (w + kColumnGap) * static_cast<double>(i % kColumns) + kColumnGap +
                         static_cast<double>(i / kPerPage) * width;
        const double y = (h / 2) * static_cast<double>((i / kColumns) % 2);
        auto tile = FriendsView::make({x, y, w, h / 2});
        tile->setUser(users_[static_cast<std::size_t>(i)]);
        tile->setTag(kTileTagBase + i);
        tile->setUserInteractionEnabled(true);
        tile->setAccessibilityIdentifier("friend" + std::to_string(i));
        // The tap carries the index captured here and reaches the pop-up only through a weak
        // reference.
        tile->addGestureRecognizer(ui::TapGestureRecognizer::make([weak, i](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->friendViewAction(kTileTagBase + i);
        }));
        scrollView_->addSubview(tile);
        tiles_.push_back(tile);
    }
}

void FriendsAlertView::friendViewAction(long tag) {
    const long index = tag - kTileTagBase;
    if (index < 0 || index >= static_cast<long>(users_.size())) return;
    const auto& user = users_[static_cast<std::size_t>(index)];
    // Nothing is called for a user without an id, for a tag outside users_, or when no block was
    // given.
    if (avatarClickBlock_ && user.userId) avatarClickBlock_(*user.userId);
}

void FriendsAlertView::followPage() {
    const double width = ui::Screen::main().size().width;
    // The page is the floor of the offset over the screen width: an offset of 750 on a 375-wide
    // screen selects dot 2.
    page_->setCurrentPage(static_cast<int>(std::floor(scrollView_->contentOffset().x / width)));
}

// The dots follow both the end of a swipe and the end of a programmatic scroll.
void FriendsAlertView::scrollViewDidEndDecelerating(ui::ScrollView& /*scrollView*/) { followPage(); }

void FriendsAlertView::scrollViewDidEndScrollingAnimation(ui::ScrollView& /*scrollView*/) { followPage(); }

}  // namespace live
