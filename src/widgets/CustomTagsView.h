#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/LayoutObject.h"
#include "ui/TextField.h"
#include "ui/View.h"

namespace widgets {

// The custom tag entry of the profile's tag editor: a text field and an add button, built from
// the interface layout "CustomTagsView" (registerLayout() provides ours). The add button
// reports the typed text, or a refusal, through the tag block; it never clears the field and
// checks nothing but the length, counted in UTF-16 units with nothing trimmed:
//
//   0 units        "请输入标签名", 1
//   1 to 5 units   the text, 0
//   6 or more      "标签名输入的过长", 2
//
// Hosts give the view the screen's width and kHeight.
class CustomTagsView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(CustomTagsView, View)
public:
    static constexpr double kHeight = 173;
    static constexpr std::size_t kMaxLength = 5;
    static constexpr const char* kEmptyText = "请输入标签名";
    static constexpr const char* kTooLongText = "标签名输入的过长";
    enum Code : std::int64_t { Accepted = 0, Empty = 1, TooLong = 2 };
    static constexpr double kButtonCornerRadius = 5;

    using TagBlock = std::function<void(const std::string& text, std::int64_t code)>;

    // The view from its interface layout (ours registered first when the registry has none);
    // null when the layout gives no CustomTagsView.
    static std::shared_ptr<CustomTagsView> load();
    // Our layout: a header like the other tag editors' ("自定义标签"), the field and, right of
    // it, the add button "添加" bound to addTag:, screen width x kHeight.
    static void registerLayout();

    explicit CustomTagsView(const ui::Rect& frame = {});

    std::shared_ptr<ui::TextField> tagTextField() const {
        return outlet<ui::TextField>("tagTextField");
    }
    std::shared_ptr<ui::Button> addButton() const { return outlet<ui::Button>("addButton"); }

    const TagBlock& tagBlock() const { return tagBlock_; }
    void setCustomTagBlock(TagBlock block) { tagBlock_ = std::move(block); }

    // The add button's action.
    void addTag();

    void awakeFromNib() override;

private:
    TagBlock tagBlock_;
};

}  // namespace widgets
