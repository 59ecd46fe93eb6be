#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/TableView.h"
#include "ui/View.h"
#include "widgets/PopoverArrow.h"
#include "widgets/TitleListSource.h"

namespace widgets {

// A small menu that drops from a view: a bordered, rounded box listing titles, with an arrow
// on its top edge pointing at the middle of the view it was opened from. It shows in the key
// window over a transparent catcher: a tap outside the box closes it, a tap on a row closes it
// and reports the row's index. A stand-alone twin of VZPopover's title menu with a plain fade.
class PopoverView : public ui::View {
    QV_VIEW_CLASS(PopoverView, View)
public:
    static constexpr double kRowHeight = 38;
    static constexpr double kFontSize = 14;
    static constexpr double kExtraWidth = 80;
    static constexpr double kScreenInset = 30;
    static constexpr double kEdgeMargin = 5;
    static constexpr double kGapBelowView = 10;
    static constexpr double kArrowWidth = 15;
    static constexpr double kArrowHeight = 9;
    static constexpr double kTableTop = 8;
    static constexpr double kFadeIn = 0.3;
    static constexpr double kFadeOut = 0.25;
    static constexpr const char* kCellIdentifier = "kPopoverCellIdentifier";

    using SelectedBlock = std::function<void(long index)>;

    static std::shared_ptr<PopoverView> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<PopoverView>(frame);
    }
    explicit PopoverView(const ui::Rect& frame = {});

    const std::vector<std::string>& menuTitles() const { return menuSource_->titles(); }
    void setMenuTitles(std::vector<std::string> titles) { menuSource_->setTitles(std::move(titles)); }
    const std::shared_ptr<PopoverArrow>& arrowView() const { return arrowView_; }
    const std::shared_ptr<ui::View>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<ui::TableView>& tableView();

    // Shows the menu under `view` in the key window (nothing without one). A non-null block
    // replaces the stored one.
    void showFromView(const std::shared_ptr<ui::View>& view, SelectedBlock selected);
    // Fades out and closes without a choice.
    void hide();

    void layoutSubviews() override;

protected:
    void didCreate() override;

private:
    // Fades out, drops the catcher, reports `choice` when given, and leaves the window.
    void close(std::optional<long> choice);

    SelectedBlock selectedBlock_;
    std::shared_ptr<ui::View> backgroundView_;
    std::shared_ptr<PopoverArrow> arrowView_;
    std::shared_ptr<TitleListSource> menuSource_;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace widgets
