#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Image.h"
#include "ui/View.h"

namespace widgets {

// A GIF played once by a key-frame animation of the layer's contents. Nothing in the app makes
// one; the full-screen gift view only declares a field of this type.
//
// Made from a file: every frame decoded into `frames`, the frames' clamped delays (no fallback
// for a frame without one) into `frameDelayTimes`, their sum into `totalTime`, and the view sized
// to the file's pixel size around the given centre. A missing or unreadable file leaves it empty
// and zero-sized; starting an empty view does nothing. When the animation stops the contents are
// cleared; stopGif removes it and runs the block. Main thread only.
class KyGifView : public ui::View {
    QV_VIEW_CLASS(KyGifView, ui::View)
public:
    using Block = std::function<void()>;
    static constexpr const char* kAnimationKey = "gifAnimation";

    // `fileUrl`: a path or a "file://" URL; empty for none.
    static std::shared_ptr<KyGifView> make(ui::Point center, const std::string& fileUrl) {
        return foundation::Object::create<KyGifView>(center, fileUrl);
    }
    KyGifView(ui::Point center, const std::string& fileUrl);

    // The decoded frames of the file (empty when it does not open).
    static std::vector<std::shared_ptr<ui::Image>> framesInGif(const std::string& fileUrl);

    void startGifAndSuccess(Block block);
    void stopGif();

    const std::vector<std::shared_ptr<ui::Image>>& frames() const { return frames_; }
    const std::vector<double>& frameDelayTimes() const { return frameDelayTimes_; }
    double totalTime() const { return totalTime_; }
    double width() const { return width_; }
    double height() const { return height_; }

    void drawRect(const ui::Rect&) override {}

private:
    std::vector<std::shared_ptr<ui::Image>> frames_;
    std::vector<double> frameDelayTimes_;
    double totalTime_ = 0;
    double width_ = 0;
    double height_ = 0;
    Block fullGifOverBlock_;
};

}  // namespace widgets
