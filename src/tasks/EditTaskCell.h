#pragma once

// EditTaskCell: the one labelled row of the task screens (the want-order form and the task
// detail). Built in code; the title stands on the left, and what the right-hand side shows and
// reports depends on the row type the screen gives it with setCellType:
//
//   type  right-hand data (setRightDatas / setRightTags)   shows                       reports
//   0     [text]                                            the text, right-aligned     nothing
//   1     [unit, ..., placeholder]                          a text field and the unit   textFieldDidChangeBlock
//   2     -                                                 segments "男" / "女"        genderChangeBlock
//   3     -                                                 the channel button          channelChangedBlcok
//   4     the tags (setRightTags)                           tag chips, right to left    nothing
//   6     [name, avatar address, location]                  avatar, name, location      nothing
//
// Any other type sets only the title. Screens give every row an identifier of its own
// (cellWithTableView with "cellId<section><row>"), so a cell only ever gets one type; the views
// of that type are made on its first configuration and kept for the next ones (the tag chips
// and the channel button are made anew each time). Set the data and the blocks first, then
// setCellType, on every configuration of the row.
//
// Geometry: x positions follow the screen's width (ui::Screen), y positions centre the views in
// the height the row gets (the publisher row centres on y 31 of its 63 points); text widths are
// ToolMethod::getLabelWidthWithString. Frames are set when the row is configured and again at
// every layout pass.
//
// Text rows (type 1): inputType is read once, when the field is made (the first
// configuration): kDigits gives the decimal pad and a filter that takes at most 10 digits and
// no point; kFreeText takes anything. Every edit reports the field's whole text.
//
// Channel row (type 3): the first configuration asks "/open/homeChannels" (a later one asks
// again only while no list has arrived and none is on its way). The button shows "不限" until
// the list comes; then the first channel, which is reported once. A channel picked from the
// menu is shown and reported. Later configurations rebuild the button showing the channel
// reported last, with no request and no report, so a reload of the form keeps the user's
// pick. An empty list shows no name, reports nothing and opens a menu without rows. A failure
// is a 3-second toast at the bottom of the screen holding the cell (the window without one).
//
// Reply blocks hold the cell weakly. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/browse/ChannelRequestModel.h"
#include "models/shell/TagModel.h"
#include "ui/Geometry.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class SegmentedControl;
class TableView;
class TextField;
}  // namespace ui

namespace widgets {
class QXOnlyNumberTextFieldDelegate;
class TagLabel;
}  // namespace widgets

namespace tasks {

class EditTaskCell : public ui::TableViewCell {
    QV_VIEW_CLASS(EditTaskCell, ui::TableViewCell)

public:
    // Row types.
    static constexpr int kValueType = 0;
    static constexpr int kTextType = 1;
    static constexpr int kGenderType = 2;
    static constexpr int kChannelType = 3;
    static constexpr int kTagsType = 4;
    static constexpr int kPublisherType = 6;
    // Input types of a text row.
    static constexpr int kDigits = 0;
    static constexpr int kFreeText = 1;

    // Title.
    static constexpr double kTitleX = 15;
    static constexpr double kTitleWidth = 100;
    static constexpr double kLabelHeight = 20;
    static constexpr double kFontSize = 13;
    static constexpr const char* kTitleColor = "9C9C9C";
    // Value and unit: RGB(39, 39, 39), right edge this far from the screen's.
    static constexpr double kRightInset = 15;
    // The right label's width before a type sizes it: screen width - this.
    static constexpr double kRightLabelSpare = 130;
    // Text field.
    static constexpr const char* kFieldColor = "282828";
    static constexpr double kFieldSpare = 25;
    static constexpr std::int64_t kDigitLimit = 10;
    // Gender segments.
    static constexpr const char* kMale = "男";
    static constexpr const char* kFemale = "女";
    static constexpr double kSegmentFromRight = 93;
    static constexpr double kSegmentWidth = 78;
    static constexpr double kSegmentHeight = 25;
    // Channel button and menu.
    static constexpr double kChooseFromRight = 115;
    static constexpr double kChooseWidth = 100;
    static constexpr double kChooseHeight = 25;
    static constexpr double kChooseCornerRadius = 5;
    static constexpr const char* kChooseBorderColor = "D6D6D6";
    static constexpr const char* kChooseTextColor = "9c9c9c";
    static constexpr long kChooseLabelTag = 100;
    static constexpr const char* kNoChannel = "不限";
    static constexpr const char* kTriangleImage = "downTriangle";
    static constexpr double kTriangleWidth = 9;
    static constexpr double kTriangleHeight = 7;
    static constexpr double kMenuHeight = 75;
    static constexpr double kMenuRaise = 3;
    // Tag chips.
    static constexpr double kChipFontSize = 14;
    static constexpr double kChipPadding = 10;
    static constexpr double kChipGap = 10;
    static constexpr double kChipTop = 10;
    static constexpr std::size_t kChipsPerLine = 4;
    static constexpr double kTwoLineChipHeight = 22.5;
    // Publisher.
    static constexpr double kAvatarSide = 33;
    static constexpr double kAvatarFromRight = 48;
    static constexpr double kPublisherCentreY = 31;
    static constexpr double kPublisherLabelHeight = 15;
    static constexpr double kPublisherFontSize = 12;
    static constexpr const char* kPublisherColor = "2b2b2b";
    static constexpr double kPublisherLabelGap = 20;
    static constexpr const char* kLocationImage = "locationIcon";
    static constexpr double kLocationIconWidth = 8;
    static constexpr double kLocationIconHeight = 10;
    static constexpr double kLocationIconGap = 25;

    using TextChangeBlock = std::function<void(const std::string& text)>;
    using GenderChangeBlock = std::function<void(int index)>;
    using ChannelChangeBlock = std::function<void(const browse::ChannelRequestModel& channel)>;

    // The row of `table` under `cellId`: dequeued, or made with that identifier.
    static std::shared_ptr<EditTaskCell> cellWithTableView(ui::TableView& table, const std::string& cellId);
    static std::shared_ptr<EditTaskCell> make(std::string reuseIdentifier) {
        return foundation::Object::create<EditTaskCell>(Style::Default, std::move(reuseIdentifier));
    }
    EditTaskCell(Style style, std::string reuseIdentifier);
    ~EditTaskCell() override;

    // The frames of chips for tags named `names` on a row whose content is `contentHeight`
    // high on a screen `screenWidth` wide: from the right edge leftwards, 10 points apart, four
    // to a line; a fifth starts the second line at the right edge.
    static std::vector<ui::Rect> chipFrames(const std::vector<std::string>& names, double screenWidth,
                                            double contentHeight);

    // --- data, set by the screen before setCellType
    int inputType() const { return inputType_; }
    void setInputType(int type) { inputType_ = type; }
    // The first element is the title.
    const std::vector<std::string>& leftDatas() const { return leftDatas_; }
    void setLeftDatas(std::vector<std::string> datas) { leftDatas_ = std::move(datas); }
    const std::vector<std::string>& rightDatas() const { return rightDatas_; }
    void setRightDatas(std::vector<std::string> datas) { rightDatas_ = std::move(datas); }
    // The right-hand data of a tag row.
    const std::vector<shell::TagModel>& rightTags() const { return rightTags_; }
    void setRightTags(std::vector<shell::TagModel> tags) { rightTags_ = std::move(tags); }

    TextChangeBlock textFieldDidChangeBlock;
    GenderChangeBlock genderChangeBlock;
    ChannelChangeBlock channelChangedBlcok;

    int cellType() const { return cellType_; }
    // Stores the type and configures the row from the data.
    void setCellType(int type);

    // --- what the row holds
    // The channel list last received (empty before).
    const std::vector<browse::ChannelRequestModel>& channelNames() const { return channelNames_; }
    // The channel the row reported last (none before).
    const std::optional<browse::ChannelRequestModel>& reportedChannel() const { return reportedChannel_; }

    // --- views (null until the type that uses them made them)
    const std::shared_ptr<ui::Label>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<ui::Label>& rightLabel() const { return rightLabel_; }
    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    const std::shared_ptr<ui::SegmentedControl>& rightSegment() const { return rightSegment_; }
    const std::shared_ptr<ui::Button>& chooseButton() const { return chooseButton_; }
    // The name shown in the channel button.
    std::string chosenChannelText() const;
    const std::vector<std::shared_ptr<widgets::TagLabel>>& tagLabels() const { return tagLabels_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& localLabel() const { return localLabel_; }
    const std::shared_ptr<ui::ImageView>& avatarImageView() const { return avatarImageView_; }
    const std::shared_ptr<ui::ImageView>& locationImage() const { return locationImage_; }

    // --- actions
    // The channel button's tap: the menu of the channels received.
    void showChannelMenu();

    void layoutSubviews() override;

private:
    void ensureLeftLabel();
    void ensureRightLabel();
    void configureText();
    void configureGender();
    void configureChannel();
    void configureTags();
    void configurePublisher();
    void placeViews();
    void channelsLoaded(const api::Task& task, const std::vector<browse::ChannelRequestModel>& channels);
    void channelsFailed(const std::optional<std::string>& msg);
    void report(const browse::ChannelRequestModel& channel);

    int cellType_ = -1;
    int inputType_ = kDigits;
    std::vector<std::string> leftDatas_;
    std::vector<std::string> rightDatas_;
    std::vector<shell::TagModel> rightTags_;

    std::vector<browse::ChannelRequestModel> channelNames_;
    bool channelsArrived_ = false;
    api::Task channelRequest_;
    std::optional<browse::ChannelRequestModel> reportedChannel_;

    std::shared_ptr<ui::Label> leftLabel_;
    std::shared_ptr<ui::Label> rightLabel_;
    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<widgets::QXOnlyNumberTextFieldDelegate> digitFilter_;
    std::shared_ptr<ui::SegmentedControl> rightSegment_;
    std::shared_ptr<ui::Button> chooseButton_;
    std::shared_ptr<ui::Label> chooseLabel_;
    std::vector<std::shared_ptr<widgets::TagLabel>> tagLabels_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> localLabel_;
    std::shared_ptr<ui::ImageView> avatarImageView_;
    std::shared_ptr<ui::ImageView> locationImage_;
};

}  // namespace tasks
