/*
 * Builds an area picker from a registered layout, reads the province, city and district tree from
 * the package's data file into provinces_, and serves as its wheel view's own data source and
 * delegate. Two indexes choose the lists on screen: province_ picks whose cities the city wheel
 * shows, and city_ picks whose districts the district wheel shows. cities() and areas() derive
 * those lists and give an empty list for an index out of range. Each wheel movement updates the
 * indexes, resets the wheels to its right, rewrites the shared name and code records, then tells
 * the delegate.
 */
#include "widgets/QJAreaPickerView.h"

#include <nlohmann/json.hpp>

#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "foundation/Json.h"
#include "foundation/Log.h"
#include "ui/LayoutBuilder.h"
#include "ui/LayoutRegistry.h"
#include "ui/Screen.h"
#include "ui/ViewAnimation.h"

namespace widgets {

namespace {

// Cancel sits at the top left and confirm at the top right, so on a 375-wide screen confirm starts
// at x 315.
constexpr double kButtonWidth = 60;
constexpr double kButtonHeight = 44;

std::string textOf(const foundation::Json& entry, std::string_view key) {
    // When jsonText yields no value, the name or code is an empty string.
    return foundation::jsonText(entry, key).value_or(std::string());
}

// A list under `key`: an array's elements, or a single object as a list of one.
std::vector<const foundation::Json*> listOf(const foundation::Json& entry, std::string_view key) {
    const foundation::Json& value = foundation::jsonMember(entry, key);
    std::vector<const foundation::Json*> out;
    if (value.is_array()) {
        // The pointers point into `entry`, so they are used only while the parsed root lives, as
        // in loadProvinces; anything but an array or an object gives an empty list.
        for (const auto& element : value) out.push_back(&element);
    } else if (value.is_object()) {
        out.push_back(&value);
    }
    return out;
}

template <class T>
const T* at(const std::vector<T>& list, long index) {
    // Null for a negative index or one past the end, so -1 and 3 both give null for a list of
    // three.
    return index >= 0 && index < static_cast<long>(list.size()) ? &list[index] : nullptr;
}

}  // namespace

// --- creation ------------------------------------------------------------------------------

void QJAreaPickerView::registerLayout() {
    ui::LayoutRegistry::shared().add(kLayoutName, [](ui::LayoutBuilder& b) {
        const double width = ui::Screen::main().bounds().width();
        auto picker = b.topLevel(foundation::Object::create<QJAreaPickerView>(ui::Rect{0, 0, width, kHeight}));
        auto wheel = b.add(ui::PickerView::make({0, 0, width, kHeight}));
        // The wheel follows the picker's size, and the confirm button keeps its right margin as
        // the picker widens.
        wheel->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        picker->addSubview(wheel);
        auto cancel = b.add(ui::Button::make(ui::Button::Type::Custom, {0, 0, kButtonWidth, kButtonHeight}));
        cancel->setTitle("取消");
        picker->addSubview(cancel);
        auto confirm =
            b.add(ui::Button::make(ui::Button::Type::Custom, {width - kButtonWidth, 0, kButtonWidth, kButtonHeight}));
        confirm->setTitle("确定");
        confirm->setAutoresizingMask(FlexibleLeftMargin);
        picker->addSubview(confirm);
        // These names match the outlet lookups in the header and the actions defined in the
        // constructor.
        b.outlet(picker, "locatePicker", wheel);
        b.outlet(picker, "cancelButton", cancel);
        b.outlet(picker, "confirmButton", confirm);
        b.action(cancel, ui::ControlEvent::TouchUpInside, picker, "cancelClicked:");
        b.action(confirm, ui::ControlEvent::TouchUpInside, picker, "confirmClicked:");
    });
}

std::shared_ptr<QJAreaPickerView> QJAreaPickerView::initWithStyle(int style,
                                                                 std::weak_ptr<QJAreaPickerDelegate> delegate,
                                                                 std::weak_ptr<QJAreaPickerDatasource> datasource) {
    auto& registry = ui::LayoutRegistry::shared();
    // A layout already registered under this name is used as is.
    if (!registry.contains(kLayoutName)) registerLayout();
    auto picker = registry.load<QJAreaPickerView>(kLayoutName);
    if (!picker) {
        QV_LOG("area picker: the layout gave no picker");
        return nullptr;
    }
    picker->delegate_ = std::move(delegate);
    picker->pickerStyle_ = style;
    picker->datasource_ = std::move(datasource);
    if (auto wheel = picker->locatePicker()) {
        // The picker answers its own wheel, reading provinces_ and the two indexes.
        wheel->setDataSource(picker);
        wheel->setDelegate(picker);
    }
    // The layout's buttons start hidden; a host shows them, or calls confirm and cancelPicker
    // itself.
    if (auto button = picker->confirmButton()) button->setHidden(true);
    if (auto button = picker->cancelButton()) button->setHidden(true);
    // The data is loaded before chooseInitial, which reads provinces_ and, through
    // hasDistrictWheel, the style set above.
    picker->loadData();
    picker->chooseInitial();
    return picker;
}

QJAreaPickerView::QJAreaPickerView(const ui::Rect& frame) : ui::View(frame) {
    // The action names must match those the layout wires to the buttons.
    defineAction("confirmClicked:", [this](ui::Control&) { confirmClicked(); });
    defineAction("cancelClicked:", [this](ui::Control&) { cancelClicked(); });
}

QJAreaPickerView::~QJAreaPickerView() {
    delegate_.reset();
    datasource_.reset();
}

std::vector<QJAreaPickerView::Province> QJAreaPickerView::loadProvinces() {
    const auto path = foundation::Bundle::main().pathForResource(kDataName, kDataType);
    if (!path) {
        QV_LOG("area picker: the package has no citydata.json");
        return {};
    }
    const auto text = foundation::FileUtil::readFile(*path);
    foundation::Json root;
    // Each failure gives an empty list, so every wheel has zero rows and the initial names and
    // codes are empty.
    if (!text || !foundation::parseJson(*text, root) || !root.is_array()) {
        QV_LOG("area picker: citydata.json is unreadable or not a list");
        return {};
    }
    if (root.empty()) QV_LOG("area picker: citydata.json lists no province");
    std::vector<Province> provinces;
    provinces.reserve(root.size());
    for (const auto& p : root) {
        Province province{textOf(p, "name"), textOf(p, "code"), {}};
        for (const auto* c : listOf(p, "city")) {
            City city{textOf(*c, "name"), textOf(*c, "code"), {}};
            for (const auto* d : listOf(*c, "district")) city.districts.push_back({textOf(*d, "name"), textOf(*d, "code")});
            province.cities.push_back(std::move(city));
        }
        provinces.push_back(std::move(province));
    }
    return provinces;
}

void QJAreaPickerView::loadData() { provinces_ = loadProvinces(); }

const std::shared_ptr<QJLocation>& QJAreaPickerView::locate() {
    // Made on first use and kept, so every caller holding the returned pointer sees later changes
    // in place.
    if (!locate_) locate_ = std::make_shared<QJLocation>();
    return locate_;
}

const std::shared_ptr<QJLocation>& QJAreaPickerView::locateCode() {
    if (!locateCode_) locateCode_ = std::make_shared<QJLocation>();
    return locateCode_;
}

// --- choice --------------------------------------------------------------------------------

const std::vector<QJAreaPickerView::City>& QJAreaPickerView::cities() const {
    static const std::vector<City> none;
    // The city list follows province_; until chooseInitial runs, that index is -1, which gives the
    // empty list.
    const Province* p = at(provinces_, province_);
    return p ? p->cities : none;
}

const std::vector<QJAreaPickerView::Area>& QJAreaPickerView::areas() const {
    static const std::vector<Area> none;
    // The district list follows city_ within the current province's cities.
    const City* c = at(cities(), city_);
    return c ? c->districts : none;
}

// Chooses the first province and the first city, and in the three-wheel style the first district;
// the delegate is not told.
void QJAreaPickerView::chooseInitial() {
    province_ = 0;
    city_ = 0;
    const Province* p = at(provinces_, province_);
    locate()->state = p ? p->name : std::string();
    locateCode()->state = p ? p->code : std::string();
    takeCity(0);
    if (!hasDistrictWheel()) return;
    // A city without districts leaves the district empty here, unlike a later movement, which
    // writes kOtherDistrict.
    const Area* d = at(areas(), 0);
    locate()->district = d ? d->name : std::string();
    locateCode()->district = d ? d->code : std::string();
}

void QJAreaPickerView::takeCity(long index) {
    // A province without cities empties the city rather than keep another province's.
    const City* c = at(cities(), index);
    locate()->city = c ? c->name : std::string();
    locateCode()->city = c ? c->code : std::string();
}

void QJAreaPickerView::takeDistrictAfterMovement(long index) {
    // After a movement, a city without districts reads as kOtherDistrict by name and as an empty
    // code.
    if (areas().empty()) {
        locate()->district = kOtherDistrict;
        locateCode()->district.clear();
        return;
    }
    const Area* d = at(areas(), index);
    locate()->district = d ? d->name : std::string();
    locateCode()->district = d ? d->code : std::string();
}

// Moves the wheel back to its first row, matching the index 0 its caller takes, and reloads its
// rows from the lists that the updated indexes now select.
void QJAreaPickerView::resetWheel(int component) {
    auto wheel = locatePicker();
    if (!wheel) return;
    wheel->selectRow(0, component, true);
    wheel->reloadComponent(component);
}

void QJAreaPickerView::didSelectRow(ui::PickerView&, int row, int component) {
    if (hasDistrictWheel()) {
        // The indexes change before resetWheel, because reloading asks numberOfRowsInComponent and
        // titleForRow, which read cities() and areas() through them.
        if (component == 0) {
            province_ = row;
            city_ = 0;
            resetWheel(1);
            resetWheel(2);
            const Province* p = at(provinces_, province_);
            locate()->state = p ? p->name : std::string();
            locateCode()->state = p ? p->code : std::string();
            takeCity(0);
            // A new province takes its first city and that city's first district, matching the
            // wheels reset above.
            takeDistrictAfterMovement(0);
        } else if (component == 1) {
            city_ = row;
            resetWheel(2);
            takeCity(row);
            QV_LOG("area picker: city code " + locateCode()->city);
            takeDistrictAfterMovement(0);
        } else if (component == 2) {
            // Only the district name and code change; the indexes and the other wheels stay as
            // they are.
            takeDistrictAfterMovement(row);
        }
    } else if (component == 0) {
        province_ = row;
        city_ = 0;
        // In the two-wheel style only the city wheel follows the province.
        resetWheel(1);
        const Province* p = at(provinces_, province_);
        locate()->state = p ? p->name : std::string();
        locateCode()->state = p ? p->code : std::string();
        takeCity(0);
    } else if (component == 1) {
        city_ = row;
        takeCity(row);
    }
    // Every movement, in either style, ends by telling the delegate, after the records are up to
    // date.
    if (auto listener = delegate()) listener->pickerDidChaneStatus(*this);
}

// --- wheels --------------------------------------------------------------------------------

int QJAreaPickerView::numberOfComponentsInPickerView(ui::PickerView&) { return hasDistrictWheel() ? 3 : 2; }

int QJAreaPickerView::numberOfRowsInComponent(ui::PickerView&, int component) {
    switch (component) {
        case 0: return static_cast<int>(provinces_.size());
        case 1: return static_cast<int>(cities().size());
        // The two-wheel style reports no districts, even if asked about a third wheel.
        case 2: return hasDistrictWheel() ? static_cast<int>(areas().size()) : 0;
        default: return 0;
    }
}

std::string QJAreaPickerView::titleForRow(ui::PickerView&, int row, int component) {
    switch (component) {
        case 0: {
            // An out-of-range row gives an empty title rather than failing.
            const Province* p = at(provinces_, row);
            return p ? p->name : std::string();
        }
        case 1: {
            const City* c = at(cities(), row);
            return c ? c->name : std::string();
        }
        case 2: {
            const Area* d = hasDistrictWheel() ? at(areas(), row) : nullptr;
            return d ? d->name : std::string();
        }
        default: return {};
    }
}

// --- host operations -----------------------------------------------------------------------

void QJAreaPickerView::confirm() {
    if (auto listener = delegate()) listener->onConfirmClicked(*this);
}

void QJAreaPickerView::confirmClicked() {
    // The delegate hears the choice before the picker slides away.
    confirm();
    cancelPicker();
}

void QJAreaPickerView::cancelClicked() { cancelPicker(); }

void QJAreaPickerView::showInView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    // With a 600-high view and a 216-high picker, the picker starts at y 600, below the view, and
    // slides to y 384.
    const double height = frame().height();
    const double viewHeight = view->bounds().height();
    setFrame({0, viewHeight, ui::Screen::main().bounds().width(), height});
    view->addSubview(sharedSelf<QJAreaPickerView>());
    ui::ViewAnimation::animate(kSlideDuration, [&] {
        setFrame({0, viewHeight - height, frame().width(), height});
    });
}

void QJAreaPickerView::cancelPicker() {
    // The completion holds only a weak pointer, so it removes the picker from its superview only
    // while the picker still exists.
    std::weak_ptr<QJAreaPickerView> weak = weakSelf<QJAreaPickerView>();
    ui::ViewAnimation::animate(
        kSlideDuration, [this] { setFrame(frame().offsetBy(0, frame().height())); },
        [weak](bool) {
            if (auto self = weak.lock()) self->removeFromSuperview();
        });
}

}  // namespace widgets
