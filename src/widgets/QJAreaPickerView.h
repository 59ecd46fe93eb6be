#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/LayoutObject.h"
#include "ui/PickerView.h"
#include "ui/PickerViewDataSource.h"
#include "ui/PickerViewDelegate.h"
#include "ui/View.h"
#include "widgets/QJAreaPickerDatasource.h"
#include "widgets/QJAreaPickerDelegate.h"
#include "widgets/QJLocation.h"

namespace widgets {

// Wheels for a province and a city, and in the three-wheel style a district, fed from the
// package's "citydata.json". The choice is kept twice, as names (locate) and as codes
// (locateCode); both records are shared and changed in place by every wheel movement.
//
// The data file is read and parsed in full each time a picker is made. It is an array of
// provinces {"name", "code", "city"}; "city" is an array of cities or a single city object,
// each {"name", "code", "district"}, where "district" is an array, a single object or absent.
// Whatever does not fit reads as empty and never fails: a missing or unreadable file or an
// empty list gives wheels without rows and empty names and codes (with a debug line); an entry
// that is not an object, or lacks a key, reads as an empty name or code; a province without
// cities empties the city.
//
// The delegate is held weakly and hears every wheel movement (never the initial choice) and
// each confirmation. Main thread only.
class QJAreaPickerView : public ui::View,
                         public ui::LayoutObject,
                         public ui::PickerViewDataSource,
                         public ui::PickerViewDelegate {
    QV_VIEW_CLASS(QJAreaPickerView, View)
public:
    // pickerStyle: province, city and district; any other value: province and city.
    static constexpr int kStyleProvinceCityDistrict = 1;
    static constexpr int kStyleProvinceCity = 0;
    static constexpr const char* kLayoutName = "QJAreaPickerView";
    static constexpr const char* kDataName = "citydata";
    static constexpr const char* kDataType = "json";
    // The district name after a movement to a city without districts.
    static constexpr const char* kOtherDistrict = "其他";
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kHeight = ui::PickerView::kDefaultHeight;

    struct Area {
        std::string name;
        std::string code;
    };
    struct City {
        std::string name;
        std::string code;
        std::vector<Area> districts;
    };
    struct Province {
        std::string name;
        std::string code;
        std::vector<City> cities;
    };

    // Builds the picker from the interface layout "QJAreaPickerView" (registered with
    // registerLayout() when the registry has none), hides the layout's buttons, loads the data
    // file and sets the initial choice. Null (logged) when the layout gives no picker.
    static std::shared_ptr<QJAreaPickerView> initWithStyle(int style, std::weak_ptr<QJAreaPickerDelegate> delegate,
                                                           std::weak_ptr<QJAreaPickerDatasource> datasource);
    // The picker's own layout: the picker (screen width x 216) holding its wheel view and two
    // buttons, connected to the outlets and actions below.
    static void registerLayout();
    // The data file's provinces ("citydata.json" from the package); empty, with a debug line,
    // when the file is missing, unreadable or not a list.
    static std::vector<Province> loadProvinces();

    explicit QJAreaPickerView(const ui::Rect& frame = {});
    ~QJAreaPickerView() override;

    std::shared_ptr<QJAreaPickerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QJAreaPickerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<QJAreaPickerDatasource> datasource() const { return datasource_.lock(); }
    void setDatasource(std::weak_ptr<QJAreaPickerDatasource> datasource) { datasource_ = std::move(datasource); }
    int pickerStyle() const { return pickerStyle_; }
    bool hasDistrictWheel() const { return pickerStyle_ == kStyleProvinceCityDistrict; }

    // The current choice as names and as codes, made on first use.
    const std::shared_ptr<QJLocation>& locate();
    const std::shared_ptr<QJLocation>& locateCode();

    // From the layout (weak).
    std::shared_ptr<ui::PickerView> locatePicker() const { return outlet<ui::PickerView>("locatePicker"); }
    std::shared_ptr<ui::Button> confirmButton() const { return outlet<ui::Button>("confirmButton"); }
    std::shared_ptr<ui::Button> cancelButton() const { return outlet<ui::Button>("cancelButton"); }

    // Reports the current choice to the delegate; the picker stays.
    void confirm();
    // The layout buttons' actions: confirm and close, or close.
    void confirmClicked();
    void cancelClicked();
    // Slides up from below `view`'s bottom edge until its bottom meets the view's bottom.
    void showInView(const std::shared_ptr<ui::View>& view);
    // Slides down by its height and leaves its superview.
    void cancelPicker();

    // PickerViewDataSource / PickerViewDelegate
    int numberOfComponentsInPickerView(ui::PickerView& picker) override;
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::string titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
    void loadData();
    void chooseInitial();
    const std::vector<City>& cities() const;
    const std::vector<Area>& areas() const;
    void takeCity(long index);
    void takeDistrictAfterMovement(long index);
    void resetWheel(int component);

    std::weak_ptr<QJAreaPickerDelegate> delegate_;
    std::weak_ptr<QJAreaPickerDatasource> datasource_;
    int pickerStyle_ = kStyleProvinceCity;
    std::shared_ptr<QJLocation> locate_;
    std::shared_ptr<QJLocation> locateCode_;
    std::vector<Province> provinces_;
    long province_ = -1;  // whose cities the city wheel lists
    long city_ = -1;      // whose districts the district wheel lists
};

}  // namespace widgets
