#pragma once

#include <memory>
#include <optional>
#include <string>

#include "models/live/StartLiveRequestModel.h"
#include "ui/View.h"

namespace ui {
class TextField;
}

namespace live {

class EditLivingInfoView;

// The card of the pre-live form: the title field and six rows (EditLivingInfoView), two a
// line, found by their tags kFirstRowTag ... kFirstRowTag + 5 in row order: channel, trial,
// reward threshold, ticket, tags, private.
//
// currentInfoModel checks the card in a fixed order and answers the request, or nothing after
// showing the first fault as a toast on the owning screen's view. A touch on the card outside
// its fields ends editing. Main thread only.
class LivingInfoView : public ui::View {
    QV_VIEW_CLASS(LivingInfoView, ui::View)

public:
    static constexpr double kWidth = 295;
    static constexpr double kHeight = 354;
    static constexpr double kTitleX = 10;
    static constexpr double kTitleHeight = 25;
    static constexpr const char* kTitlePlaceholder = "给直播写个标题吧";
    static constexpr std::size_t kMaxTitleLength = 16;  // UTF-16 units

    // Row tags.
    static constexpr long kFirstRowTag = 1545;
    static constexpr long kChannelTag = 1545;
    static constexpr long kTrialTag = 1546;
    static constexpr long kThresholdTag = 1547;
    static constexpr long kTicketTag = 1548;
    static constexpr long kTagsTag = 1549;
    static constexpr long kPrivateTag = 1550;

    // Faults, in checking order.
    static constexpr const char* kNoTitleText = "给直播写个标题吧";
    static constexpr const char* kTitleTooLongText = "标题请不要过长";
    static constexpr const char* kNoThresholdText = "请输入正确的最少奖励";
    static constexpr const char* kNoTicketText = "请输入正确的门票价格";
    static constexpr const char* kNoTagText = "请输入标签";

    static std::shared_ptr<LivingInfoView> make(const ui::Rect& frame) {
        return foundation::Object::create<LivingInfoView>(frame);
    }
    explicit LivingInfoView(const ui::Rect& frame = {});
    ~LivingInfoView() override;

    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    // The row of `tag` (kChannelTag ...), or null.
    std::shared_ptr<EditLivingInfoView> row(long tag);

    // The checked request (channel, title, amounts, trial, tags, private room), or nothing.
    std::optional<StartLiveRequestModel> currentInfoModel();

    void touchesBegan(const ui::TouchSet& touches) override;

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::TextField> textField_;
};

}  // namespace live
