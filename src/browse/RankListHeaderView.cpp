/*
 * Lays out the podium. setDatas keeps at most the first three entries, removes the items built
 * before and loads one RankListItem per entry, placed by itemX. Each item is wired so that a
 * follow from it marks the podium and then reaches followedBlock. items_ holds only weak pointers,
 * because the subview tree owns the items, and markFollowed updates both the kept entries and
 * every live item.
 */
#include "browse/RankListHeaderView.h"

#include <algorithm>

#include "browse/RankListItem.h"
#include "ui/Screen.h"

namespace browse {

RankListHeaderView::RankListHeaderView(const ui::Rect& frame) : ui::View(frame) {}

double RankListHeaderView::itemX(std::size_t place, double screenWidth) {
    // Three items share the width with four equal gaps. On a 375 wide screen, gap = (375 - 273) /
    // 4 = 25.5, so places 0, 1 and 2 start at x 25.5, 142 and 258.5.
    const double gap = (screenWidth - static_cast<double>(kPlaces) * RankListItem::kWidth) / (kPlaces + 1);
    return gap + static_cast<double>(place) * (RankListItem::kWidth + gap);
}

void RankListHeaderView::setDatas(const std::vector<RichRankInfo>& entries) {
    datas_.assign(entries.begin(), entries.begin() + static_cast<long>(std::min(entries.size(), kPlaces)));
    for (const auto& weak : items_) {
        if (auto item = weak.lock()) item->removeFromSuperview();
    }
    items_.clear();
    const double width = ui::Screen::main().size().width;
    for (std::size_t i = 0; i < datas_.size(); ++i) {
        auto item = RankListItem::load();
        // A layout that fails to load leaves its place empty, and the other items keep the x and
        // tag of their own index.
        if (!item) continue;
        item->setType(type_);
        item->setRichRankInfo(datas_[i]);
        item->setFrame({itemX(i, width), (kHeight - RankListItem::kHeight) / 2, RankListItem::kWidth,
                        RankListItem::kHeight});
        item->setTag(static_cast<long>(i));
        std::weak_ptr<RankListHeaderView> self = sharedSelf<RankListHeaderView>();
        item->followedBlock = [self](const std::string& userId) {
            auto header = self.lock();
            if (!header) return;
            header->markFollowed(userId);
            if (header->followedBlock) header->followedBlock(userId);
        };
        addSubview(item);
        items_.push_back(item);
    }
}

std::vector<std::shared_ptr<RankListItem>> RankListHeaderView::items() const {
    std::vector<std::shared_ptr<RankListItem>> out;
    for (const auto& weak : items_) {
        if (auto item = weak.lock()) out.push_back(item);
    }
    return out;
}

void RankListHeaderView::markFollowed(const std::string& userId) {
    for (auto& entry : datas_) {
        if (entry.userId == userId) entry.isFollowed = true;
    }
    for (const auto& item : items()) item->showFollowed(userId);
}

}  // namespace browse
