#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Operation.h"
#include "ui/Geometry.h"

namespace ui {
class View;
}

namespace live {

struct GiftModel;
class PresentView;

// One banner's run in its lane: when its turn comes it makes its banner, shows it on top of
// listView, slides it in and finishes, letting the lane go on, once the banner's hide has
// ended, finished or cut short (finishedBlock then runs once). Until its turn it keeps only the
// banner's frame and counts, so waiting banners cost no views. A cancelled run that has not
// started finishes without showing anything; a listView gone by then ends the run at once.
// Main thread only.
class AnimOperation : public foundation::Operation {
public:
    using FinishedBlock = std::function<void(bool finished, std::int64_t count)>;

    // A new run of the model with the end callback; its banner is made when the run starts.
    static std::shared_ptr<AnimOperation> animOperationWithUserID(const std::string& key,
                                                                  std::shared_ptr<GiftModel> model,
                                                                  FinishedBlock finishedBlock);

    // The banner; null until the run starts.
    const std::shared_ptr<PresentView>& presentView() const { return presentView_; }
    // Where the banner starts (its origin frame).
    const ui::Rect& bannerFrame() const { return bannerFrame_; }
    void setBannerFrame(const ui::Rect& frame) { bannerFrame_ = frame; }
    // The count the banner shows (it shows one more at its first step).
    std::int64_t animCount() const;
    void setAnimCount(std::int64_t count);
    // One count step: on screen the banner counts and pops; while waiting it is only counted.
    void countStep(std::int64_t giftCount);
    std::shared_ptr<ui::View> listView() const { return listView_.lock(); }
    void setListView(std::weak_ptr<ui::View> view) { listView_ = std::move(view); }
    const std::shared_ptr<GiftModel>& model() const { return model_; }
    // Whether the banner was put on screen (the run started and was not cancelled).
    bool hasStarted() const { return presentView_ != nullptr; }
    // The last banner end's finished flag.
    bool finishedFlag() const { return finishedFlag_; }

    // Teardown of the room: the banner goes without its end callback, and the run finishes.
    void stop();
    // A waiting banner let go before its turn (its lane has too many waiting): the run ends at
    // once as one cut short, its end callback getting the count it would have shown first;
    // nothing is shown. A started banner is not dropped.
    void drop();

    ~AnimOperation() override;

protected:
    void execute() override;

private:
    AnimOperation(std::shared_ptr<GiftModel> model, FinishedBlock finishedBlock);
    void bannerEnded(bool finished, std::int64_t count);

    std::shared_ptr<PresentView> presentView_;
    ui::Rect bannerFrame_;
    std::int64_t animCount_ = 0;
    std::int64_t giftCount_ = 0;
    std::weak_ptr<ui::View> listView_;
    std::shared_ptr<GiftModel> model_;
    FinishedBlock finishedBlock_;
    bool finishedFlag_ = false;
};

}  // namespace live
