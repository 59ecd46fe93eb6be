#pragma once

#include <string>

namespace profile {

// Whoever takes the text typed into a ChatToolBarView. Optional: the default does nothing.
class ChatToolBarViewDelegate {
public:
    virtual ~ChatToolBarViewDelegate() = default;
    virtual void sendText(const std::string& text) { (void)text; }
};

}  // namespace profile
