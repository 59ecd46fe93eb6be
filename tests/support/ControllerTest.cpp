/*
 * Sets up and tears down the controller test fixture: SetUp resets shared UI state, raises logging
 * to debug and sends each line into a mutex-guarded buffer, then shows a key window, and TearDown
 * undoes this in reverse order. logLines copies the buffer under the lock, so logged can scan it
 * while other threads keep writing.
 */
#include "support/ControllerTest.h"

#include "ui/Appearance.h"
#include "ui/Application.h"

namespace qvtest {

void ControllerTest::SetUp() {
    UiTest::SetUp();
    ui::Appearance::reset();
    ui::Application::shared().reset();
    savedLevel_ = foundation::Log::level();
    foundation::Log::setLevel(foundation::Log::Level::Debug);
    // The capture holds its own copy of the shared pointer, so the buffer outlives the fixture as
    // long as the capture stays installed.
    auto log = log_;
    foundation::Log::setCapture([log](const std::string& line) {
        std::lock_guard<std::mutex> lock(log->mutex);
        log->lines.push_back(line);
    });
    appWindow_ = ui::Window::make();
    appWindow_->makeKeyAndVisible();
}

void ControllerTest::TearDown() {
    appWindow_.reset();
    foundation::Log::setCapture({});
    foundation::Log::setLevel(savedLevel_);
    ui::Application::shared().reset();
    ui::Appearance::reset();
    UiTest::TearDown();
}

std::vector<std::string> ControllerTest::logLines() const {
    std::lock_guard<std::mutex> lock(log_->mutex);
    return log_->lines;
}

void ControllerTest::clearLog() {
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->lines.clear();
}

bool ControllerTest::logged(const std::string& part) const {
    for (const auto& line : logLines()) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace qvtest
