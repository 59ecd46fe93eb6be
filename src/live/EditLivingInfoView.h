#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/browse/ChannelRequestModel.h"
#include "ui/View.h"
#include "widgets/RLKSwitchDelegate.h"
#include "widgets/TagRecords.h"

namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

namespace widgets {
class RLKSwitch;
}

namespace live {

// One row of the pre-live card. Four kinds:
// - switch (kSwitchRow): a title and an on/off switch; the private row (placed lower than
//   kPrivateRowMinY in the card) adds the password field, shown while the switch is on;
// - tags (kTagsRow): the chosen tags as chips and an "编辑" button; a tap on the row or the
//   button pushes the tag chooser on the owning screen, whose choice replaces the chips;
// - channel (kChannelRow): asks the server for the channel list once, when the row is made;
//   its button, added when the list has come, opens a drop-down of the channels;
// - amount choice (kAmountRow): three buttons ("免费", a fixed amount, "其他") and an amount
//   field shown for "其他". The row opens on "其他" with an empty field and no amount.
//
// Separators are drawn along the edges `lineType` names. Toasts go on the owning screen's
// view. Main thread only.
class EditLivingInfoView : public ui::View, public widgets::RLKSwitchDelegate {
    QV_VIEW_CLASS(EditLivingInfoView, ui::View)

public:
    // Row kinds.
    static constexpr int kSwitchRow = 0;
    static constexpr int kTagsRow = 1;
    static constexpr int kChannelRow = 2;
    static constexpr int kAmountRow = 3;
    // Separator bits.
    static constexpr unsigned kLineTop = 1;
    static constexpr unsigned kLineBottom = 2;
    static constexpr unsigned kLineLeft = 4;
    static constexpr unsigned kLineRight = 8;
    // A switch row placed lower than this in the card is the private row.
    static constexpr double kPrivateRowMinY = 200;

    static constexpr double kTitleFontSize = 15;
    static constexpr double kTitleHeight = 20;
    static constexpr double kInset = 8;
    static constexpr double kLowTitleY = 20;
    static constexpr double kSwitchWidth = 50;
    static constexpr double kSwitchHeight = 25;
    static constexpr double kPasswordWidth = 148;
    static constexpr double kFieldHeight = 28;
    static constexpr double kPasswordX = 3;
    static constexpr double kPasswordBelowMiddle = 20;
    static constexpr double kChannelButtonWidth = 126;
    static constexpr double kChannelButtonHeight = 36;
    static constexpr double kChannelButtonGap = 5;
    static constexpr double kTriangleWidth = 9;
    static constexpr double kTriangleHeight = 7;
    static constexpr double kMenuHeight = 75;
    static constexpr double kMenuRaise = 3;
    static constexpr double kChoiceWidth = 36;
    static constexpr double kChoiceStep = 46;
    static constexpr double kChoiceGap = 10;
    static constexpr double kChoiceFontSize = 13;
    static constexpr double kAmountFieldWidth = 128;
    static constexpr double kAmountFieldGap = 48;
    static constexpr double kEditWidth = 40;
    static constexpr double kEditHeight = 20;
    static constexpr double kEditRightInset = 15;
    static constexpr double kChipWidth = 126;
    static constexpr double kChipHeight = 33;
    static constexpr double kChipGap = 10;
    static constexpr double kChipStep = 43;
    static constexpr double kCornerRadius = 5;
    // The choice buttons carry the numbers kFirstChoiceTag + i.
    static constexpr long kFirstChoiceTag = 1111;
    static constexpr std::size_t kChoiceCount = 3;
    static constexpr const char* kEditTitle = "编辑";
    static constexpr const char* kPasswordPlaceholder = "请设置直播间密码";
    static constexpr const char* kTriangleImage = "downTriangle";
    static constexpr const char* kNoPasswordText = "请输入合理的直播间密码";
    static constexpr const char* kPasswordTooLongText = "直播间密码不能超过四位";
    static constexpr std::size_t kMaxPasswordLength = 4;
    static constexpr const char* kFreeAmount = "0";
    static constexpr const char* kChosenTitleColor = "282828";
    static constexpr const char* kEditColor = "9C9C9C";
    static constexpr const char* kSwitchOnBackground = "D6D6D6";
    static constexpr const char* kSwitchOffTint = "9C9C9C";
    static constexpr const char* kSwitchOffBackground = "777777";

    // What a row is made from.
    struct Info {
        std::string title;
        std::string state;  // "1": a switch that starts on
        std::vector<std::string> values;  // the three choice titles
        widgets::TagRecords::List tags;  // the tags shown at first
        std::string placeholder;  // the amount field's
    };

    // A row's value (only the part of its kind is filled).
    struct Value {
        bool on = false;
        std::optional<std::string> password;  // private row, switch on
        std::optional<std::string> amount;
        widgets::TagRecords::List tags;
        std::optional<browse::ChannelRequestModel> channel;
    };

    // Makes a row of `infoType` laid out in `frame`. `enable` is kept for callers and read by
    // nothing.
    static std::shared_ptr<EditLivingInfoView> infoViewWithFrame(const ui::Rect& frame, int infoType,
                                                                 const Info& info, unsigned lineType,
                                                                 bool enable = true);
    explicit EditLivingInfoView(const ui::Rect& frame = {});
    ~EditLivingInfoView() override;

    int infoType() const { return infoType_; }
    unsigned lineType() const { return lineType_; }
    void setLineType(unsigned lineType);
    bool isPrivateRow() const { return infoType_ == kSwitchRow && frame().origin.y > kPrivateRowMinY; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // Made on first use.
    const std::shared_ptr<widgets::RLKSwitch>& switchView();
    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    const std::shared_ptr<ui::TextField>& pswTextField() const { return pswTextField_; }
    const std::vector<std::shared_ptr<ui::Button>>& choiceButtons() const { return choiceButtons_; }
    const std::shared_ptr<ui::Button>& channelButton() const { return channelButton_; }
    const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }
    const std::vector<std::shared_ptr<ui::View>>& tagChips() const { return tagChips_; }

    const widgets::TagRecords::List& tags() const { return tags_; }
    void setTags(widgets::TagRecords::List tags);
    const std::vector<browse::ChannelRequestModel>& channels() const { return channels_; }
    const std::optional<browse::ChannelRequestModel>& selectChannel() const { return selectChannel_; }
    // The chosen or typed amount of an amount-choice row; none until one is chosen.
    const std::optional<std::string>& amount() const { return amount_; }

    // The row's value, or none: after a toast (private row), or silently (channel row without
    // a chosen channel).
    std::optional<Value> currentValue();

    // --- actions
    void menuShow();
    void editTag();
    void chooseButtonAction(ui::Button& sender);
    void chooseText();
    void switchValueChange(widgets::RLKSwitch& sender, bool on);

    void drawRect(const ui::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches) override;

protected:
    void didCreate() override;

private:
    void setUpLayoutWithInfoType(int infoType, const Info& info, const ui::Rect& frame);
    void layOutSwitchRow(const Info& info);
    void layOutTagsRow(const Info& info);
    void layOutChannelRow(const Info& info);
    void layOutAmountRow(const Info& info);
    std::shared_ptr<ui::Label> makeTitle(const std::string& text, ui::Point origin);
    void drawTagChips();
    void channelsLoaded(const api::Task& task, const std::vector<browse::ChannelRequestModel>& channels);
    void channelsFailed(const std::optional<std::string>& msg);

    int infoType_ = kSwitchRow;
    unsigned lineType_ = 0;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<widgets::RLKSwitch> switchView_;
    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::TextField> pswTextField_;
    std::vector<std::shared_ptr<ui::Button>> choiceButtons_;
    std::shared_ptr<ui::Button> channelButton_;
    std::shared_ptr<ui::Label> channelLabel_;
    std::shared_ptr<ui::Button> editButton_;
    std::vector<std::shared_ptr<ui::View>> tagChips_;
    widgets::TagRecords::List tags_;
    std::vector<browse::ChannelRequestModel> channels_;
    std::optional<browse::ChannelRequestModel> selectChannel_;
    std::optional<std::string> amount_;
    api::Task channelRequest_;
};

}  // namespace live
