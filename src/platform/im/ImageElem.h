#pragma once

#include <memory>
#include <string>

#include "im/Elem.h"

namespace im {

// A picture sent as part of a message: where it can be fetched and its size in pixels (0 when
// unknown; a negative size is taken as unknown).
class ImageElem : public Elem {
public:
    static std::shared_ptr<ImageElem> make(std::string url, int width = 0, int height = 0);

    ElemType type() const override { return ElemType::Image; }
    std::string url() const { return url_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    void setSize(int width, int height) {
        width_ = width < 0 ? 0 : width;
        height_ = height < 0 ? 0 : height;
    }

private:
    std::string url_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace im
