#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace live {

struct GiftModel;
class ShakeLabel;

// One gift banner: the sender's avatar and name, "送了<gift>", the gift's picture rising above
// the banner and, outside it on its right, the popping count "X <n>".
//
// Its life: animateWithCompleteBlock slides it in (0.3 s) and counts 1; every count step
// (shakeNumberLabel) shows the next count and asks for the hide 2.0 s later, replacing the
// request before it; the hide waits 2.0 s more and then moves the banner 20 pt up while it
// fades (0.3 s, ease-out). A count step while the hide is under way (in its wait or its fade)
// stops it, puts the banner back where it showed and asks for a new hide 2.0 s later. When a
// hide ends, finished or cut short (the banner left the window, say), the complete block runs
// once with the flag and the last count, the banner is reset and leaves its superview; a hide
// that was replaced ends nothing. stop() ends everything without calling the block. Main
// thread only.
class PresentView : public ui::View {
    QV_VIEW_CLASS(PresentView, ui::View)
public:
    using CompleteBlock = std::function<void(bool finished, std::int64_t count)>;

    static constexpr double kHeight = 40;
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kHideRequestDelay = 2.0;
    static constexpr double kHideDelay = 2.0;
    static constexpr double kHideDuration = 0.3;
    static constexpr double kHideRise = 20;
    static constexpr double kPopDuration = 0.3;
    static constexpr double kGiftImageSide = 50;
    static constexpr double kCountGap = 5;
    static constexpr double kCountWidth = 50;
    static constexpr double kCountHeight = 30;
    static constexpr double kCountTop = -20;
    static constexpr const char* kGiftLineFormat = "送了%@";
    static constexpr const char* kCountFormat = "X %ld";
    static constexpr const char* kAvatarPlaceholder = "defaultManIcon";
    static constexpr const char* kHideSelector = "hidePresendView";

    static std::shared_ptr<PresentView> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<PresentView>(frame);
    }
    explicit PresentView(const ui::Rect& frame = {});

    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<ui::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<ui::ImageView>& giftImageView() const { return giftImageView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& giftLabel() const { return giftLabel_; }
    const std::shared_ptr<ShakeLabel>& skLabel() const { return skLabel_; }

    const std::shared_ptr<GiftModel>& model() const { return model_; }
    // Shows the model: avatar (placeholder "defaultManIcon"), gift picture, name, gift line.
    void setModel(std::shared_ptr<GiftModel> model);

    std::int64_t giftCount() const { return giftCount_; }
    void setGiftCount(std::int64_t count) { giftCount_ = count; }
    // The count shown (the next step shows one more).
    std::int64_t animCount() const { return animCount_; }
    void setAnimCount(std::int64_t count) { animCount_ = count; }

    const ui::Rect& originFrame() const { return originFrame_; }
    void setOriginFrame(const ui::Rect& frame) { originFrame_ = frame; }
    // The finished flag of the last hide that ended the banner.
    bool finished() const { return finished_; }
    bool isHiding() const { return hiding_; }

    void animateWithCompleteBlock(CompleteBlock block);
    // One count step on screen: count + 1, shown with a pop; the hide asked for 2.0 s later.
    void shakeNumberLabel();
    void hidePresendView();
    // Back to the start: frame = originFrame, opaque, count 0 and no count text.
    void reset();
    // Ends the banner's life without calling its complete block: no hide request, no hide
    // animation, out of its superview.
    void stop();

    void layoutSubviews() override;
    void appendDebugProperties(ui::DebugProperties& out) const override;

protected:
    void teardown() override;

private:
    void cancelHide();
    void endHide(std::uint64_t generation, bool finished);

    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::ImageView> headImageView_;
    std::shared_ptr<ui::ImageView> giftImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> giftLabel_;
    std::shared_ptr<ShakeLabel> skLabel_;
    std::shared_ptr<GiftModel> model_;
    std::int64_t giftCount_ = 0;
    std::int64_t animCount_ = 0;
    ui::Rect originFrame_;
    // Where the banner showed when its slide ended: a stopped hide puts it back there.
    ui::Rect shownFrame_;
    bool finished_ = false;
    bool hiding_ = false;
    // Counts hides: the completion of a hide that was replaced or stopped is ignored.
    std::uint64_t hideGeneration_ = 0;
    CompleteBlock completeBlock_;
};

}  // namespace live
