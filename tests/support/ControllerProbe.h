#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/QvTest.h"
#include "ui/ViewController.h"

namespace qvtest {

// A screen that writes its lifecycle into a shared log as "<name>.<event>",
// e.g. "a.load", "a.willAppear", "a.didDisappear(moving)", "a.didDisappear(dismissed)".
class ControllerProbe : public ui::ViewController {
    QV_VIEW_CLASS(ControllerProbe, ui::ViewController)

public:
    using Log = std::vector<std::string>;

    static std::shared_ptr<ControllerProbe> make(std::string name, std::shared_ptr<Log> log) {
        return foundation::Object::create<ControllerProbe>(std::move(name), std::move(log));
    }
    ControllerProbe(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}

    const std::string& name() const { return name_; }
    int loadCount() const { return loads_; }
    int memoryWarnings() const { return warnings_; }
    // Was this screen the navigation container's top and visible screen when its view loaded?
    bool wasTopWhenLoaded() const { return topWhenLoaded_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override { note("willAppear", animated); }
    void viewDidAppear(bool animated) override { note("didAppear", animated); }
    void viewWillDisappear(bool animated) override { note("willDisappear", animated); }
    void viewDidDisappear(bool animated) override;
    void didReceiveMemoryWarning() override { ++warnings_; }

private:
    void note(const std::string& event, bool animated);

    std::string name_;
    std::shared_ptr<Log> log_;
    int loads_ = 0;
    int warnings_ = 0;
    bool topWhenLoaded_ = false;
};

}  // namespace qvtest
