/*
 * Builds the pre-live card from a fixed table of six row specs, two rows to a line, and turns the
 * card's values into a StartLiveRequestModel. Each row is an EditLivingInfoView that is found
 * again by its tag. currentInfoModel reads the title and then the rows in order, and stops at the
 * first missing or empty value with a toast. The channel and private rows are the exception: they
 * stop without a toast here.
 */
#include "live/LivingInfoView.h"

#include <string>
#include <vector>

#include "foundation/Text.h"
#include "foundation/Utf16.h"
#include "live/EditLivingInfoView.h"
#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "widgets/RLKSwitch.h"

namespace live {

namespace {

using Row = EditLivingInfoView;

// x is 0 for the left column and 1 for the right, y and height are in points, and lines is a mask
// of EditLivingInfoView border flags.
struct RowSpec {
    long tag;
    const char* id;  // accessibility id of the row; its parts add a suffix
    const char* title;
    int kind;
    double x;  // in halves of the card's width
    double y;
    double height;
    const char* state;
    std::vector<std::string> values;
    const char* placeholder;
    unsigned lines;
};

// Built once, on first use. Rows pair up by y, with matching heights, and each pair starts where
// the one above ends: 35 + 88 = 123 and 123 + 133 = 256. Only left-column rows draw a right line,
// and only the last pair draws a bottom line.
const std::vector<RowSpec>& rowSpecs() {
    static const std::vector<RowSpec> specs = {
        {LivingInfoView::kChannelTag, "channelRow", "所属频道", Row::kChannelRow, 0, 35, 88, "", {}, "",
         Row::kLineTop | Row::kLineRight},
        {LivingInfoView::kTrialTag, "trialRow", "允许试看", Row::kSwitchRow, 1, 35, 88, "1", {}, "", Row::kLineTop},
        {LivingInfoView::kThresholdTag, "thresholdRow", "奖励门槛金额", Row::kAmountRow, 0, 123, 133, "", {"免费", "20", "其他"},
         " 请输入门槛金额", Row::kLineTop | Row::kLineRight},
        {LivingInfoView::kTicketTag, "ticketRow", "我的门票", Row::kAmountRow, 1, 123, 133, "", {"免费", "10", "其他"},
         "  请输入门票", Row::kLineTop},
        {LivingInfoView::kTagsTag, "tagsRow", "直播标签", Row::kTagsRow, 0, 256, 133, "", {}, "",
         Row::kLineTop | Row::kLineBottom | Row::kLineRight},
        {LivingInfoView::kPrivateTag, "privateRow", "私密直播", Row::kSwitchRow, 1, 256, 133, "1", {}, "",
         Row::kLineTop | Row::kLineBottom},
    };
    return specs;
}

}  // namespace

LivingInfoView::LivingInfoView(const ui::Rect& frame) : ui::View(frame) {}

LivingInfoView::~LivingInfoView() = default;

void LivingInfoView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::clear());
    const double width = bounds().width();
    textField_ = ui::TextField::make({kTitleX, 0, width - 2 * kTitleX, kTitleHeight});
    textField_->setTextColor(ui::Color::white());
    textField_->setPlaceholder(kTitlePlaceholder);
    textField_->setPlaceholderColor(ui::Color::white());
    textField_->setAccessibilityIdentifier("titleTextField");
    addSubview(textField_);

    // Each row is half the card wide: on a 295 pt card a right-column row starts at 147.5.
    const double half = width / 2;
    for (const auto& spec : rowSpecs()) {
        EditLivingInfoView::Info info;
        info.title = spec.title;
        info.state = spec.state;
        info.values = spec.values;
        info.placeholder = spec.placeholder;
        auto row = EditLivingInfoView::infoViewWithFrame({spec.x * half, spec.y, half, spec.height}, spec.kind, info,
                                                         spec.lines, true);
        row->setTag(spec.tag);
        // Ids for scripts: "ticketRowChoice0", "privateRowSwitch"...
        const std::string id = spec.id;
        row->setAccessibilityIdentifier(id);
        // Only some row kinds have choice buttons or a field. The loop and the null check pass
        // over the others, and the switch id is set only on switch rows.
        for (std::size_t i = 0; i < row->choiceButtons().size(); ++i)
            row->choiceButtons()[i]->setAccessibilityIdentifier(id + "Choice" + std::to_string(i));
        if (row->textField()) row->textField()->setAccessibilityIdentifier(id + "Field");
        if (spec.kind == EditLivingInfoView::kSwitchRow) row->switchView()->setAccessibilityIdentifier(id + "Switch");
        addSubview(row);
    }
}

std::shared_ptr<EditLivingInfoView> LivingInfoView::row(long tag) {
    // The cast answers null when no view has the tag or it is not an EditLivingInfoView, so every
    // caller checks it.
    return std::dynamic_pointer_cast<EditLivingInfoView>(viewWithTag(tag));
}

std::optional<StartLiveRequestModel> LivingInfoView::currentInfoModel() {
    // Taken as typed: a title of spaces is a title.
    const std::string title = textField_->text();
    if (title.empty()) {
        shell::BaseViewController::toastFrom(*this, kNoTitleText);
        return std::nullopt;
    }
    // Counted in UTF-16 units: 16 Chinese characters pass and 17 fail; a character outside the
    // basic plane, such as most emoji, counts as two.
    if (foundation::Utf16::length(title) > kMaxTitleLength) {
        shell::BaseViewController::toastFrom(*this, kTitleTooLongText);
        return std::nullopt;
    }
    StartLiveRequestModel model;

    // Without a chosen channel (list not loaded, failed or empty) the start ends silently.
    const auto channel = row(kChannelTag) ? row(kChannelTag)->currentValue() : std::nullopt;
    if (!channel || !channel->channel) return std::nullopt;

    const auto trial = row(kTrialTag) ? row(kTrialTag)->currentValue() : std::nullopt;
    // A missing trial row or value counts as off.
    model.isTrySee = trial && trial->on;

    const auto threshold = row(kThresholdTag) ? row(kThresholdTag)->currentValue() : std::nullopt;
    // Only presence is checked: any non-empty text passes, and its number is whatever doubleValue
    // reads from it.
    if (!threshold || !threshold->amount || threshold->amount->empty()) {
        shell::BaseViewController::toastFrom(*this, kNoThresholdText);
        return std::nullopt;
    }
    model.minRewardAmt = foundation::Text::doubleValue(*threshold->amount);

    const auto ticket = row(kTicketTag) ? row(kTicketTag)->currentValue() : std::nullopt;
    if (!ticket || !ticket->amount || ticket->amount->empty()) {
        shell::BaseViewController::toastFrom(*this, kNoTicketText);
        return std::nullopt;
    }
    model.ticketPrice = foundation::Text::doubleValue(*ticket->amount);

    const auto tags = row(kTagsTag) ? row(kTagsTag)->currentValue() : std::nullopt;
    if (!tags || tags->tags.empty()) {
        shell::BaseViewController::toastFrom(*this, kNoTagText);
        return std::nullopt;
    }
    model.tags = widgets::TagRecords::values(tags->tags);

    // The private row shows its own fault.
    const auto secret = row(kPrivateTag) ? row(kPrivateTag)->currentValue() : std::nullopt;
    if (!secret) return std::nullopt;
    model.secret = secret->on;
    // The password is copied only for a private room; otherwise secretNumber keeps its default.
    if (secret->on) model.secretNumber = secret->password;

    // Channel and title are written only after every check has passed; any earlier return discards
    // the partly filled model.
    model.channelId = channel->channel->channelId;
    model.channelName = channel->channel->channelName;
    model.title = title;
    return model;
}

// A touch on the card itself, outside its fields, ends editing of every field and so closes the
// keyboard.
void LivingInfoView::touchesBegan(const ui::TouchSet& /*touches*/) { endEditing(true); }

}  // namespace live
