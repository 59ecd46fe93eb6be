#pragma once

#include <memory>
#include <string>

#include "models/shell/TagModel.h"
#include "ui/GestureRecognizer.h"
#include "ui/Label.h"
#include "ui/View.h"
#include "widgets/TagEditorHeader.h"
#include "widgets/TagRecords.h"

namespace widgets {

// The user's own tags in the profile's tag editor: a header with the counter, then the tags as
// deletable chips, three a row in the room below the header (see TagGrid). A tap on a chip's
// icon removes that tag record, every entry of it, and shows the rest again.
//
// Every setUserTags rebuilds the chips completely, so the counter always equals the number of
// chips; the view itself limits nothing (the host refuses a ninth tag).
class UserTagView : public ui::View {
    QV_VIEW_CLASS(UserTagView, View)
public:
    static constexpr double kHeaderHeight = TagEditorHeader::kHeight;
    static constexpr const char* kCounterFormat = "每人最多可以为自己定义8个标签（%zd/8）";
    static constexpr long kColumns = 3;
    // Chip i carries the number kFirstChipNumber + i.
    static constexpr long kFirstChipNumber = 721;

    static std::shared_ptr<UserTagView> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<UserTagView>(frame);
    }
    explicit UserTagView(const ui::Rect& frame = {});

    const std::shared_ptr<ui::Label>& toplabel() const { return toplabel_; }
    // The tags shown now, in order.
    const TagRecords::List& tags() const { return tags_; }
    const TagRecords::List& currentTags() const { return tags_; }

    // Shows these tags (and the counter), replacing every chip.
    void setUserTags(TagRecords::List tags);

    // A tap on a chip's icon: its tag goes, every entry of that record.
    void btnClick(ui::GestureRecognizer& recognizer);

    // The header's text for n tags.
    static std::string counterText(long n);

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> toplabel_;
    TagRecords::List tags_;
};

}  // namespace widgets
