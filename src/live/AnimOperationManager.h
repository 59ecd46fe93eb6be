#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "foundation/Object.h"

namespace foundation {
class OperationQueue;
}

namespace ui {
class View;
}

namespace live {

class AnimOperation;
struct GiftModel;

// The gift banners of one room overlay: two lanes that each show one banner at a time, and the
// counting of each banner key (sender's user id followed by the gift id).
//
// A step for a key whose banner waits or shows only counts it. Otherwise a new banner is queued
// in its lane (odd integer value of the key: queue1, at y 300; even: queue2, at y 240), going on
// from the key's last count when its banner ended less than 3.0 s ago. A waiting banner gets its
// hide asked for only once it shows, so it shows the whole count; it makes its view only when
// its turn comes. When a banner ends, the end
// callback runs, its count is remembered for 3.0 s and the key is free for a new banner.
//
// At most kMaxWaitingPerLane banners wait in a lane: a new banner past that drops the lane's
// oldest waiting one first (AnimOperation::drop: its end callback gets the count it held, which
// is remembered for 3.0 s as an ended banner's is, so the sender's next gift goes on counting).
// A new banner therefore waits behind at most that many banners and the one on screen, each
// shown for 4.6 s unless counted again, however many senders a storm brings.
//
// Lanes are foundation::OperationQueue lanes on the main loop. tearDown() (the overlay's
// teardown) cancels both lanes, the banners, their hides and the forget timers: nothing of them
// runs afterwards. Main thread only.
class AnimOperationManager : public foundation::Object {
public:
    using FinishedBlock = std::function<void(bool finished, std::int64_t count)>;

    static constexpr double kOddLaneY = 300;
    static constexpr double kEvenLaneY = 240;
    static constexpr double kBannerHeight = 40;
    static constexpr double kForgetDelay = 3.0;
    static constexpr std::size_t kMaxWaitingPerLane = 20;

    static std::shared_ptr<AnimOperationManager> make() { return foundation::Object::create<AnimOperationManager>(); }
    AnimOperationManager();
    ~AnimOperationManager() override;

    // The view the banners show in (the overlay), held weakly; set before every call.
    std::shared_ptr<ui::View> parentView() const { return parentView_.lock(); }
    void setParentView(std::weak_ptr<ui::View> view) { parentView_ = std::move(view); }

    // One banner step for `key` with `model`; `finishedBlock` (may be empty) hears the end of
    // the banner this call makes (a step counted on a banner already there keeps that banner's).
    void animWithUserID(const std::string& key, const std::shared_ptr<GiftModel>& model, FinishedBlock finishedBlock);

    // The integer value of a key as a decimal number (foundation::Text::integerValue): leading
    // white space, an optional sign and the digits that follow, saturating at the 64-bit limits;
    // 0 when it does not begin with one.
    static std::int64_t integerValue(std::string_view key);
    // Whether a key's banners take the odd lane (y 300).
    static bool usesOddLane(std::string_view key);

    // Stops everything (see above) and empties both maps.
    void tearDown();

    // Inspection (tests and the benchmark).
    const std::unordered_map<std::string, std::shared_ptr<AnimOperation>>& operationCache() const { return operationCache_; }
    const std::unordered_map<std::string, std::int64_t>& userGigtInfos() const { return userGigtInfos_; }
    // Waiting plus showing banners of a lane (0 before the lane is made).
    std::size_t queue1Count() const;
    std::size_t queue2Count() const;
    // Banners queued but not yet started, in both lanes.
    std::size_t waitingCount() const;

protected:
    void teardown() override;

private:
    // queue1 (odd keys) or queue2, made on first use.
    foundation::OperationQueue& lane(bool odd);
    std::shared_ptr<AnimOperation> makeOperation(const std::string& key, const std::shared_ptr<GiftModel>& model,
                                                 FinishedBlock finishedBlock);
    void queue(const std::string& key, const std::shared_ptr<AnimOperation>& op);
    // Drops the lane's oldest waiting banners until a new one may wait.
    void makeRoomToWait(bool odd);
    void runEnded(const std::string& key, const AnimOperation* op, bool finished, std::int64_t count,
                  const FinishedBlock& finishedBlock);
    // The key of the delayed forgetting of `key`.
    std::string forgetSelector(const std::string& key) const;

    std::unique_ptr<foundation::OperationQueue> queue1_;
    std::unique_ptr<foundation::OperationQueue> queue2_;
    std::unordered_map<std::string, std::shared_ptr<AnimOperation>> operationCache_;
    std::unordered_map<std::string, std::int64_t> userGigtInfos_;
    // Each lane's banners in the order they were queued (those still waiting, and some that
    // have started or ended since, left out when looked at).
    std::deque<std::weak_ptr<AnimOperation>> queued_[2];
    std::weak_ptr<ui::View> parentView_;
    bool tornDown_ = false;
};

}  // namespace live
