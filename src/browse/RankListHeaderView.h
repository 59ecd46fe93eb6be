#pragma once

// RankListHeaderView: the podium above a rank list's rows (screen width x 205): up to three
// RankListItems, the first entry at the left, each 91 x 185 at
// x = gap + i * (91 + gap), gap = (screen width - 273) / 4, y = 10, tagged with its index.
// setDatas rebuilds the items from the entries given (at most the first three are shown).
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "models/browse/RichRankInfo.h"
#include "ui/View.h"

namespace browse {

class RankListItem;

class RankListHeaderView : public ui::View {
    QV_VIEW_CLASS(RankListHeaderView, ui::View)

public:
    static constexpr double kHeight = 205;
    static constexpr std::size_t kPlaces = 3;

    static std::shared_ptr<RankListHeaderView> make(const ui::Rect& frame) {
        return foundation::Object::create<RankListHeaderView>(frame);
    }
    explicit RankListHeaderView(const ui::Rect& frame = {});

    // The x of place i (0-2) on a screen `screenWidth` wide.
    static double itemX(std::size_t place, double screenWidth);

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const std::vector<RichRankInfo>& datas() const { return datas_; }
    void setDatas(const std::vector<RichRankInfo>& entries);
    // The items shown, in place order.
    std::vector<std::shared_ptr<RankListItem>> items() const;
    // Marks the entries of `userId` followed, and the items that show them (a follow succeeded).
    void markFollowed(const std::string& userId);

    // Handed to every item: told the user id after a follow from the podium succeeded.
    std::function<void(const std::string& userId)> followedBlock;

private:
    int type_ = 0;
    std::vector<RichRankInfo> datas_;
    std::vector<std::weak_ptr<RankListItem>> items_;
};

}  // namespace browse
