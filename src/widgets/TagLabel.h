#pragma once

#include <memory>

#include "models/shell/TagModel.h"
#include "ui/Label.h"

namespace widgets {

// The plain tag chip: a salmon rounded label with light centred 13-pt text. Whoever makes it
// sets the text (as a rule the tag's name); the tag it stands for is only carried along, so
// setting it changes nothing on screen. Like any label it takes no touches until its creator
// turns them on.
class TagLabel : public ui::Label {
    QV_VIEW_CLASS(TagLabel, ui::Label)
public:
    static constexpr const char* kBackgroundHex = "F4A19A";
    static constexpr double kFontSize = 13;
    static constexpr double kCornerRadius = 4;
    static ui::Color textColour() { return ui::Color::rgb(1.0, 0.9882, 0.9882); }

    static std::shared_ptr<TagLabel> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<TagLabel>(frame);
    }
    explicit TagLabel(const ui::Rect& frame = {});

    const std::shared_ptr<shell::TagModel>& tagModel() const { return tagModel_; }
    void setTagModel(std::shared_ptr<shell::TagModel> tag) { tagModel_ = std::move(tag); }

private:
    std::shared_ptr<shell::TagModel> tagModel_;
};

}  // namespace widgets
