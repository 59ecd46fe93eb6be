#pragma once

#include <memory>

#include "ui/TextField.h"

namespace widgets {

// The hidden field behind a CorePasswordView's boxes. It takes the typed
// digits from the number pad in clear text colour, is marked secret (its
// text never reaches a dump or a log line; the owner reads text()), and its
// edit menu never offers paste, select or select-all.
class CorePasswordTF : public ui::TextField {
    QV_VIEW_CLASS(CorePasswordTF, ui::TextField)
public:
    static std::shared_ptr<CorePasswordTF> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<CorePasswordTF>(frame);
    }
    explicit CorePasswordTF(const ui::Rect& frame = {});

    bool canPerformAction(EditAction action) override;
};

}  // namespace widgets
