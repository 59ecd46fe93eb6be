#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "support/ControllerProbe.h"
#include "support/UiTest.h"
#include "ui/Window.h"

namespace qvtest {

// Fixture for controller and container tests: UiTest plus a key, visible
// ui::Window, a lifecycle log for probes, the debug log captured (at the
// debug level, whatever the default) and the appearance registry and
// application object reset around each test.
class ControllerTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::shared_ptr<ui::Window>& appWindow() const { return appWindow_; }
    std::shared_ptr<ControllerProbe> probe(const std::string& name) { return ControllerProbe::make(name, events_); }
    // A probe made the window's root and shown, with its appearance events cleared.
    std::shared_ptr<ControllerProbe> showRoot(const std::string& name) {
        auto root = probe(name);
        appWindow_->setRootViewController(root);
        runUntilIdle();
        events_->clear();
        return root;
    }
    std::vector<std::string>& events() { return *events_; }
    // Debug lines written since the test began (or the last clearLog), from
    // any thread.
    std::vector<std::string> logLines() const;
    void clearLog();
    bool logged(const std::string& part) const;

private:
    struct CapturedLog {
        mutable std::mutex mutex;
        std::vector<std::string> lines;
    };

    std::shared_ptr<ui::Window> appWindow_;
    std::shared_ptr<std::vector<std::string>> events_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<CapturedLog> log_ = std::make_shared<CapturedLog>();
    foundation::Log::Level savedLevel_ = foundation::Log::Level::Debug;
};

}  // namespace qvtest

using qvtest::ControllerTest;
