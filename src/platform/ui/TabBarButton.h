#pragma once

#include <memory>

#include "ui/View.h"

namespace ui {

class TabBarButtonLabel;
class TabBarItem;
class TabBarSwappableImageView;

// The view of one tab bar item: an image view (always) and a title label
// (only when the item has a title), laid out from the item's image insets and
// title offset. A touch that goes down and comes up inside it selects its tab.
// Answers the platform's class name "UITabBarButton".
class TabBarButton : public View {
public:
    // Image views take their image's size; this one when it has none.
    static constexpr double kImageSize = 30;
    static constexpr double kTitleHeight = 14;

    TabBarButton(std::shared_ptr<TabBarItem> item, size_t index);
    bool isKindOfClassNamed(std::string_view name) const override;

    const std::shared_ptr<TabBarItem>& item() const { return item_; }
    size_t index() const { return index_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    const std::shared_ptr<TabBarSwappableImageView>& imageView() const { return imageView_; }
    // Null when the item has no title.
    const std::shared_ptr<TabBarButtonLabel>& titleLabel() const { return label_; }

    // Takes title, images and geometry from the item again.
    void refresh();
    void layoutSubviews() override;

    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;

protected:
    void didCreate() override;

private:
    std::shared_ptr<TabBarItem> item_;
    size_t index_;
    bool selected_ = false;
    std::shared_ptr<TabBarSwappableImageView> imageView_;
    std::shared_ptr<TabBarButtonLabel> label_;
};

}  // namespace ui
