/*
 * Builds pieces of the profile screens' interface layouts: ready-styled labels, and a registered
 * layout whose root fills the screen and holds one table, exposed as the outlet "tableView".
 */
#include "widgets/ProfileLayout.h"

#include "ui/LayoutBuilder.h"
#include "ui/LayoutConstraintMaker.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/View.h"

namespace profile {

std::shared_ptr<ui::Label> ProfileLayout::label(const std::string& text, const ui::Font& font, const ui::Color& colour,
                                                ui::TextAlignment alignment) {
    auto l = ui::Label::make();
    l->setFont(font);
    l->setTextColor(colour);
    l->setTextAlignment(alignment);
    l->setText(text);
    return l;
}

void ProfileLayout::registerTableLayout(const std::string& layoutName) {
    ui::LayoutRegistry::shared().add(layoutName, [](ui::LayoutBuilder& b) {
        auto root = b.topLevel(ui::View::make(ui::Screen::main().bounds()));
        auto table = ui::TableView::make(root->bounds());
        root->addSubview(table);
        b.namedOutlet("tableView", table);
        // The table starts at the root's size and is then pinned to all of the root's edges, so it
        // keeps filling the root after a resize.
        ui::LayoutConstraintMaker::make(table, [](ui::LayoutConstraintMaker& make) { make.edges().equalToSuperview(); });
    });
}

}  // namespace profile
