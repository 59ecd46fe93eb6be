#pragma once

// A stand-in for the host's screen: the room pager in the host role over a room, without the
// camera, the publisher and the pre-live form of the real host screen. Header-only and free of
// the test framework, so the room fuzz target builds it too.

#include <memory>
#include <utility>

#include "live/LiveScrollView.h"
#include "live/TovuLiveAnchorView.h"
#include "models/live/LiveInfo.h"
#include "shell/BaseViewController.h"

namespace qvtest {

class HostRoleScreen : public shell::BaseViewController {
public:
    explicit HostRoleScreen(live::LiveInfo room) : room_(std::make_shared<live::LiveInfo>(std::move(room))) {}
    const std::shared_ptr<live::LiveScrollView>& pager() const { return pager_; }

protected:
    void initUIView() override {
        pager_ = live::LiveScrollView::make(view()->bounds());
        pager_->setToolBarType(live::TovuLiveAnchorView::kHostRole);
        view()->addSubview(pager_);
        pager_->setLiveInfo(room_);
    }

private:
    std::shared_ptr<live::LiveInfo> room_;
    std::shared_ptr<live::LiveScrollView> pager_;
};

}  // namespace qvtest
