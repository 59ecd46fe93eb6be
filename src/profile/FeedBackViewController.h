#pragma once

// FeedBackViewController ("意见反馈"): the feedback categories ("/confined/getOpinion", asked once
// when the form is built, under the waiting overlay) as single-choice rows, a free text below
// them and the button "点击反馈". Submitting without a category toasts "请选择反馈类别" and sends
// nothing; otherwise "/confined/feedback" gets the category and the text (empty included) under
// the overlay: an accepted one toasts "反馈成功", a refused one ends silently, a failed request
// toasts its text. The form stays as it is in every case, so submitting again sends again.
// A refused category list is a failure (its message toasted, the rows kept), not an empty list.
//
// Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/profile/FeedBackOptionModel.h"
#include "shell/BaseViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class TableView;
class TextView;
}  // namespace ui

namespace profile {

class FeedBackViewController : public shell::BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
    QV_VIEW_CLASS(FeedBackViewController, shell::BaseViewController)

public:
    static constexpr const char* kTitle = "意见反馈";
    static constexpr const char* kSubmitTitle = "点击反馈";
    static constexpr const char* kPlaceholder = "还有其他问题在这里输入";
    static constexpr const char* kNoCategoryText = "请选择反馈类别";
    static constexpr const char* kThanksText = "反馈成功";
    static constexpr double kMargin = 15;
    static constexpr double kButtonHeight = 44;
    static constexpr double kFooterHeight = 160;

    static std::shared_ptr<FeedBackViewController> make() { return foundation::Object::create<FeedBackViewController>(); }

    const std::vector<FeedBackOptionModel>& opinions() const { return opinions_; }
    const std::optional<std::string>& optionId() const { return optionId_; }
    const std::shared_ptr<ui::Button>& btnSubmit() const { return btnSubmit_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }

    void submitAction();

    void initUIView() override;

    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(opinions_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    void loadOpinions();
    void onOpinions(const std::vector<FeedBackOptionModel>& options, bool accepted, const std::optional<std::string>& msg);
    void onFailed(const std::optional<std::string>& msg);
    void onSubmitted(bool flag);

    std::vector<FeedBackOptionModel> opinions_;
    std::optional<std::string> optionId_;
    std::shared_ptr<ui::Button> btnSubmit_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::TextView> textView_;
};

}  // namespace profile
