#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "models/shell/TagModel.h"
#include "shell/BaseViewController.h"
#include "ui/GestureRecognizer.h"
#include "ui/Label.h"
#include "ui/View.h"
#include "widgets/TagRecords.h"

namespace profile {
class UserInfoViewModel;
struct SystemTagResponseModel;
}

namespace widgets {

// The screen on which a user picks at most two tags, in one of two modes chosen by isTask:
// want-order mode (true) offers every system tag of the server ("/confined/getSystemTags",
// the categories flattened in order); live-room mode (false, the default) offers the tags the
// signed-in user has set on their profile (through a UserInfoViewModel, kept until the screen
// goes, so its load is not cancelled early).
//
// Views, S being the screen width: the chosen-tags strip at (0, 10, S, 98) with the counter
// and one deletable chip per chosen tag, in the order of choosing; below it, at y 108, the
// grid of offered tags, three a row in 120 pt below its header, as tall as its chips + 10
// (10 with none; a long list grows past the screen). Tags are told apart by record, so two
// records with one text are two tags. A third choice and a repeated one are refused with a
// toast.
//
// "确定" hands the chosen records over (a copy of the list, in order) and goes back; the back
// button hands nothing over. The screen loads once, when its view is built; a creator that
// keeps one instance and pushes it again finds its choice as it was left.
class ChooseTagViewController : public shell::BaseViewController {
    QV_VIEW_CLASS(ChooseTagViewController, BaseViewController)
public:
    using ReturnBlock = std::function<void(TagRecords::List chosen)>;

    static constexpr std::size_t kMaxChosen = 2;
    static constexpr double kStripTop = 10;
    static constexpr double kStripHeight = 98;
    static constexpr double kInset = 15;
    static constexpr double kLabelTop = 15;
    static constexpr double kLabelHeight = 20;
    // Below the counter and the grid header.
    static constexpr double kContentTop = kLabelTop + kLabelHeight;
    static constexpr double kGridHeight = 155;
    static constexpr double kGridBottomMargin = 10;
    static constexpr long kGridColumns = 3;
    // Strip chip i carries the number kFirstChipNumber + i.
    static constexpr long kFirstChipNumber = 72800;
    static constexpr const char* kConfirmTitle = "确定";
    static constexpr const char* kTooManyText = "最多选择两个标签";
    static constexpr const char* kChosenAlreadyText = "此标签已经选过了";
    static ui::Color labelColor() { return ui::Color::rgb(0.2863, 0.2863, 0.2863); }

    static std::shared_ptr<ChooseTagViewController> make() {
        return foundation::Object::create<ChooseTagViewController>();
    }
    ChooseTagViewController();
    ~ChooseTagViewController() override;

    // Set before the screen loads.
    bool isTask() const { return isTask_; }
    void setIsTask(bool isTask) { isTask_ = isTask; }
    const ReturnBlock& returnBlock() const { return returnBlock_; }
    void setReturnBlock(ReturnBlock block) { returnBlock_ = std::move(block); }

    // Null until made (the strip when the view is built, the grid when a load succeeds).
    const std::shared_ptr<ui::View>& chooseTagView() const { return chooseTagView_; }
    const std::shared_ptr<ui::View>& myTagView() const { return myTagView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const TagRecords::List& choosedTags() const { return choosedTags_; }
    // The live-room mode's view model, once the load started.
    const std::shared_ptr<profile::UserInfoViewModel>& viewModel() const { return viewModel_; }

    // The mode's texts.
    std::string navigationTitle() const;
    std::string counterText(std::size_t count) const;
    std::string gridHeaderText() const;

    // Builds the strip, starts the load, sets the title and the "确定" button.
    void initUIView() override;
    // "确定": the chosen tags to the return block, then back.
    void returnViewController();
    void getMineTags();
    // Fills the grid with the offered tags.
    void setUpMyTagViewWithTags(const TagRecords::List& tags);
    // A tap on a grid chip.
    void tagLabelClick(ui::GestureRecognizer& recognizer);
    // Rebuilds the strip's chips and counter from the chosen tags.
    void chooseTag();
    // A tap on a strip chip's icon: that tag is no longer chosen.
    void delegateTag(ui::GestureRecognizer& recognizer);

private:
    // The load's replies.
    void systemTagsLoaded(const api::Task& task, const std::vector<profile::SystemTagResponseModel>& categories);
    void settedTagsLoaded(bool loaded);
    void tagsFailed(const std::optional<std::string>& msg);
    std::shared_ptr<ui::View> makeChooseTagView();
    std::shared_ptr<ui::View> makeMyTagView();

    bool isTask_ = false;
    ReturnBlock returnBlock_;
    std::shared_ptr<ui::View> chooseTagView_;
    std::shared_ptr<ui::View> myTagView_;
    TagRecords::List choosedTags_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<profile::UserInfoViewModel> viewModel_;
};

}  // namespace widgets
