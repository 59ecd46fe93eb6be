#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/ControllerProbe.h"
#include "support/UiTest.h"
#include "ui/Window.h"

// Fixture for controller and container tests: UiTest plus a key, visible
// ui::Window, a lifecycle log for probes, captured debug lines, and the
// appearance registry and application object reset around each test.
class ControllerTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::shared_ptr<ui::Window>& appWindow() const { return appWindow_; }
    std::shared_ptr<ui::testing::ControllerProbe> probe(const std::string& name) {
        return ui::testing::ControllerProbe::make(name, events_);
    }
    // A probe made the window's root and shown, with its appearance events cleared.
    std::shared_ptr<ui::testing::ControllerProbe> showRoot(const std::string& name) {
        auto root = probe(name);
        appWindow_->setRootViewController(root);
        runUntilIdle();
        events_->clear();
        return root;
    }
    std::vector<std::string>& events() { return *events_; }
    // Debug lines written since the test began (or the last clear).
    std::vector<std::string>& logLines() { return *logLines_; }
    bool logged(const std::string& part) const;

private:
    std::shared_ptr<ui::Window> appWindow_;
    std::shared_ptr<std::vector<std::string>> events_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<std::string>> logLines_ = std::make_shared<std::vector<std::string>>();
};
