#pragma once

// PageMenuController: a paging container with a menu of page titles. Each page is a child
// screen, made on demand through the data source and kept until reloadData; showing page k
// makes (or keeps) the pages k - preload ... k + preload. The user moves between pages by
// tapping a title or by swiping the paging area; settings pick where the menu sits and how it
// looks.
//
//   class Tabs : public PageMenuController, public PageMenuDataSource { ... };
//   void Tabs::didCreate() { PageMenuController::didCreate(); setDataSource(weakSelf<Tabs>()); }
//   void Tabs::initUIView() {
//       settings().menuInNavigationBar = true;   // settings first: the set-up reads them
//       PageMenuController::initUIView();
//   }
//   ... later: reloadData();                      // menu rebuilt, page 0 shown
//
// Zero pages give an empty menu and no page. Settings are read when the container sets up and
// at every reloadData. The data source is held weakly. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/BaseViewController.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ScrollView.h"
#include "ui/ScrollViewDelegate.h"

namespace browse {

// What the container shows: the number of pages, and each page's screen and title.
class PageMenuDataSource {
public:
    virtual ~PageMenuDataSource() = default;
    virtual long numberOfPagesInMenu() = 0;
    // A new screen for page `index`; asked only for pages the container does not hold.
    virtual std::shared_ptr<ui::ViewController> pageAtIndex(long index) = 0;
    virtual std::string titleOfPageAtIndex(long index) = 0;
};

class PageMenuController : public shell::BaseViewController {
    QV_VIEW_CLASS(PageMenuController, shell::BaseViewController)

public:
    static constexpr double kMenuHeight = 44;
    static constexpr double kTitleMargin = 12;  // on each side of a title
    static constexpr double kNavigationMenuInset = 60;  // on each side of a menu in the bar
    static constexpr const char* kTitleIdPrefix = "pageMenuTitle";

    struct Settings {
        bool menuInNavigationBar = false;  // else a bar at the top of the screen's view
        long preloadDistance = 0;
        ui::Color menuBackgroundColor = ui::Color::white();
        ui::Color titleColor = ui::Color::darkGray();
        ui::Color selectedTitleColor = ui::Color::black();
        double titleSize = 14;
        double selectedTitleSize = 14;
        double underlineHeight = 2;
        ui::Color underlineColor = ui::Color::black();
    };

    static std::shared_ptr<PageMenuController> make() { return foundation::Object::create<PageMenuController>(); }
    PageMenuController();
    ~PageMenuController() override;

    Settings& settings() { return settings_; }
    void setDataSource(std::weak_ptr<PageMenuDataSource> dataSource) { dataSource_ = std::move(dataSource); }

    // Rebuilds the menu from the data source, drops the pages it holds and shows page 0.
    void reloadData();
    // Shows page `index` (ignored out of range): its title selected, the paging area on it,
    // the pages within the preload distance made.
    void showPage(long index, bool animated = false);

    long pageCount() const { return static_cast<long>(titles_.size()); }
    // The page shown; -1 with no pages.
    long currentIndex() const { return currentIndex_; }
    // The pages the container holds, by index.
    std::vector<long> loadedPageIndexes() const;
    // The page held at `index`, else null.
    std::shared_ptr<ui::ViewController> pageAt(long index) const;

    const std::shared_ptr<ui::ScrollView>& menuView() const { return menuView_; }
    const std::vector<std::shared_ptr<ui::Button>>& titleButtons() const { return titleButtons_; }
    const std::shared_ptr<ui::View>& underline() const { return underline_; }
    const std::shared_ptr<ui::ScrollView>& pagingView() const { return pagingView_; }

    void initUIView() override;
    void viewDidLayoutSubviews() override;

private:
    class PagingDelegate;

    void buildMenu();
    void layoutMenu();
    void layoutPages();
    void selectTitle(long index);
    void loadPage(long index);
    void dropPages();
    void titleTapped(ui::Control& sender);
    void pagingSettled();

    Settings settings_;
    std::weak_ptr<PageMenuDataSource> dataSource_;
    std::vector<std::string> titles_;
    long currentIndex_ = -1;
    std::map<long, std::shared_ptr<ui::ViewController>> pages_;

    std::shared_ptr<ui::ScrollView> menuView_;
    std::vector<std::shared_ptr<ui::Button>> titleButtons_;
    std::shared_ptr<ui::View> underline_;
    std::shared_ptr<ui::ScrollView> pagingView_;
    std::shared_ptr<PagingDelegate> pagingDelegate_;
};

}  // namespace browse
