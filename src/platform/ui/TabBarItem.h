#pragma once

#include <memory>
#include <string>

#include "foundation/Object.h"
#include "ui/Geometry.h"
#include "ui/Offset.h"

namespace ui {

class Image;

// A screen's entry in the tab bar: title, normal and selected images (their
// rendering mode says whether they keep their own colours), image insets, a
// title offset and a badge. The tab bar reads it when it builds its item views.
class TabBarItem : public foundation::Object {
public:
    static std::shared_ptr<TabBarItem> make(std::string title = {}) {
        auto item = foundation::Object::create<TabBarItem>();
        item->setTitle(std::move(title));
        return item;
    }
    TabBarItem() = default;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image) { image_ = std::move(image); }
    const std::shared_ptr<Image>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<Image> image) { selectedImage_ = std::move(image); }
    const EdgeInsets& imageInsets() const { return imageInsets_; }
    void setImageInsets(const EdgeInsets& insets) { imageInsets_ = insets; }
    const Offset& titlePositionAdjustment() const { return titleOffset_; }
    void setTitlePositionAdjustment(const Offset& offset) { titleOffset_ = offset; }
    const std::string& badgeValue() const { return badge_; }
    void setBadgeValue(std::string badge) { badge_ = std::move(badge); }
    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

private:
    std::string title_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> selectedImage_;
    EdgeInsets imageInsets_;
    Offset titleOffset_;
    std::string badge_;
    long tag_ = 0;
    bool enabled_ = true;
};

}  // namespace ui
