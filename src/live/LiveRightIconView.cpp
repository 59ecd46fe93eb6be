/*
 * Shows a room's viewers as a horizontal strip of avatars and reports a tapped viewer's userId to
 * its delegate. loadNewConfig styles the collection view, makes it its own data source and
 * delegate, installs an auto-refresh footer whose trigger calls loadMoreDatas, and sends the first
 * request; without liveInfo_ that request only logs. Each channelUsers reply replaces the whole
 * list and reloads the view, and each outcome of a request or a declined trigger ends the footer's
 * refreshing.
 */
#include "live/LiveRightIconView.h"

#include "api/WebClient.h"
#include "foundation/Log.h"
#include "live/RightIconCell.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Color.h"
#include "ui/RefreshControl.h"

namespace live {

namespace {

std::shared_ptr<ui::CollectionViewFlowLayout> stripLayout() {
    auto layout = ui::CollectionViewFlowLayout::make();
    layout->setScrollDirection(ui::CollectionViewFlowLayout::ScrollDirection::Horizontal);
    // Square items, one row, scrolled sideways.
    layout->setItemSize({LiveRightIconView::kItemSide, LiveRightIconView::kItemSide});
    layout->setMinimumLineSpacing(LiveRightIconView::kItemSpacing);
    layout->setMinimumInteritemSpacing(0);
    layout->setSectionInset({0, 0, 0, 0});
    return layout;
}

}  // namespace

std::shared_ptr<LiveRightIconView> LiveRightIconView::make(const ui::Rect& frame) {
    return foundation::Object::create<LiveRightIconView>(frame);
}

LiveRightIconView::LiveRightIconView(const ui::Rect& frame) : ui::CollectionView(frame, stripLayout()) {}

void LiveRightIconView::loadNewConfig() {
    // The guard makes repeated calls do nothing, so the cell class, the footer and its target are
    // set up only once.
    if (configured_) return;
    configured_ = true;
    setBackgroundColor(ui::Color::groupTableViewBackground());
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBounces(true);
    setPagingEnabled(false);
    setAccessibilityIdentifier("collectionView");
    registerClass<RightIconCell>(RightIconCell::kReuseIdentifier);
    setDataSource(weakSelf<LiveRightIconView>());
    setCollectionDelegate(weakSelf<LiveRightIconView>());
    footer_ = ui::RefreshControl::installAutoFooter(sharedSelf<ui::ScrollView>());
    footer_->setRefreshingTarget(sharedSelf<LiveRightIconView>(), &LiveRightIconView::loadMoreDatas);
    footer_->setArrowHidden(true);
    footer_->stateLabel()->setHidden(true);
    // With an empty idle title and the arrow and label hidden, the footer shows nothing while
    // idle.
    footer_->setTitle("", ui::RefreshControl::State::Idle);
    request();
}

void LiveRightIconView::loadMoreDatas() {
    // The control watches the vertical end of its list, which this one-row strip is always at, so
    // it fires on any scroll: only a strip scrolled to its right end (or one that shows every
    // viewer) asks again.
    if (contentOffset().x + bounds().size.width < contentSize().width - 1) {
        if (footer_) footer_->endRefreshing();
        return;
    }
    request();
}

void LiveRightIconView::request() {
    if (!liveInfo_) {
        QV_LOG("viewer strip: no room to ask about");
        if (footer_) footer_->endRefreshing();
        return;
    }
    api::WebClient::sharedClient().channelUsers(
        liveInfo_->roomId,
        [weak = weakSelf<LiveRightIconView>()](const api::Task&, const std::vector<UserAvatarModel>& viewers) {
            if (auto self = weak.lock()) self->onViewers(viewers);
        },
        weakly(&LiveRightIconView::onFailed));
}

void LiveRightIconView::onViewers(const std::vector<UserAvatarModel>& viewers) {
    // The list is replaced, not appended to: each request fetches every viewer again.
    datas_ = viewers;
    reloadData();
    if (footer_) {
        footer_->endRefreshing();
        // The footer stays visible from the first reply on.
        footer_->setHidden(false);
    }
}

void LiveRightIconView::onFailed(const std::optional<std::string>& /*msg*/) {
    if (footer_) footer_->endRefreshing();
}

long LiveRightIconView::numberOfItemsInSection(ui::CollectionView& /*view*/, long /*section*/) {
    return static_cast<long>(datas_.size());
}

std::shared_ptr<ui::CollectionViewCell> LiveRightIconView::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                  const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<RightIconCell>(view.dequeueReusableCell(RightIconCell::kReuseIdentifier, path));
    const auto item = static_cast<std::size_t>(path.item());
    // An index past the list leaves the cell without an image; a viewer with no avatar passes an
    // empty string.
    if (cell && item < datas_.size()) cell->setupImage(datas_[item].avatar.value_or(""), {kAvatarSide, kAvatarSide});
    return cell;
}

void LiveRightIconView::didSelectItemAtIndexPath(ui::CollectionView& /*view*/, const ui::IndexPath& path) {
    const auto item = static_cast<std::size_t>(path.item());
    // A stale index or a viewer without a userId is ignored.
    if (item >= datas_.size() || !datas_[item].userId) return;
    if (auto delegate = rightIconDelegate()) delegate->rigthIconCollectionView(*this, *datas_[item].userId);
}

}  // namespace live
