#pragma once

#include <functional>
#include <memory>

#include "ui/EmptyDataSetSource.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace ui {

// A placeholder (an image over an attributed title) that covers a table or a
// collection whose last reload found no rows or items.
//
// When: it is hidden until the first reloadData; it is decided again after
// every reloadData of the list (nothing else shows or hides it), shown when
// every section is empty and hidden otherwise.
//
// How often: a reload that finds the list empty asks the source exactly once
// for the title and once for the image, in that order; a reload with items
// asks nothing. titleRequests() counts the title requests.
//
// Touch: allowed by default; a tap on the visible placeholder runs the
// did-tap-view callback. With touch not allowed, touches pass through to the
// list beneath.
class EmptyDataSetView : public View {
    QV_VIEW_CLASS(EmptyDataSetView, View)
public:
    // Adds a placeholder to `list` (a TableView or a CollectionView).
    static std::shared_ptr<EmptyDataSetView> attach(const std::shared_ptr<ScrollView>& list,
                                                    std::weak_ptr<EmptyDataSetSource> source);

    explicit EmptyDataSetView(std::weak_ptr<EmptyDataSetSource> source);
    ~EmptyDataSetView() override;

    void setSource(std::weak_ptr<EmptyDataSetSource> source) { source_ = std::move(source); }
    bool isTouchAllowed() const { return touchAllowed_; }
    void setTouchAllowed(bool allowed);
    void setDidTapView(std::function<void()> callback) { didTap_ = std::move(callback); }

    // Title requests made of the source since creation.
    long titleRequests() const { return titleRequests_; }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    void layoutSubviews() override;
    void touchesEnded(const TouchSet& touches) override;

private:
    void listDidReload(ScrollView& list);

    std::weak_ptr<EmptyDataSetSource> source_;
    std::weak_ptr<ScrollView> list_;
    uint64_t hookId_ = 0;
    bool touchAllowed_ = true;
    std::function<void()> didTap_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    long titleRequests_ = 0;
};

}  // namespace ui
