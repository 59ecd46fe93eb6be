// The quenvox executable.
//
//   quenvox [--script FILE]                          runs the console (the script's commands,
//                                                    then standard input's) until quit, end of
//                                                    input or SIGINT/SIGTERM
//   quenvox --push FILE|JSON [...]                   launches as a tap on that push notification
//                                                    would: the payload (a JSON object) is the
//                                                    launch's remote notification
//   quenvox --screenshot FILE.png [--after SECONDS]  runs for SECONDS real seconds (default 1),
//                                                    saves the key window as a PNG and exits
//   quenvox --first-frame                            launches, draws the key window once at
//                                                    the screen's scale and exits (for timing
//                                                    the launch)
//   quenvox --help                                   lists the options and console commands
//
// Exit status: 0 on success; 1 when there is no key window to capture or the
// file cannot be written, or a script command failed; 2 when the arguments
// are unusable or the script cannot be read.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppRegistration.h"
#include "app/Console.h"
#include "app/RoomViewerSeeds.h"
#include "automation/CommandRunner.h"
#include "automation/Pace.h"
#include "foundation/ExitGate.h"
#include "foundation/RunLoop.h"
#include "foundation/StopSignalWatcher.h"
#include "im/LocalImService.h"
#include "live/LiveVideoFactory.h"
#include "live/LiveWorkers.h"
#include "shell/AppDelegate.h"
#include "shell/ButtonExtension.h"
#include "ui/Application.h"
#include "ui/LaunchOptions.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

struct CommandLine {
    std::optional<std::string> screenshotPath;
    std::optional<std::string> pushPath;
    double after = 1.0;
    bool firstFrame = false;
    std::optional<std::string> scriptPath;
    bool help = false;
    std::string error;  // set when the arguments are unusable
};

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    bool afterGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--first-frame") {
            line.firstFrame = true;
            continue;
        }
        if (arg == "--help") {
            line.help = true;
            continue;
        }
        if (arg != "--screenshot" && arg != "--after" && arg != "--script" && arg != "--push") {
            continue;  // left to the application
        }
        if (i + 1 >= argc) {
            line.error = arg + " needs a value";
            return line;
        }
        const std::string value = argv[++i];
        if (arg == "--script") {
            line.scriptPath = value;
        } else if (arg == "--push") {
            line.pushPath = value;
        } else if (arg == "--screenshot") {
            if (value.empty()) {
                line.error = "--screenshot needs a file name";
                return line;
            }
            line.screenshotPath = value;
        } else {
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0) {
                line.error = "--after needs a number of seconds, 0 or more";
                return line;
            }
            line.after = seconds;
            afterGiven = true;
        }
    }
    if (afterGiven && !line.screenshotPath) line.error = "--after only goes with --screenshot";
    if (line.firstFrame && line.screenshotPath) line.error = "--first-frame and --screenshot exclude each other";
    if (line.scriptPath && (line.firstFrame || line.screenshotPath)) {
        line.error = "--script goes with neither --screenshot nor --first-frame";
    }
    return line;
}

// How long the app may take to end after SIGINT or SIGTERM before it is ended outright.
constexpr double kStopGraceSeconds = 3;
// How long the exit waits for live-video workers that the closing screens stopped (a worker
// blocked on a connection is interrupted by its stop).
constexpr double kLiveWorkersGraceSeconds = 5;

// The delegate's launch makes the window and chooses the first screen.
std::shared_ptr<ui::ApplicationDelegate> makeDelegate() { return shell::AppDelegate::make(); }

// Renders the key window at one pixel per point into `path`.
int saveKeyWindow(const std::string& path) {
    auto window = ui::Application::shared().keyWindow();
    if (!window) {
        std::cerr << "quenvox: no key window to capture\n";
        return 1;
    }
    const std::vector<uint8_t> png = ui::render(*window);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (png.empty() || !out) {
        std::cerr << "quenvox: cannot write the screenshot to " << path << "\n";
        return 1;
    }
    return 0;
}

// Draws the key window once, as the first frame on the device's screen would be drawn.
int drawKeyWindowOnce() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) {
        std::cerr << "quenvox: no key window to draw\n";
        return 1;
    }
    ui::Renderer::Options options;
    options.scale = ui::Screen::main().scale();
    const image::Bitmap frame = ui::Renderer::renderBitmap(*window, options);
    return frame.width() > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (!commandLine.error.empty()) {
        std::cerr << "quenvox: " << commandLine.error << "\n"
                  << "usage: quenvox [--push FILE] [--script FILE | --screenshot FILE.png [--after SECONDS] | --first-frame]\n"
                  << "       quenvox --help lists the options and the console's commands\n";
        return 2;
    }
    if (commandLine.help) {
        std::cout << app::Console::help();
        return 0;
    }
    ui::LaunchOptions launchOptions;
    if (commandLine.pushPath) {
        std::string error;
        launchOptions.remoteNotification = automation::CommandRunner::pushPayload(*commandLine.pushPath, error);
        if (!launchOptions.remoteNotification) {
            std::cerr << "quenvox: " << error << "\n";
            return 2;
        }
    }

    // Before any thread starts, so that only the watcher below receives the stop signals.
    foundation::StopSignalWatcher::blockStopSignals();

    auto& loop = foundation::RunLoop::main();

    // A console command letting time pass, or typing, returns at once; the loop ends at its next
    // turn and the screens close in order. Whatever still holds the main thread (a command that
    // cannot see the stop) does not keep the app alive: past the grace period it ends as the
    // signal would have ended it.
    const foundation::StopSignalWatcher stopSignals(
        [](int) {
            automation::Pace::interrupt();
            foundation::RunLoop::main().stop();
        },
        kStopGraceSeconds);

    int status = 0;
    std::unique_ptr<app::Console> console;
    if (commandLine.firstFrame) {
        // Posted before the launch: it runs on the loop's first turn, after the launch has set
        // up the first screen.
        loop.post([&status, &loop] {
            status = drawKeyWindowOnce();
            loop.stop();
        });
    } else if (commandLine.screenshotPath) {
        loop.postAfter(commandLine.after, [&status, &loop, path = *commandLine.screenshotPath] {
            status = saveKeyWindow(path);
            loop.stop();
        });
    } else {
        std::string error;
        console = app::Console::start(commandLine.scriptPath, error);
        if (!console) {
            std::cerr << "quenvox: " << error << "\n";
            return 2;
        }
    }

    livevideo::LiveVideoFactory::logVersion();  // the live layer is linked; FFmpeg opens on first use
    // Every button of the app answers touches in at least 44 x 44 points.
    shell::ButtonExtension::installMinimumTouchArea();
    // What the app's parts provide each other, before the first screen.
    const auto registrations = shell::AppRegistration::registerAll();
    // The rooms' viewers on other devices, so that a room's header counts them as its card does.
    app::RoomViewerSeeds::seed(*im::LocalImService::shared());
    ui::Application::run(argc, argv, makeDelegate, launchOptions);
    // The screens have closed and stopped their players and publishers: their workers end now,
    // not while the process exits.
    if (!livevideo::LiveWorkers::waitUntilIdle(kLiveWorkersGraceSeconds))
        std::cerr << "quenvox: a live-video worker did not end in time\n";
    // The shared client's network thread and the global queue's workers outlive main: nothing
    // may run there (a reply read, a background job) while the exit destroys static objects.
    foundation::ExitGate::close();
    // The console's reader and the signal watcher are joined as they go, before main returns.
    return console ? console->session()->exitStatus() : status;
}
