#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "live/LiveMessage.h"
#include "ui/LayoutObject.h"
#include "ui/View.h"

namespace ui {
class Label;
}

namespace live {

class BarrageNameLabel;

// An enter banner: "Lv.<level>" and "<name>进入了直播间" in a strip that fades in over 0.5 s and
// straight out again over 3 s, then leaves its parent. Each enter makes its own banner, so
// banners of users entering close together lie on top of each other, each on its own clock.
// A tap on the announcement calls the banner's nameClick with the user it names.
//
// Built from the interface layout "BarrageView" (registered on first use). A banner taken off
// its parent before its fades end (see RoomLineEffects' cap) ends them without effect. Main
// thread only.
class BarrageView : public ui::View, public ui::LayoutObject {
    QV_VIEW_CLASS(BarrageView, ui::View)
public:
    static constexpr const char* kLayoutName = "BarrageView";
    static constexpr const char* kEnterFormat = "进入了直播间";  // follows the name
    static constexpr double kFadeInDuration = 0.5;
    static constexpr double kFadeOutDuration = 3.0;

    using NameClick = std::function<void(const std::optional<std::string>& userId)>;

    static void registerLayout();
    static void unregisterLayout();

    // A new banner from its layout, at `frame` in `parent`, showing `entry` (its level as a
    // number text, its name and user id): added, queued and started. Returns the banner.
    static std::shared_ptr<BarrageView> showBarrageView(const LiveMessage& entry,
                                                        const std::shared_ptr<ui::View>& parent, const ui::Rect& frame,
                                                        NameClick nameClick);

    explicit BarrageView(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> levelLabel() const;
    std::shared_ptr<BarrageNameLabel> contentLabel() const;
    const std::deque<LiveMessage>& notiArray() const { return notiArray_; }

    // Shows the first queued entry: fills the labels, fades in, then out; when the fade-out ends
    // the entry goes and the next one (if any) follows; with none left the banner is removed.
    void animate(const ui::Rect& frame);
    // The tap on the announcement.
    void nameClickAction();

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    void fadeOut(const ui::Rect& frame);
    void finishEntry(const ui::Rect& frame);

    std::deque<LiveMessage> notiArray_;
    NameClick nameClick_;
};

}  // namespace live
