#pragma once

#include <optional>
#include <string>

#include "ui/Label.h"

namespace live {

// The announcement of an enter banner: a label that also knows the user it names.
class BarrageNameLabel : public ui::Label {
    QV_VIEW_CLASS(BarrageNameLabel, ui::Label)
public:
    static std::shared_ptr<BarrageNameLabel> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<BarrageNameLabel>(frame);
    }
    using ui::Label::Label;

    const std::optional<std::string>& userId() const { return userId_; }
    void setUserId(std::optional<std::string> userId) { userId_ = std::move(userId); }

private:
    std::optional<std::string> userId_;
};

}  // namespace live
