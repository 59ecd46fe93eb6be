#pragma once

// SectionView: the heading of the home list's want orders (50 pt high): a grey strip of 10 pt
// at the top that does not react, then "大家想看" on the left and "更多" with an arrow on the
// right. The list makes a new one each time the table asks for it and handles its taps.
//
// Main thread only.

#include <memory>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

namespace browse {

class SectionView : public ui::View {
    QV_VIEW_CLASS(SectionView, ui::View)

public:
    static constexpr double kHeight = 50;
    static constexpr double kDeadStripHeight = 10;
    static constexpr const char* kTitle = "大家想看";
    static constexpr const char* kMoreTitle = "更多";
    static constexpr const char* kStripColor = "F7F7F7";

    static std::shared_ptr<SectionView> viewFromXib() { return foundation::Object::create<SectionView>(ui::Rect{}); }
    explicit SectionView(const ui::Rect& frame = {}) : ui::View(frame) {}

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& moreLabel() const { return moreLabel_; }

    void layoutSubviews() override;

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::View> strip_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> moreLabel_;
    std::shared_ptr<ui::ImageView> arrow_;
};

}  // namespace browse
