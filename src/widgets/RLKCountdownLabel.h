#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "widgets/RLKCountdownLabelDelegate.h"

namespace widgets {

// The one screen-centred countdown of the app: it shows numbers (3, 2, 1 and
// an optional end title) or named images, one per second, each growing in
// from a large scale over a 1.0-s view animation, on the visible screen's
// view. Everything goes through class operations on the shared instance.
//
// A run goes on only while its animations finish. One cut short (the label
// left its window because its screen closed) ends the run where it is, with
// no report: the running flag is cleared and the delegate and both blocks are
// dropped, so a closed screen is not kept alive by the process-wide label and
// the next countdown runs. A process-wide running flag is set by a run's
// steps; a number run requested while it is set is refused (null). Each run has a generation:
// hidden() or a new run ends the earlier run's remaining steps silently (they
// no longer set the flag, touch the label or take image names), so a second
// image run shows one image per second and finishes once.
class RLKCountdownLabel : public ui::Button {
    QV_VIEW_CLASS(RLKCountdownLabel, ui::Button)
public:
    using Block = std::function<void(RLKCountdownLabel& label)>;
    using Names = std::vector<std::string>;

    enum CountDownType : int64_t { Numbers = 0, Images = 1 };

    static constexpr int64_t kDefaultNumber = 3;
    static constexpr double kStepDuration = 1.0;
    static constexpr double kNumberScale = 10;
    static constexpr double kImageScale = 5;
    static constexpr double kLabelWidth = 50;

    // The shared instance, made on first use (disabled: it never sends actions).
    static std::shared_ptr<RLKCountdownLabel> share();

    // A number run from n (3 when n <= 0). An end title or block given
    // replaces the stored one; one left out keeps it. Null while a run is
    // running.
    static std::shared_ptr<RLKCountdownLabel> playWithNumber(int64_t n, std::optional<std::string> endTitle,
                                                             Block begin, Block success);
    // The same with the stored begin block, end title or success block.
    static std::shared_ptr<RLKCountdownLabel> playWithNumber(int64_t n, std::optional<std::string> endTitle,
                                                             Block success);
    static std::shared_ptr<RLKCountdownLabel> playWithNumber(int64_t n, Block success);
    static std::shared_ptr<RLKCountdownLabel> playWithNumber(int64_t n, std::optional<std::string> endTitle);
    static std::shared_ptr<RLKCountdownLabel> playWithNumber(int64_t n);
    static std::shared_ptr<RLKCountdownLabel> play();

    // An image run over the names, one per second (the duration plays no
    // part). The blocks replace the stored ones (empty clears them).
    static std::shared_ptr<RLKCountdownLabel> playWithImages(const Names& names, double duration, Block begin,
                                                             Block success);
    static std::shared_ptr<RLKCountdownLabel> playWithImages(const Names& names, Block begin, Block success);

    static void addCountdownBeginBlock(Block begin);
    static void addCountdownSuccessBlock(Block success);
    static void addCountdownBeginBlock(Block begin, Block successBlock);
    static void addDelegate(std::weak_ptr<RLKCountdownLabelDelegate> delegate);

    // Hides the countdown at once, ends the running run and clears the
    // delegate and both blocks. The label stays in its superview.
    static void hidden();

    // The process-wide running flag.
    static bool isRunning();

    // Tests: hides the shared label, takes it off screen and drops it, so the
    // next share() makes a fresh one.
    static void resetShared();

    explicit RLKCountdownLabel(const ui::Rect& frame = {});

    // --- fields
    std::shared_ptr<RLKCountdownLabelDelegate> delegate() const { return delegate_.lock(); }
    int64_t number() const { return number_; }
    const std::optional<std::string>& endTitle() const { return endTitle_; }
    const Names& images() const { return images_; }
    int64_t countDownType() const { return countDownType_; }
    // Made hidden on first use; shows nothing.
    const std::shared_ptr<ui::ImageView>& mainImageView();

private:
    void baseSetUp();
    void step(const Block& begin);
    void numberStep();
    void imageStep();
    void finish();
    void endCutShort();
    void animateIn(std::function<void()> then);

    std::weak_ptr<RLKCountdownLabelDelegate> delegate_;
    int64_t number_ = 0;
    std::optional<std::string> endTitle_;
    Block successBlock_;
    Block beginBlock_;
    Names images_;
    std::shared_ptr<ui::ImageView> mainImageView_;
    int64_t countDownType_ = Numbers;
};

}  // namespace widgets
