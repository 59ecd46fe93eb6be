/*
 * Builds pull-to-refresh headers and auto-loading footers and moves them through their states. The
 * install functions create a control, store its action and attach it: attach adds the control to
 * the scroll view and registers a hook whose id is kept for the destructor. Each hook event first
 * re-places the control, then may change its state. beginRefreshing posts the action to the main
 * run loop. Every state change goes through setState and refreshTexts, so the labels follow the
 * state.
 */
#include "ui/RefreshControl.h"

#include <ctime>

#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "ui/CollectionView.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/TableView.h"

namespace ui {

namespace {

// Formats epoch seconds as local-time "HH:MM" with the reentrant localtime_r; five characters fit
// the 16-byte buffer.
std::string clockText(double epochSeconds) {
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm parts{};
    localtime_r(&t, &parts);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M", &parts);
    return buf;
}

}  // namespace

std::shared_ptr<RefreshControl> RefreshControl::installHeader(const std::shared_ptr<ScrollView>& scroll,
                                                              std::string lastUpdatedKey,
                                                              std::function<void()> action) {
    auto control = foundation::Object::create<RefreshControl>(Kind::Header, std::move(lastUpdatedKey));
    control->setRefreshingAction(std::move(action));
    control->attach(scroll);
    return control;
}

std::shared_ptr<RefreshControl> RefreshControl::installAutoFooter(const std::shared_ptr<ScrollView>& scroll,
                                                                  std::function<void()> action) {
    auto control = foundation::Object::create<RefreshControl>(Kind::AutoFooter, std::string());
    control->setRefreshingAction(std::move(action));
    control->attach(scroll);
    return control;
}

// The 320-point width only lasts until place sizes the control to the scroll view. refreshTexts at
// the end fills the labels for the starting Idle state.
RefreshControl::RefreshControl(Kind kind, std::string lastUpdatedKey)
    : View(Rect{0, 0, 320, kind == Kind::Header ? kHeaderHeight : kFooterHeight}),
      kind_(kind),
      lastUpdatedKey_(std::move(lastUpdatedKey)) {
    if (kind_ == Kind::Header) {
        titles_ = {{State::Idle, "下拉刷新"},
                   {State::Pulling, "松开刷新"},
                   {State::Refreshing, "正在加载"},
                   {State::NoMoreData, "没有更多数据了"}};
    } else {
        titles_ = {{State::Idle, "上拉加载更多"},
                   {State::Pulling, "上拉加载更多"},
                   {State::Refreshing, "正在加载"},
                   {State::NoMoreData, "没有更多数据了"}};
    }
    stateLabel_ = Label::make();
    stateLabel_->setFont(Font::systemFont(kLabelFontSize));
    stateLabel_->setTextColor(Color::darkGray());
    stateLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(stateLabel_);
    timeLabel_ = Label::make();
    timeLabel_->setFont(Font::systemFont(kLabelFontSize));
    timeLabel_->setTextColor(Color::darkGray());
    timeLabel_->setTextAlignment(TextAlignment::Center);
    timeLabel_->setHidden(kind_ != Kind::Header);
    addSubview(timeLabel_);
    arrow_ = ImageView::make(Image::make("refresh_arrow", {15, 40}));
    arrow_->setHidden(kind_ != Kind::Header);
    addSubview(arrow_);
    // A footer starts hidden, and scrollEvent ignores it until a caller shows it.
    if (kind_ == Kind::AutoFooter) View::setHidden(true);
    refreshTexts();
}

// scroll_ is set only by an attach with a non-null scroll view, so an unattached control removes
// no hook.
RefreshControl::~RefreshControl() {
    if (auto scroll = scroll_.lock()) scroll->removeHook(hookId_);
}

void RefreshControl::attach(const std::shared_ptr<ScrollView>& scroll) {
    if (!scroll) return;
    scroll_ = scroll;
    // The C++17 if-initializer keeps the cast result scoped; only a table that has no footer view
    // gets an empty one.
    if (auto table = std::dynamic_pointer_cast<TableView>(scroll); table && !table->tableFooterView()) {
        table->setTableFooterView(View::make());
    }
    if (kind_ == Kind::Header) scroll->setAlwaysBounceVertical(true);
    if (kind_ == Kind::AutoFooter && std::dynamic_pointer_cast<CollectionView>(scroll)) {
        stateLabel_->setHidden(true);
        arrow_->setHidden(true);
    }
    scroll->addSubview(sharedSelf<View>());
    hookId_ = scroll->addHook(weakly(&RefreshControl::scrollEvent));
    place(*scroll);
}

void RefreshControl::place(ScrollView& scroll) {
    // For a header the frame is at y = -54, just above the content. For a footer it is at the
    // content height, e.g. content 600 tall gives a footer at y 600 to 644.
    const double width = scroll.bounds().size.width;
    if (kind_ == Kind::Header) {
        setFrame({0, -kHeaderHeight, width, kHeaderHeight});
    } else {
        setFrame({0, scroll.contentSize().height, width, kFooterHeight});
    }
}

void RefreshControl::scrollEvent(ScrollView& scroll, ScrollView::HookEvent event) {
    place(scroll);
    // top is 0 when the content rests at its inset. With a 64-point top inset, an offset of -118
    // gives top -54, and since -top is 54 or more, a drag reaches Pulling.
    const double top = scroll.contentOffset().y + scroll.contentInset().top;
    if (kind_ == Kind::Header) {
        if (isHidden()) return;
        if (event == ScrollView::HookEvent::DidScroll && scroll.isDragging() &&
            (state_ == State::Idle || state_ == State::Pulling)) {
            // Only Idle and Pulling follow the drag, so a Refreshing or NoMoreData header keeps
            // its state while it scrolls.
            setState(-top >= kHeaderHeight ? State::Pulling : State::Idle);
        } else if (event == ScrollView::HookEvent::DidEndDragging && state_ == State::Pulling) {
            beginRefreshing();
        }
        return;
    }
    if (event != ScrollView::HookEvent::DidScroll || isHidden() || state_ != State::Idle) return;
    const double visibleBottom = scroll.contentOffset().y + scroll.bounds().size.height;
    // With the footer at y 600, offset 200 and height 400, visibleBottom is 600 and refreshing
    // begins. Content 300 tall at offset 0 also begins, since 300 is at most 400.
    if (frame().origin.y <= visibleBottom) beginRefreshing();
}

void RefreshControl::beginRefreshing() {
    // The state changes before the post. A second call made before the posted block runs returns
    // here, so one begin runs one action.
    if (state_ == State::Refreshing) return;
    setState(State::Refreshing);
    std::weak_ptr<RefreshControl> weak = sharedSelf<RefreshControl>();
    // The block holds only a weak pointer, so a control destroyed before it runs does nothing.
    // actionRuns_ counts runs even when no action is set.
    foundation::RunLoop::main().post([weak] {
        auto self = weak.lock();
        if (!self) return;
        ++self->actionRuns_;
        if (self->action_) {
            auto action = self->action_;  // the action may replace itself
            action();
        }
    });
}

void RefreshControl::endRefreshing() {
    if (state_ != State::Refreshing) return;
    // The time is stored before setState, so the refreshTexts call inside setState already shows
    // the new time.
    if (kind_ == Kind::Header && !lastUpdatedKey_.empty()) {
        foundation::UserDefaults::standard().setDouble(lastUpdatedKey_, foundation::RunLoop::main().wallNow());
    }
    setState(State::Idle);
}

// There is no guard, so this parks the control from any state, including Refreshing.
void RefreshControl::endRefreshingWithNoMoreData() { setState(State::NoMoreData); }

void RefreshControl::resetNoMoreData() {
    if (state_ == State::NoMoreData) setState(State::Idle);
}

void RefreshControl::setTitle(std::string title, State state) {
    // Inserts or replaces the title. refreshTexts updates the label at once only if `state` is the
    // current state.
    titles_[state] = std::move(title);
    refreshTexts();
}

std::string RefreshControl::title(State state) const {
    auto it = titles_.find(state);
    // A state with no title yields an empty string.
    return it == titles_.end() ? std::string() : it->second;
}

void RefreshControl::setArrowHidden(bool hidden) { arrow_->setHidden(hidden); }

void RefreshControl::setLastUpdatedTimeHidden(bool hidden) {
    timeLabel_->setHidden(hidden);
    setNeedsLayout();
}

std::optional<double> RefreshControl::lastUpdatedTime() const {
    if (lastUpdatedKey_.empty()) return std::nullopt;
    return foundation::UserDefaults::standard().doubleValue(lastUpdatedKey_);
}

void RefreshControl::setState(State state) {
    // Setting the current state again skips relabelling and relayout.
    if (state_ == state) return;
    state_ = state;
    refreshTexts();
}

void RefreshControl::refreshTexts() {
    stateLabel_->setText(title(state_));
    if (kind_ == Kind::Header) {
        auto time = lastUpdatedTime();
        timeLabel_->setText("最后更新：" + (time ? clockText(*time) : std::string("无记录")));
    }
    setNeedsLayout();
}

void RefreshControl::layoutSubviews() {
    View::layoutSubviews();
    const Size size = bounds().size;
    // Two lines apply only to a header whose time label is visible: a 54-point height gives two
    // 27-point lines. The arrow is 100 points left of centre and vertically centred, e.g. at x 60,
    // y 7 in a 320 by 54 bounds.
    const bool twoLines = kind_ == Kind::Header && !timeLabel_->isHidden();
    const double lineHeight = twoLines ? size.height / 2 : size.height;
    stateLabel_->setFrame({0, 0, size.width, lineHeight});
    timeLabel_->setFrame({0, lineHeight, size.width, lineHeight});
    arrow_->setFrame({size.width / 2 - 100, (size.height - 40) / 2, 15, 40});
}

}  // namespace ui
