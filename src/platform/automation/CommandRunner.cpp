#include "automation/CommandRunner.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "automation/AnswerText.h"
#include "automation/CommandParser.h"
#include "automation/ListDriver.h"
#include "automation/TextInputDriver.h"
#include "automation/TouchDriver.h"
#include "automation/TransitionDriver.h"
#include "automation/ViewDump.h"
#include "automation/ViewFinder.h"
#include "foundation/FileUtil.h"
#include "foundation/Json.h"
#include "foundation/JsonValue.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/ImagePickerController.h"
#include "ui/LoadingHud.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Renderer.h"
#include "ui/ScrollView.h"
#include "ui/TextInput.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace automation {

using namespace ui;
using Result = CommandRunner::Result;

namespace {

Result failure(std::string why) {
    Result result;
    result.ok = false;
    result.error = std::move(why);
    return result;
}

// `what` lies under another view; `cover` names it. The runner looks again until the wait ends.
Result coveredFailure(const std::string& what, const std::string& cover) {
    Result result = failure(what + " is covered" + cover);
    result.covered = true;
    return result;
}

// The commands that touch a view by its id or text, and so wait for a view lying over it to go.
bool touchesAView(Command::Verb verb) {
    return verb == Command::Verb::Tap || verb == Command::Verb::Type || verb == Command::Verb::Clear ||
           verb == Command::Verb::Swipe || verb == Command::Verb::Scroll;
}

std::string secondsText(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g s", seconds);
    return buffer;
}

bool shows(const View& view) {
    return ViewFinder::shownRect(view).has_value();
}

// The views showing `text`, front to back; a view inside another match
// (a button's title label) yields to it.
std::vector<std::shared_ptr<View>> showing(View& root, const std::string& text) {
    auto found =
        ViewFinder::all(root, [&](const View& v) { return v.displayedText() == text && shows(v); });
    std::vector<std::shared_ptr<View>> outermost;
    for (const auto& v : found) {
        const bool inner = std::any_of(found.begin(), found.end(), [&](const auto& o) {
            return o != v && v->isDescendantOf(o.get());
        });
        if (!inner) outermost.push_back(v);
    }
    // The walk visits the views drawn later, nearer the front, later.
    std::reverse(outermost.begin(), outermost.end());
    return outermost;
}

// The view "#id" names: the front-most showing view with that accessibility
// id, else a showing outlet of that name.
std::shared_ptr<View> named(View& root, const std::string& id, std::string& error) {
    auto matches =
        ViewFinder::all(root, [&](const View& v) { return v.accessibilityIdentifier() == id; });
    std::reverse(matches.begin(), matches.end());
    if (auto outlet = ViewFinder::byOutlet(root, id)) matches.push_back(outlet);
    for (const auto& v : matches) {
        if (shows(*v)) return v;
    }
    error = matches.empty() ? "no view " + AnswerText::id(id) : AnswerText::id(id) + " does not show";
    return nullptr;
}

std::string nameOf(const Command& command) {
    return command.id.empty() ? AnswerText::quoted(command.text) : AnswerText::id(command.id);
}

// "X,Y" as a point's place in an answer.
std::string pointText(Point point) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g,%g", point.x, point.y);
    return buffer;
}

std::shared_ptr<View> hitAt(Window& window, Point point) {
    return window.hitTest(window.convertPointFrom(point, nullptr));
}

// Whether a finger at `point` reaches `target`: hit testing picks the target, a
// view inside it, or a view holding it (a label's touch goes to its cell);
// anything else lies over it. So does a waiting overlay shown inside the target
// (on a screen's own view): it swallows the touch.
bool reachesAt(Window& window, const View& target, Point point, std::string& cover) {
    auto hit = hitAt(window, point);
    const bool overlayInside = dynamic_cast<const LoadingHud*>(hit.get()) && hit.get() != &target;
    if (hit && (target.isDescendantOf(hit.get()) || (!overlayInside && hit->isDescendantOf(&target)))) return true;
    cover = hit ? " (a touch there reaches a " + hit->className() + ")" : "";
    return false;
}

// Whether a finger at the middle of what shows of `target` reaches it.
bool reaches(Window& window, const View& target, Point& point, std::string& cover) {
    point = ViewFinder::shownRect(target)->center();
    return reachesAt(window, target, point, cover);
}

// Lets the pushes, pops and presentations a gesture started finish.
void settle() {
    TransitionDriver::finishAll(CommandRunner::kSettleSeconds);
}

// The part of the key window a user sees the visible screen in.
std::shared_ptr<View> screenView(Window& window) {
    auto screen = window.visibleViewController();
    auto view = screen ? screen->view() : nullptr;
    return view && shows(*view) ? view : window.sharedSelf<View>();
}

}  // namespace

std::shared_ptr<CommandRunner> CommandRunner::make() {
    return foundation::Object::create<CommandRunner>();
}

void CommandRunner::teardown() {
    if (waitJob_) foundation::RunLoop::main().cancel(waitJob_);
    waitJob_ = 0;
    for (const auto& timer : deliveries_) timer->invalidate();
    deliveries_.clear();
    foundation::Object::teardown();
}

void CommandRunner::run(const Command& command, Done done) {
    if (isWaiting()) {
        done(failure("a wait is still running"));
        return;
    }
    if (command.verb == Command::Verb::Help) {
        Result result;
        result.output = CommandParser::summary();
        done(std::move(result));
        return;
    }
    if (command.verb == Command::Verb::Quit) {
        Result result;
        result.quit = true;
        done(std::move(result));
        return;
    }
    if (command.verb == Command::Verb::Wait) {
        wait(command.seconds, std::move(done));
        return;
    }
    if (command.verb == Command::Verb::WaitFor || command.verb == Command::Verb::WaitGone ||
        command.verb == Command::Verb::WaitImages) {
        Command scaled = command;
        scaled.seconds *= waitScale();
        waitFor(scaled, foundation::RunLoop::main().now() + scaled.seconds, std::move(done));
        return;
    }
    if (touchesAView(command.verb)) {
        // A view under a waiting overlay or an alert is touched once the cover has gone, as a
        // person waits for it; the app runs on meanwhile, as during `wait TEXT`.
        const double seconds = CommandParser::kDefaultWaitSeconds * waitScale();
        waitFor(command, foundation::RunLoop::main().now() + seconds, std::move(done));
        return;
    }
    if (command.verb == Command::Verb::Receive) {
        done(receive(command));
        return;
    }
    if (command.verb == Command::Verb::Push) {
        done(push(command));
        return;
    }

    auto window = Window::keyWindow();
    if (!window) {
        done(failure("there is no key window"));
        return;
    }
    window->layoutIfNeeded();
    done(act(*window, command));
}

Result CommandRunner::act(Window& window, const Command& command) {
    switch (command.verb) {
        case Command::Verb::Dump:
            return dump(window);
        case Command::Verb::Tap:
            return tap(window, command);
        case Command::Verb::TapAt:
            return tapAt(window, command);
        case Command::Verb::Type:
            return type(window, command);
        case Command::Verb::Clear:
            return clear(window, command);
        case Command::Verb::Back:
            return back(window);
        case Command::Verb::Swipe:
            return swipe(window, command);
        case Command::Verb::Scroll:
            return scroll(window, command);
        case Command::Verb::Screenshot:
            return screenshot(window, command);
        case Command::Verb::Pick:
            return pick(window, command);
        default:
            return failure("unsupported command");
    }
}

Result CommandRunner::dump(Window& window) {
    ViewDump::Options options;
    options.includeLayers = false;
    options.includeHidden = false;
    options.skipEmptyLabels = true;
    Result result;
    if (auto screen = window.visibleViewController())
        result.output = "screen " + screen->className() + "\n";
    // Alerts, toasts and waiting overlays are views over the screens in the
    // key window, so the one tree holds them; secret inputs leave their text out.
    result.output += ViewDump::dump(window, options);
    return result;
}

Result CommandRunner::tap(Window& window, const Command& command) {
    std::vector<std::shared_ptr<View>> targets;
    if (!command.id.empty()) {
        std::string error;
        auto view = named(window, command.id, error);
        if (!view) return failure(error);
        targets.push_back(view);
    } else {
        targets = showing(window, command.text);
        if (targets.empty()) return failure("nothing shows " + AnswerText::quoted(command.text));
    }
    std::string cover;
    for (const auto& target : targets) {
        Point point;
        if (!reaches(window, *target, point, cover)) continue;
        TouchDriver::tapAt(window, point);
        settle();
        return {};
    }
    return coveredFailure(nameOf(command), cover);
}

Result CommandRunner::tapAt(Window& window, const Command& command) {
    const Point point{command.x, command.y};
    const Rect bounds = window.bounds();
    if (!bounds.contains(point)) {
        return failure(pointText(point) + " is outside the window (" + pointText({bounds.width(), bounds.height()}) + ")");
    }
    if (!hitAt(window, point)) return failure("nothing at " + pointText(point) + " takes a touch");
    TouchDriver::tapAt(window, point);
    settle();
    return {};
}

Result CommandRunner::type(Window& window, const Command& command) {
    std::string error;
    auto view = named(window, command.id, error);
    if (!view) return failure(error);
    if (!dynamic_cast<TextInput*>(view.get())) return failure(nameOf(command) + " is not a text input");
    Point point;
    std::string cover;
    if (!reaches(window, *view, point, cover)) return coveredFailure(nameOf(command), cover);
    // The typed text stays out of every answer: the field may be a password's.
    if (!TextInputDriver::type(view, command.text)) return failure(nameOf(command) + " does not take the input focus");
    return {};
}

Result CommandRunner::clear(Window& window, const Command& command) {
    std::string error;
    auto view = named(window, command.id, error);
    if (!view) return failure(error);
    auto* input = dynamic_cast<TextInput*>(view.get());
    if (!input) return failure(nameOf(command) + " is not a text input");
    Point point;
    std::string cover;
    if (!reaches(window, *view, point, cover)) return coveredFailure(nameOf(command), cover);
    if (!TextInputDriver::clear(view)) return failure(nameOf(command) + " does not take the input focus");
    // The field's delegate may keep the text, as it may refuse a key.
    if (!input->text().empty()) return failure(nameOf(command) + " kept its text");
    return {};
}

Result CommandRunner::back(Window& window) {
    auto screen = window.visibleViewController();
    auto navigation = screen ? screen->navigationController() : nullptr;
    // The first screen of a presented container goes back by being dismissed, through its own
    // back arrow (the bar's first left item); there is no edge swipe to fall back on.
    const bool canPop = navigation && navigation->viewControllers().size() >= 2;
    const bool presented = navigation && !canPop && navigation->presentingViewController();
    if (!canPop && !presented) return failure("there is no screen to go back to");
    std::shared_ptr<View> button;
    if (!navigation->isNavigationBarHidden()) {
        const auto& bar = navigation->navigationBar();
        // Screens that draw their own back arrow put it as the bar's first left item, and some
        // of them turn the edge swipe off.
        button = bar->backButton();
        if (!button && !bar->leftViews().empty()) button = bar->leftViews().front();
    }
    Point point;
    std::string cover;
    if (button && shows(*button) && reaches(window, *button, point, cover)) {
        TouchDriver::tapAt(window, point);
    } else if (!canPop) {
        return failure("there is no back control to dismiss the screen with" + cover);
    } else {
        // No back button to tap: the swipe from the container's left edge.
        auto container = navigation->view();
        auto shown = container ? ViewFinder::shownRect(container) : std::nullopt;
        if (!shown) return failure("there is no back button and no screen edge to swipe from");
        const Point from{shown->minX() + NavigationController::kEdgeWidth / 2, shown->midY()};
        TouchDriver::drag(window, from, {from.x + shown->width() * 0.6, from.y});
    }
    settle();
    if (window.visibleViewController() == screen) return failure("the screen stayed" + cover);
    return {};
}

Result CommandRunner::swipe(Window& window, const Command& command) {
    std::shared_ptr<View> target;
    if (command.id.empty()) {
        target = screenView(window);
    } else {
        std::string error;
        target = named(window, command.id, error);
        if (!target) return failure(error);
    }
    const Rect shown = *ViewFinder::shownRect(target);
    // The finger's way, through the middle: a left swipe moves it leftwards.
    Point way;
    switch (command.direction) {
        case Command::Direction::Left:
            way = {-shown.width() * 0.6, 0};
            break;
        case Command::Direction::Right:
            way = {shown.width() * 0.6, 0};
            break;
        case Command::Direction::Up:
            way = {0, -shown.height() * 0.6};
            break;
        case Command::Direction::Down:
            way = {0, shown.height() * 0.6};
            break;
    }
    const Point from = shown.center() + way * -0.5;
    // The finger comes down on the target, not on a view lying over it.
    std::string cover;
    if (!reachesAt(window, *target, from, cover))
        return coveredFailure(command.id.empty() ? "the screen" : nameOf(command), cover);
    TouchDriver::drag(window, from, from + way, 0.2, 8);
    if (auto list = std::dynamic_pointer_cast<ScrollView>(target)) ListDriver::settle(list);
    settle();
    return {};
}

Result CommandRunner::scroll(Window& window, const Command& command) {
    std::string error;
    auto view = named(window, command.id, error);
    if (!view) return failure(error);
    auto list = std::dynamic_pointer_cast<ScrollView>(view);
    if (!list) return failure(nameOf(command) + " is not a list");

    // A row counts once the middle of the view showing the text is in sight.
    auto rowShows = [&] {
        list->layoutIfNeeded();
        return ViewFinder::first(list, [&](const View& v) {
                   if (v.displayedText() != command.text) return false;
                   auto shown = ViewFinder::shownRect(v);
                   return shown && shown->contains(v.convertRect(v.bounds(), nullptr).center());
               }) != nullptr;
    };
    const Size extent = list->bounds().size;
    const Size content = list->contentSize();
    const bool vertical = !(content.width > extent.width && content.height <= extent.height);
    // Forwards (towards the end) first, then back towards the start.
    for (const double direction : {1.0, -1.0}) {
        for (int drag = 0; drag < kMaxScrollDrags; ++drag) {
            if (rowShows()) return {};
            // Each drag starts on the list, not on a view that came over it (a waiting overlay).
            Point point;
            std::string cover;
            if (shows(*list) && !reaches(window, *list, point, cover)) return coveredFailure(nameOf(command), cover);
            const Point before = list->contentOffset();
            // The content follows the finger: it moves against the way the list goes.
            const Point delta = vertical ? Point{0, -direction * extent.height * 0.6}
                                         : Point{-direction * extent.width * 0.6, 0};
            if (!ListDriver::dragAndRest(list, delta)) return failure(nameOf(command) + " does not show");
            const Point after = list->contentOffset();
            if (std::fabs(after.x - before.x) < 0.5 && std::fabs(after.y - before.y) < 0.5) break;
        }
    }
    if (rowShows()) return {};
    return failure("no row of " + AnswerText::id(command.id) + " shows " + AnswerText::quoted(command.text));
}

Result CommandRunner::screenshot(Window& window, const Command& command) {
    const std::vector<uint8_t> png = render(window);
    const std::string what = "cannot write the screenshot to " + AnswerText::quoted(command.text);
    if (png.empty()) return failure(what);
    // Only a regular file, opened without waiting: a named pipe or a device at the path would
    // hold the main loop in open() or write() for as long as nobody reads it.
    const int fd = foundation::FileUtil::openRegular(command.text, O_WRONLY | O_CREAT, 0644);
    if (fd < 0) {
        const bool link = errno == ELOOP;
        const bool other = foundation::FileUtil::exists(command.text) && !foundation::FileUtil::isRegularFile(command.text);
        return failure(what + (link || other ? " (not a regular file)" : ""));
    }
    bool ok = ::ftruncate(fd, 0) == 0;
    for (std::size_t at = 0; ok && at < png.size();) {
        const ssize_t n = ::write(fd, png.data() + at, png.size() - at);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) at += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) ok = false;
    if (!ok) return failure(what);
    return {};
}

namespace {

CommandRunner::Receiver& receiverSlot() {
    static CommandRunner::Receiver receiver;
    return receiver;
}

CommandRunner::ImageProbe& imageProbeSlot() {
    static CommandRunner::ImageProbe probe;
    return probe;
}

double& waitScaleSlot() {
    static double scale = 1;
    return scale;
}

// How many views that show are still waiting for their pictures.
std::size_t picturesAwaited(View& root) {
    const CommandRunner::ImageProbe& probe = imageProbeSlot();
    if (!probe) return 0;
    return ViewFinder::all(root, [&](const View& v) { return probe(v) && shows(v); }).size();
}

// The content of the regular file at `path`, at most kMaxInputBytes: a pipe or a device there
// is never read, nor waited on.
bool readInput(const std::string& path, std::string& content, std::string& error) {
    if (foundation::FileUtil::isRegularFile(path) && foundation::FileUtil::fileSize(path) > CommandRunner::kMaxInputBytes) {
        error = AnswerText::quoted(path) + " is larger than " + std::to_string(CommandRunner::kMaxInputBytes >> 20) + " MB";
        return false;
    }
    auto bytes = foundation::FileUtil::readFile(path);
    if (!bytes) {
        error = "cannot read " + AnswerText::quoted(path) + (foundation::FileUtil::exists(path) ? " (not a regular file)" : "");
        return false;
    }
    content = std::move(*bytes);
    return true;
}

// The JSON a command names: given inline, or the content of the file at the path.
bool jsonSource(const Command& command, std::string& json, std::string& error) {
    if (command.readsFile()) return readInput(command.text, json, error);
    json = command.text;
    return true;
}

}  // namespace

void CommandRunner::setReceiver(Receiver receiver) {
    receiverSlot() = std::move(receiver);
}

void CommandRunner::setImageProbe(ImageProbe probe) {
    imageProbeSlot() = std::move(probe);
}

void CommandRunner::setWaitScale(double scale) {
    waitScaleSlot() = scale >= 1 && std::isfinite(scale) ? scale : 1;
}

double CommandRunner::waitScale() {
    return waitScaleSlot();
}

Result CommandRunner::receive(const Command& command) {
    std::string json;
    std::string error;
    if (!jsonSource(command, json, error)) return failure(error);
    const Receiver receiver = receiverSlot();
    if (!receiver) return failure("this app has no messaging service to receive through");
    if (command.seconds <= 0) {
        const Delivery delivery = receiver(json, std::nullopt);
        return delivery.delivered ? Result{} : failure(delivery.error);
    }
    // The first message now, so that a list the app cannot read is answered at once; the next
    // ones in turn, also while nobody is there to receive them yet.
    const Delivery first = receiver(json, 0);
    if (!first.delivered && !first.nobodyToReach) return failure(first.error);
    auto turn = std::make_shared<std::size_t>(0);
    deliveries_.push_back(foundation::Timer::scheduled(
        command.seconds, true, [receiver, json, turn](foundation::Timer&) { receiver(json, ++*turn); },
        foundation::RunLoopMode::Common));
    return {};
}

std::optional<foundation::JsonValue> CommandRunner::pushPayload(const std::string& source, std::string& error) {
    Command command;
    command.verb = Command::Verb::Push;
    command.text = source;
    std::string json;
    if (!jsonSource(command, json, error)) return std::nullopt;
    foundation::Json payload;
    if (!foundation::parseJson(json, payload)) {
        error = "the push payload is not JSON";
        return std::nullopt;
    }
    if (!payload.is_object()) {
        error = "a push payload is a JSON object";
        return std::nullopt;
    }
    return foundation::JsonValue(std::move(payload));
}

Result CommandRunner::push(const Command& command) {
    std::string error;
    auto payload = pushPayload(command.text, error);
    if (!payload) return failure(error);
    // As the system hands the app a notification that arrived while it runs.
    ui::Application::shared().deliverRemoteNotification(*payload);
    settle();
    return {};
}

Result CommandRunner::pick(Window& window, const Command& command) {
    auto picker = std::dynamic_pointer_cast<ImagePickerController>(window.visibleViewController());
    if (!picker) return failure("nothing to pick for: no photo picker shows");
    if (command.text.empty()) {
        picker->cancel();
        settle();
        return {};
    }
    const auto& offered = picker->mediaTypes();
    if (std::find(offered.begin(), offered.end(), ImagePickerController::kMediaTypeImage) == offered.end())
        return failure("the photo picker offers no pictures");
    std::string bytes;
    std::string error;
    if (!readInput(command.text, bytes, error)) return failure(error);
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    auto picture = Image::fromData(data);
    if (!picture) return failure(AnswerText::quoted(command.text) + " holds no PNG or JPEG picture");
    // A person's choice: the picker tells its delegate, which usually dismisses it.
    picker->finishWithImage(std::move(picture));
    settle();
    return {};
}

void CommandRunner::wait(double seconds, Done done) {
    waitJob_ =
        foundation::RunLoop::main().postAfter(seconds, [weak = weakSelf<CommandRunner>(), done] {
            auto self = weak.lock();
            if (!self) return;
            self->waitJob_ = 0;
            done({});
        });
}

void CommandRunner::waitFor(const Command& command, double deadline, Done done) {
    auto& loop = foundation::RunLoop::main();
    const double left = deadline - loop.now();
    if (auto answer = look(command, left <= 0)) {
        done(std::move(*answer));
        return;
    }
    waitJob_ = loop.postAfter(std::min(kPollSeconds, left),
                              [weak = weakSelf<CommandRunner>(), command, deadline, done] {
                                  auto self = weak.lock();
                                  if (!self) return;
                                  self->waitJob_ = 0;
                                  self->waitFor(command, deadline, done);
                              });
}

std::optional<Result> CommandRunner::look(const Command& command, bool last) {
    auto window = Window::keyWindow();
    if (window) window->layoutIfNeeded();
    if (touchesAView(command.verb)) {
        if (!window) return failure("there is no key window");
        Result result = act(*window, command);
        if (result.covered && !last) return std::nullopt;
        return result;
    }
    bool found = false;
    std::size_t awaited = 0;
    if (window) {
        if (command.verb == Command::Verb::WaitImages) {
            awaited = picturesAwaited(*window);
        } else {
            std::string ignored;
            found = command.id.empty() ? !showing(*window, command.text).empty()
                                       : named(*window, command.id, ignored) != nullptr;
        }
    }
    const bool holds = command.verb == Command::Verb::WaitFor ? found : command.verb == Command::Verb::WaitGone ? !found : awaited == 0;
    if (holds) return Result{};
    if (!last) return std::nullopt;
    const std::string within = " within " + secondsText(command.seconds);
    if (command.verb == Command::Verb::WaitImages) {
        return failure(std::to_string(awaited) + (awaited == 1 ? " picture" : " pictures") + " in view did not load" + within);
    }
    return failure(nameOf(command) + (found ? " did not go" : " did not show") + within);
}

}  // namespace automation
