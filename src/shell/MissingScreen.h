#pragma once

#include <memory>
#include <string>

#include "shell/BaseViewController.h"

namespace shell {

// A plain base screen standing in for a screen whose subsystem has not filled its factory
// (ScreenRegistry): it answers the missing class's name to className() and to kind-of tests,
// and its view carries the name as accessibility id (dumps and scripts find it). It shows
// nothing else and calls no server.
class MissingScreen : public BaseViewController {
public:
    static std::shared_ptr<MissingScreen> make(std::string name) {
        return foundation::Object::create<MissingScreen>(std::move(name));
    }
    explicit MissingScreen(std::string name) : name_(std::move(name)) {}

    // `made` when there is one; else a stand-in named `name`, with a debug line saying so.
    static std::shared_ptr<ui::ViewController> madeOrStandIn(std::shared_ptr<ui::ViewController> made,
                                                             const std::string& name);

    const std::string& missingClassName() const { return name_; }
    std::string className() const override { return name_; }
    bool isKindOfClassNamed(std::string_view name) const override {
        return name == name_ || name == "MissingScreen" || BaseViewController::isKindOfClassNamed(name);
    }

    void initUIView() override;

private:
    std::string name_;
};

}  // namespace shell
