/*
 * Keeps one process-wide pasteboard string that can be replaced or emptied, and each change raises
 * the change count by one.
 */
#include "ui/Pasteboard.h"

#include <utility>

#include "foundation/RunLoop.h"

namespace ui {

Pasteboard& Pasteboard::general() {
    static Pasteboard board;
    return board;
}

void Pasteboard::setString(std::string text) {
    QV_ASSERT_MAIN();
    string_ = std::move(text);
    ++changeCount_;
}

void Pasteboard::clear() {
    string_.reset();
    ++changeCount_;
}

}  // namespace ui
