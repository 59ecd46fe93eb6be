#pragma once

#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {

// An item's view in a collection; subviews go into contentView, which
// fills the cell.
class CollectionViewCell : public View {
    QV_VIEW_CLASS(CollectionViewCell, View)
public:
    explicit CollectionViewCell(const Rect& frame = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }

    // Before a reused cell is handed out again; clears selection and
    // highlight (subclasses reset their content and call the base).
    virtual void prepareForReuse();
    int reuseCount() const { return reuseCount_; }

    void layoutSubviews() override;

private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> backgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
    int reuseCount_ = 0;
};

}  // namespace ui
