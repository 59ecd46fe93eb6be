#include "support/ControllerTest.h"

#include "foundation/Log.h"
#include "ui/Appearance.h"
#include "ui/Application.h"

void ControllerTest::SetUp() {
    UiTest::SetUp();
    ui::Appearance::reset();
    ui::Application::shared().reset();
    auto lines = logLines_;
    foundation::Log::setCapture([lines](const std::string& line) { lines->push_back(line); });
    appWindow_ = ui::Window::make();
    appWindow_->makeKeyAndVisible();
}

void ControllerTest::TearDown() {
    appWindow_.reset();
    foundation::Log::setCapture({});
    ui::Application::shared().reset();
    ui::Appearance::reset();
    UiTest::TearDown();
}

bool ControllerTest::logged(const std::string& part) const {
    for (auto& l : *logLines_) {
        if (l.find(part) != std::string::npos) return true;
    }
    return false;
}
