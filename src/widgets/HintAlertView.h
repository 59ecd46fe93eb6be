#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/tasks/TaskInfo.h"
#include "ui/TextViewDelegate.h"
#include "ui/View.h"

namespace ui {
class Button;
class Control;
class Label;
class TextView;
}  // namespace ui

namespace widgets {
class QFStarRateView;
class QFStarRateViewDelegate;
}  // namespace widgets

namespace live {

// What a hint dialog shows. Each type reads only its own entries.
struct HintAlertInfo {
    // One bottom button per entry, in order.
    std::vector<std::string> titles;
    // The question (type 0) or the heading (type 2).
    std::optional<std::string> title;
    // The message (type 1).
    std::optional<std::string> content;
    // The ticket price (type 2).
    std::optional<std::string> ticket;
    // The want order (types 3, 5 and 6).
    std::optional<tasks::TaskInfo> taskInfo;
};

// The app's one small confirmation and input dialog: a white rounded card whose body is chosen
// by its type and whose bottom row holds one button per title. It only builds itself, reports
// taps through its callbacks and keeps its text counter; it never closes itself: the caller
// puts it in an alert presenter and closes that from the callbacks.
//
// Buttons carry the tag kButtonTagBase + their index. The first runs cancelAction and then
// assessAction (with the score, "100" when the stars were never touched, and the evaluation
// text, none when nothing was typed); the second runs enterAction and then feedbackBlock (with
// the report text, none without a report field); every further one runs liveTaskNotiBlock.
//
// Text views keep at most kTextLimit UTF-16 units: a longer text is cut at the last code-point
// boundary at or below the limit, so no surrogate pair is split. The counter shows
// "<length>/200".
//
// Main thread only.
class HintAlertView : public ui::View, public ui::TextViewDelegate {
    QV_VIEW_CLASS(HintAlertView, ui::View)

public:
    using Block = std::function<void()>;
    using AssessBlock = std::function<void(const std::string& score, const std::optional<std::string>& text)>;
    using FeedbackBlock = std::function<void(const std::optional<std::string>& text)>;

    // Types.
    static constexpr int kQuestion = 0;
    static constexpr int kMessage = 1;
    static constexpr int kTicket = 2;
    static constexpr int kTaskNotice = 3;
    static constexpr int kEvaluation = 5;
    static constexpr int kTaskCancel = 6;
    static constexpr int kReport = 7;

    static constexpr long kButtonTagBase = 100;
    static constexpr std::size_t kTextLimit = 200;
    static constexpr const char* kNoScore = "100";
    // Score = min(fraction x kStarFactor, 100).
    static constexpr double kStarFactor = 200;
    static constexpr int kStarCount = 5;

    static constexpr const char* kDarkText = "282828";
    static constexpr const char* kGreyText = "9C9C9C";
    static constexpr const char* kThemeRed = "EA4335";

    static constexpr double kCornerRadius = 5;
    static constexpr double kButtonHeight = 35;
    static constexpr double kButtonGap = 20;
    // Buttons sit this far above the bottom edge (their top).
    static constexpr double kButtonBottomOffset = 55;
    static constexpr double kButtonFontSize = 12;

    static constexpr const char* kTicketPrompt = "请购买门票继续观看";
    static constexpr const char* kTicketFormat = "门票:";
    static constexpr const char* kRewardPrefix = "奖励：";
    static constexpr const char* kAmountSuffix = "Q码";
    static constexpr const char* kContentPrefix = "内容：";
    static constexpr const char* kLiveRewardPrefix = "您的直播奖励：";
    static constexpr const char* kEvaluatePrompt = "请评价本次直播";
    static constexpr const char* kStarCaption = "直播内容：";
    static constexpr const char* kTextCaption = "发表评价：";
    static constexpr const char* kEvaluatePlaceholder = "写下您的评价";
    static constexpr const char* kCancelHeading = "点播取消";
    static constexpr const char* kReportPlaceholder = "请输入举报详情";

    // The dialog's size for a type (an unassigned type has the question's size and no body).
    static ui::Size sizeForType(int type);

    // A built dialog of its type's size. Either callback may be empty.
    static std::shared_ptr<HintAlertView> hintAlertWithInfo(const HintAlertInfo& info, int alertType,
                                                            Block cancelAction, Block enterAction);
    HintAlertView(HintAlertInfo info, int alertType, Block cancelAction, Block enterAction);

    int alertType() const { return alertType_; }

    // Set by the caller after creation.
    void setAssessAction(AssessBlock block) { assessAction_ = std::move(block); }
    void setFeedbackBlock(FeedbackBlock block) { feedbackBlock_ = std::move(block); }
    void setLiveTaskNotiBlock(Block block) { liveTaskNotiBlock_ = std::move(block); }

    // Replaces the message of a type-1 dialog (its label keeps the height fitted at creation);
    // does nothing on other types.
    void setUpContent(const std::string& text);

    // The bottom buttons, in order.
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    // Null unless the type has it.
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<widgets::QFStarRateView>& starView() const { return starView_; }
    const std::shared_ptr<ui::Label>& textLenghLabel() const { return textLenghLabel_; }
    const std::shared_ptr<ui::TextView>& assessTextView() const { return assessTextView_; }
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    // The body's labels, top to bottom (the type-1 message included).
    const std::vector<std::shared_ptr<ui::Label>>& bodyLabels() const { return bodyLabels_; }

    const std::optional<std::string>& starCount() const { return starCount_; }
    const std::optional<std::string>& assessContent() const { return assessContent_; }

    // A tap on a bottom button (dispatched by its tag).
    void buttonAction(ui::Control& sender);
    // The stars changed to `percent` of their width.
    void starRateViewScoreChanged(double percent);

    // --- text view delegate
    void textViewDidChange(ui::TextView& textView) override;

protected:
    void didCreate() override;

private:
    std::shared_ptr<ui::Label> addLabel(const ui::Rect& frame, const std::string& text, double fontSize,
                                        const char* color, bool centred);
    std::shared_ptr<ui::TextView> addTextView(const ui::Rect& frame, double borderWidth, const char* placeholder);
    void buildQuestion();
    void buildMessage();
    void buildTicket();
    void buildTaskNotice();
    void buildEvaluation();
    void buildTaskCancel();
    void buildReport();
    void buildButtons();

    HintAlertInfo info_;
    int alertType_;
    Block cancelAction_;
    Block enterAction_;
    AssessBlock assessAction_;
    FeedbackBlock feedbackBlock_;
    Block liveTaskNotiBlock_;

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<widgets::QFStarRateView> starView_;
    std::shared_ptr<widgets::QFStarRateViewDelegate> starDelegate_;
    std::optional<std::string> starCount_;
    std::optional<std::string> assessContent_;
    std::shared_ptr<ui::Label> textLenghLabel_;
    std::shared_ptr<ui::TextView> assessTextView_;
    std::shared_ptr<ui::TextView> textView_;
    std::vector<std::shared_ptr<ui::Label>> bodyLabels_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};

}  // namespace live
