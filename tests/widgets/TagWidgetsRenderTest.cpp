/*
 * Renders each tag widget alone on a plain screen and then all of them together, matching the
 * combined dump against a stored golden file. tagWidgetsOnAScreen supplies named builders that add
 * their widget to the given screen, fill it with sample tags and return it. The shared render
 * fixture calls them through widgetsOnAScreen and lets them settle before capturing. The frames
 * are stacked at y 5, 40, 145, 305 and 505 across a 375-pt width, so no widget covers another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "models/profile/SystemTagResponseModel.h"
#include "support/Golden.h"
#include "support/TextInputDriver.h"
#include "ui/Image.h"
#include "widgets/CustomTagsView.h"
#include "widgets/DeleteTagLabel.h"
#include "widgets/SystemTagsView.h"
#include "widgets/TagLabel.h"
#include "widgets/TagRecords.h"
#include "widgets/UserTagView.h"
#include "widgets/WQTagListView.h"

using namespace ui;
using qvtest::Golden;

namespace {

// Builds tag models that carry only a name, in the given order, with every other field left at its
// default; an empty list gives an empty result.
std::vector<shell::TagModel> tagValues(const std::vector<std::string>& names) {
    std::vector<shell::TagModel> out;
    for (const auto& name : names) {
        shell::TagModel tag;
        tag.tagName = name;
        out.push_back(tag);
    }
    return out;
}

using widgettest::PlacedWidget;

// Each tag widget as its host shows it, placed so that all fit on one screen.
std::vector<PlacedWidget> tagWidgetsOnAScreen() {
    return {
        {"tag_chip",
         [](View& screen) {
             auto chip = widgets::TagLabel::make({15, 5, 80, 30});
             chip->setText("唱歌");
             screen.addSubview(chip);
             return chip;
         }},
        {"delete_tag_chip",
         [](View& screen) {
             auto chip = widgets::DeleteTagLabel::make({110, 5, 120, 30});
             chip->setTitle("旅行");
             chip->setImage(Image::named("x-myTag"));
             screen.addSubview(chip);
             return chip;
         }},
        {"tag_list",
         [](View& screen) {
             auto list = widgets::WQTagListView::make({0, 40, 375, 105});
             list->setTags({"唱歌", "跳舞", "旅行", "美食", "电影", "读书"});
             list->setSelectedTags({"旅行"});
             screen.addSubview(list);
             // Reloaded last, once the tags, the selection and the placement are all set, so the
             // cells are built from the final state.
             list->collectionView()->reloadData();
             return list;
         }},
        {"user_tags",
         [](View& screen) {
             auto view = widgets::UserTagView::make({0, 145, 375, 160});
             screen.addSubview(view);
             view->setUserTags(
                 widgets::TagRecords::wrap(tagValues({"唱歌", "跳舞", "旅行", "美食"})));
             return view;
         }},
        {"system_tags",
         [](View& screen) {
             auto view = widgets::SystemTagsView::make({0, 305, 375, 200});
             screen.addSubview(view);
             // Two categories of unequal size, five tags and one.
             profile::SystemTagResponseModel talent, hobby;
             talent.tagCategoryName = "才艺";
             talent.tagList = tagValues({"唱歌", "跳舞", "乐器", "脱口秀", "魔术"});
             hobby.tagCategoryName = "兴趣";
             hobby.tagList = tagValues({"旅行"});
             view->setSystemTags({talent, hobby}, nullptr);
             return view;
         }},
        {"custom_tags",
         [](View& screen) {
             auto view = widgets::CustomTagsView::load();
             // Placed at y 505 with the view's own fixed height, below the system tags.
             view->setFrame({0, 505, 375, widgets::CustomTagsView::kHeight});
             screen.addSubview(view);
             // Types into the text field through the input driver, so the render shows entered
             // text.
             qvtest::TextInputDriver::type(view->tagTextField(), "篮球");
             return view;
         }},
    };
}

class TagWidgetsRenderTest : public widgettest::WidgetRenderFixture {
protected:
    std::vector<PlacedWidget> widgetsOnAScreen() override { return tagWidgetsOnAScreen(); }
    void settle() override {
        // Moves the fixture clock on by half a second and then drains pending work, so timed
        // changes within that span land before the capture.
        advance(0.5);
        runUntilIdle();
    }
};

TEST_F(TagWidgetsRenderTest, EachTagWidgetRendersOnAPlainScreen) { expectEachRendersAlone(); }

TEST_F(TagWidgetsRenderTest, AScreenOfTagWidgetsDumps) {
    EXPECT_TRUE(Golden::matches("widgets/tag_widgets_screen", dumpAllTogether("tag_widgets_screen")));
}

}  // namespace
