#pragma once

// OrderList: one of the two lists that an order screen (the host's, the viewer's) shows in one
// place: what the screen needs beside the list's PagedRequest (its orders, paging and
// controls): the list type the server is asked with (hType / vType), the cell id and the
// table. The screen keeps two and tells them apart by their tables.
//
// Main thread only.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "widgets/PagedRequest.h"
#include "shell/ColorHex.h"
#include "ui/RefreshControl.h"
#include "ui/TableView.h"

namespace tasks {

template <class Order>
struct OrderList {
    std::string type;
    std::string cellId;
    std::shared_ptr<ui::TableView> table;
    widgets::PagedRequest<Order> orders;

    // Makes the list's table in `screen`'s view (`frame`, accessibility id `id`, the background
    // `backgroundHex`, no separators, rows from the layout `cellLayout` under cellId, the screen
    // as data source and delegate) with the screen's header calling `refresh` and footer calling
    // `loadMore`.
    template <class Screen>
    void build(Screen& screen, const ui::Rect& frame, const std::string& id, const char* backgroundHex,
               const std::string& cellLayout, void (Screen::*refresh)(), void (Screen::*loadMore)()) {
        table = ui::TableView::make(frame);
        table->setAccessibilityIdentifier(id);
        table->setBackgroundColor(shell::ColorHex::hexStringToColor(backgroundHex));
        table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
        table->registerLayout(cellLayout, cellId);
        auto self = screen.template weakSelf<Screen>();
        table->setDataSource(self);
        table->setTableDelegate(self);
        screen.view()->addSubview(table);
        orders.install(screen, table, refresh, loadMore);
    }
};

// Which of a screen's lists shows `table`; none for another table.
template <class Order, std::size_t N>
std::optional<std::size_t> listShowing(const std::array<OrderList<Order>, N>& lists, const ui::TableView& table) {
    for (std::size_t i = 0; i < N; ++i) {
        if (lists[i].table.get() == &table) return i;
    }
    return std::nullopt;
}

}  // namespace tasks
