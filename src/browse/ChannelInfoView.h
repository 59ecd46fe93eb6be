#pragma once

// ChannelInfoView: one tile of the channel management page: the channel's icon over its name
// on white, with a light line along its right and bottom edges. A tap runs
// onChannelSelectedBlock with the tile's channel.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "models/browse/ChannelRequestModel.h"
#include "ui/Control.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace browse {

class ChannelInfoView : public ui::Control {
    QV_VIEW_CLASS(ChannelInfoView, ui::Control)

public:
    using SelectedBlock = std::function<void(const ChannelRequestModel&)>;

    static constexpr double kTitleHeight = 20;
    static constexpr double kTitleSize = 12;
    static constexpr const char* kTitleColor = "282828";
    static constexpr double kIconTop = 20;
    static constexpr double kIconGap = 5;  // between the icon and the name
    static constexpr const char* kSeparatorColor = "f7f7f7";

    static std::shared_ptr<ChannelInfoView> make() { return foundation::Object::create<ChannelInfoView>(); }
    explicit ChannelInfoView(const ui::Rect& frame = {});

    const std::shared_ptr<ui::Label>& lblTitle() const { return lblTitle_; }
    const std::shared_ptr<ui::ImageView>& imgChannel() const { return imgChannel_; }
    const std::optional<ChannelRequestModel>& model() const { return model_; }
    // Shows the channel: its name, and its icon through the app's image loader (no placeholder).
    void setModel(const ChannelRequestModel& model);
    void setOnChannelSelectedBlock(SelectedBlock block) { onChannelSelectedBlock_ = std::move(block); }

    // The tile's own touch-up-inside action.
    void onSelfClick();

    void layoutSubviews() override;

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> lblTitle_;
    std::shared_ptr<ui::ImageView> imgChannel_;
    std::shared_ptr<ui::View> rightLine_;
    std::shared_ptr<ui::View> bottomLine_;
    std::optional<ChannelRequestModel> model_;
    SelectedBlock onChannelSelectedBlock_;
};

}  // namespace browse
