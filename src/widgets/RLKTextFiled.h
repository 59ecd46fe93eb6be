#pragma once

#include <memory>

#include "ui/Label.h"
#include "ui/PatternTextField.h"

namespace widgets {

// The six-cell field of the trade-password pop-up: five grey 1-pt separators
// cut it into six equal cells, each with a hidden black 10 x 10 round dot in
// its centre that the owner shows per typed digit. The cells are made with
// the field and placed again, not made again, on every frame change (found by
// tag among the field's own subviews). It is marked secret, so its text never
// reaches a dump or a log line, and it offers no edit menu.
class RLKTextFiled : public ui::PatternTextField {
    QV_VIEW_CLASS(RLKTextFiled, ui::PatternTextField)
public:
    static constexpr int kCellCount = 6;
    static constexpr long kSeparatorTag = 1000;  // 1000 ... 1004
    static constexpr long kDotTag = 3000;        // 3000 ... 3005
    static constexpr double kDotSize = 10;

    static std::shared_ptr<RLKTextFiled> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<RLKTextFiled>(frame);
    }
    explicit RLKTextFiled(const ui::Rect& frame = {});

    // Separator i (0 ... 4) and dot i (0 ... 5); null for other indices.
    std::shared_ptr<ui::Label> separator(int i) const;
    std::shared_ptr<ui::Label> dot(int i) const;

    void setFrame(const ui::Rect& frame) override;
    // Hides the shared edit menu and allows nothing.
    bool canPerformAction(EditAction action) override;

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> cell(long tag) const;
    std::shared_ptr<ui::Label> cellOrNew(long tag);
    void layoutCells();
};

}  // namespace widgets
