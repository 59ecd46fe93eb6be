#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

namespace ui {

// A pull-to-refresh header or an auto-loading footer attached to a scroll
// view (a table or a collection in practice). It lives as a subview of the
// scroll view and listens through the scroll view's hooks, so the screen keeps
// the delegate for itself.
//
// States: Idle, Pulling (header only: dragged past the threshold), Refreshing
// and NoMoreData (footer only). beginRefreshing switches to Refreshing at once
// and runs the action on the next turn of the main loop; while refreshing it
// is a no-op, so one begin runs the action once. An action posted by an
// accepted begin runs even if endRefreshing comes first. endRefreshing is safe
// at any time: it only leaves Refreshing.
//
// Header: sits just above the content, kHeaderHeight tall. While the finger
// drags, pulling the offset kHeaderHeight past the top switches Idle <->
// Pulling; lifting the finger while Pulling begins refreshing. A hidden header
// ignores pulls. Each endRefreshing from Refreshing stores the wall-clock time
// (seconds since the epoch) in foundation::UserDefaults::standard() under the
// key given at install (the screen's class name), shown by the time label.
// Installing one on a vertical scroll view turns on alwaysBounceVertical.
//
// Auto footer: sits just below the content, kFooterHeight tall (placed again
// whenever the content size changes), and starts hidden; it never changes its
// own hidden flag. On every did-scroll while it
// is visible and Idle and its top edge has reached the bottom of the visible
// bounds (scrolled to the end, or content shorter than the view), it begins
// refreshing. endRefreshingWithNoMoreData parks it in NoMoreData
// (nothing fires) until resetNoMoreData. On a collection view the footer's
// arrow and state text are hidden.
//
// Installing either kind on a table that has no footer view gives the table
// an empty footer view (no stray separators below the last row).
class RefreshControl : public View {
    QV_VIEW_CLASS(RefreshControl, View)
public:
    enum class Kind { Header, AutoFooter };
    enum class State { Idle, Pulling, Refreshing, NoMoreData };

    static constexpr double kHeaderHeight = 54;
    static constexpr double kFooterHeight = 44;
    static constexpr double kLabelFontSize = 12;

    // Builds a header on `scroll`; `lastUpdatedKey` names the stored time.
    static std::shared_ptr<RefreshControl> installHeader(const std::shared_ptr<ScrollView>& scroll,
                                                         std::string lastUpdatedKey,
                                                         std::function<void()> action = {});
    static std::shared_ptr<RefreshControl> installAutoFooter(const std::shared_ptr<ScrollView>& scroll,
                                                             std::function<void()> action = {});

    RefreshControl(Kind kind, std::string lastUpdatedKey);
    ~RefreshControl() override;

    Kind kind() const { return kind_; }
    State state() const { return state_; }
    bool isRefreshing() const { return state_ == State::Refreshing; }

    // --- action: a block, or a target held weakly with a method
    void setRefreshingAction(std::function<void()> action) { action_ = std::move(action); }
    template <class T, class C>
    void setRefreshingTarget(const std::shared_ptr<T>& target, void (C::*method)()) {
        std::weak_ptr<T> weak = target;
        action_ = [weak, method] {
            if (auto t = weak.lock()) (t.get()->*method)();
        };
    }

    void beginRefreshing();
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    void resetNoMoreData();

    // --- texts and parts
    void setTitle(std::string title, State state);
    std::string title(State state) const;
    const std::shared_ptr<Label>& stateLabel() const { return stateLabel_; }
    const std::shared_ptr<Label>& lastUpdatedTimeLabel() const { return timeLabel_; }
    const std::shared_ptr<ImageView>& arrowView() const { return arrow_; }
    void setArrowHidden(bool hidden);
    void setLastUpdatedTimeHidden(bool hidden);
    const std::string& lastUpdatedKey() const { return lastUpdatedKey_; }
    // Seconds since the epoch of the last end of a refresh, as stored.
    std::optional<double> lastUpdatedTime() const;

    // How many times the action has run (tests and diagnostics).
    long actionRuns() const { return actionRuns_; }

    void layoutSubviews() override;

private:
    void attach(const std::shared_ptr<ScrollView>& scroll);
    void scrollEvent(ScrollView& scroll, ScrollView::HookEvent event);
    void place(ScrollView& scroll);
    void setState(State state);
    void refreshTexts();

    Kind kind_;
    std::string lastUpdatedKey_;
    State state_ = State::Idle;
    std::function<void()> action_;
    std::map<State, std::string> titles_;
    std::shared_ptr<Label> stateLabel_;
    std::shared_ptr<Label> timeLabel_;
    std::shared_ptr<ImageView> arrow_;
    std::weak_ptr<ScrollView> scroll_;
    uint64_t hookId_ = 0;
    long actionRuns_ = 0;
};

}  // namespace ui
