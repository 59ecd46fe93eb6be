#include "widgets/RLKDownMenuView.h"

#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"
#include "widgets/RLKDownMenuViewCell.h"

namespace widgets {

const std::shared_ptr<RLKDownMenuView>& RLKDownMenuView::sharedInstance() {
    // Made once, thread-safely, and never destroyed: it may be on screen until the process
    // ends.
    static const auto* instance = new std::shared_ptr<RLKDownMenuView>(
        foundation::Object::create<RLKDownMenuView>(ui::Screen::main().bounds()));
    return *instance;
}

std::shared_ptr<RLKDownMenuView> RLKDownMenuView::showMenuWithFrame(const ui::Rect& frame,
                                                                   std::vector<std::string> titles,
                                                                   ClickBlock clickBlock) {
    const auto& menu = sharedInstance();
    ++menu->showCount_;
    menu->clickBlock_ = std::move(clickBlock);
    menu->tableView()->setFrame(frame);
    if (auto window = ui::Window::keyWindow()) {
        window->addSubview(menu);
        window->bringSubviewToFront(menu.get());
    }
    menu->source_->setTitles(std::move(titles));
    TitleListSource::reload(*menu->tableView());
    return menu;
}

void RLKDownMenuView::hiddenMenu() { sharedInstance()->disappear(); }

RLKDownMenuView::RLKDownMenuView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    source_ = std::make_shared<TitleListSource>(kCellIdentifier, [](ui::TableViewCell& cell) {
        cell.contentView()->setBackgroundColor(ui::Color::clear());
        cell.setSelectionStyle(ui::TableViewCell::SelectionStyle::Default);
    });
}

void RLKDownMenuView::didCreate() {
    ui::View::didCreate();
    std::weak_ptr<RLKDownMenuView> weak = weakSelf<RLKDownMenuView>();
    auto tap = ui::TapGestureRecognizer::make([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->disappear();
    });
    // Only a touch outside the list closes the menu; rows keep their own taps.
    tap->setShouldBegin([weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        return self && !self->tableView()->frame().contains(recognizer.locationInView(self.get()));
    });
    addGestureRecognizer(tap);
    addSubview(tableView());
}

const std::shared_ptr<ui::TableView>& RLKDownMenuView::tableView() {
    if (tableView_) return tableView_;
    tableView_ = ui::TableView::make({}, ui::TableView::Style::Plain);
    tableView_->setBackgroundColor(ui::Color::white());
    tableView_->setRowHeight(kRowHeight);
    source_->setSelection(weakly(&RLKDownMenuView::rowTapped));
    tableView_->setDataSource(source_);
    tableView_->setTableDelegate(source_);
    tableView_->registerClass<RLKDownMenuViewCell>(kCellIdentifier);
    return tableView_;
}

void RLKDownMenuView::disappear() {
    clickBlock_ = nullptr;
    removeFromSuperview();
}

void RLKDownMenuView::rowTapped(long row) {
    // The block may show the menu again, with other titles and another block: the overlay, the
    // block and the title it is handed are kept (copied) through the report, and the menu then
    // closes unless the block showed it again, so the new show stays with its own block.
    auto self = sharedSelf<RLKDownMenuView>();
    const ClickBlock block = clickBlock_;
    const auto& titles = source_->titles();
    if (block && row >= 0 && row < static_cast<long>(titles.size())) {
        const std::string title = titles[static_cast<size_t>(row)];
        const uint64_t shows = showCount_;
        block(row, title);
        if (showCount_ != shows) return;
    }
    disappear();
}

}  // namespace widgets
