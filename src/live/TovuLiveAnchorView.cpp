#include "live/TovuLiveAnchorView.h"

#include <utility>

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "shell/ViewFrameChange.h"
#include "ui/AlertPresenter.h"
#include "ui/BlockAlertView.h"
#include "ui/Color.h"
#include "ui/LayoutRegistry.h"
#include "ui/ViewController.h"

namespace live {

namespace {
constexpr long kConfirmIndex = 1;
}  // namespace

std::shared_ptr<TovuLiveAnchorView> TovuLiveAnchorView::load() {
    if (!ui::LayoutRegistry::shared().contains(kLayoutName)) registerLayout();
    return shell::ViewFrameChange::viewFromXib<TovuLiveAnchorView>();
}

void TovuLiveAnchorView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        auto overlay = b.topLevel(foundation::Object::create<TovuLiveAnchorView>());
        overlay->setBackgroundColor(ui::Color::clear());
        // Room views that slide in from an edge stay inside the page.
        overlay->setClipsToBounds(true);
    });
}

TovuLiveAnchorView::TovuLiveAnchorView(const ui::Rect& frame) : ui::View(frame) {}

TovuLiveAnchorView::~TovuLiveAnchorView() = default;

void TovuLiveAnchorView::setLiveInfo(std::shared_ptr<LiveInfo> info) {
    liveInfo_ = std::move(info);
    auto owner = shell::ViewFrameChange::belongViewController(*this);
    if (auto screen = std::dynamic_pointer_cast<TovuLiveAnchorViewDelegate>(owner)) delegate_ = screen;
}

void TovuLiveAnchorView::setToolBarType(std::int64_t type) { toolBarType_ = type; }

void TovuLiveAnchorView::closeButtonAction(ui::Control* /*sender*/) {
    if (leaveQuestion_.lock()) return;
    std::weak_ptr<TovuLiveAnchorView> weak = weakSelf<TovuLiveAnchorView>();
    auto question = ui::BlockAlertView::make(toolBarType_ == kHostRole ? kHostLeaveQuestion : kViewerLeaveQuestion,
                                             std::nullopt, std::string(kCancelTitle), {kConfirmTitle},
                                             [weak](long index) {
                                                 auto self = weak.lock();
                                                 if (!self || index != kConfirmIndex) return;
                                                 if (auto d = self->delegate()) d->closeAction(*self, false);
                                             });
    leaveQuestion_ = question;
    question->show();
}

void TovuLiveAnchorView::hiddenAllAlert() {
    if (auto question = leaveQuestion_.lock()) question->dismiss();
    if (notiAlertController_) notiAlertController_->dismiss(true);
}

void TovuLiveAnchorView::setNotiAlertController(std::shared_ptr<ui::AlertPresenter> presenter) {
    notiAlertController_ = std::move(presenter);
}

void TovuLiveAnchorView::countDownBegin() { ++countDownBegins_; }

void TovuLiveAnchorView::destructionNoti() {
    if (tornDown_) return;
    tornDown_ = true;
    foundation::NotificationCenter::defaultCenter().removeObserver(weak_from_this());
}

void TovuLiveAnchorView::teardown() {
    destructionNoti();
    ui::View::teardown();
}

}  // namespace live
