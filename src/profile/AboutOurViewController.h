#pragma once

// AboutOurViewController ("关于我们"): a static list of four titles, 40-pt rows on light grey,
// each with a disclosure indicator and a hairline along its bottom; a tap does nothing. The
// table comes from the interface layout "AboutOurViewController" (outlet tableView).
//
// Main thread only.

#include <array>
#include <memory>
#include <optional>

#include "shell/LayoutScreen.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

namespace profile {

class AboutOurViewController : public shell::LayoutScreen<AboutOurViewController>,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
    QV_VIEW_CLASS(AboutOurViewController, shell::BaseViewController)

public:
    static constexpr const char* kLayoutName = "AboutOurViewController";
    static constexpr const char* kTitle = "关于我们";
    static constexpr std::array<const char*, 4> kDatas{"社会公约", "隐私政策", "服务条款", "联系我们"};
    static constexpr double kRowHeight = 40;
    static constexpr const char* kCellId = "cellId";

    static std::shared_ptr<AboutOurViewController> make() { return foundation::Object::create<AboutOurViewController>(); }

    static void registerLayout();

    std::shared_ptr<ui::TableView> tableView() const;

    void initUIView() override;

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(kDatas.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
};

}  // namespace profile
