/*
 * Turns the command line into Options and runs the demo streams on the main run loop. parse checks
 * each flag and fills Options. run loads the media module, then either starts the local server or
 * takes the given base URL. It makes one Feed per stream name, each pushing to baseUrl/name and
 * starting again kRestartDelay after its push closes or fails. Once every Feed has reported
 * PushStarted, the ready line is printed once; with --check, one Probe player per stream is then
 * polled every 0.1 s until all play or kCheckTimeout passes. After the loop stops, players, feeds,
 * workers and the server are shut down, and State::status is returned.
 */
#include "StreamProgram.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "live/LiveMediaModule.h"
#include "live/LivePlayer.h"
#include "live/LivePusher.h"
#include "live/LiveUrl.h"
#include "live/LiveVideoFactory.h"
#include "live/LiveWorkers.h"
#include "live/MediaServer.h"

namespace stream {

namespace {

using namespace livevideo;

// Seconds before a push that ended is started again.
constexpr double kRestartDelay = 2.0;
// How long --check waits for every stream to show a picture.
constexpr double kCheckTimeout = 30.0;

// Base-10 strtol that accepts only a whole string inside [low, high] and leaves out untouched on
// failure. For example, "8080" with 0..65535 gives 8080, and "80x" fails because end stops at 'x'.
// An overflowing value comes back as LONG_MAX or LONG_MIN, which falls outside the range and is
// rejected.
bool parseInt(const std::string& text, int low, int high, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

// One pushed stream: started again kRestartDelay after it ends.
class Feed : public LivePushListener, public std::enable_shared_from_this<Feed> {
public:
    // Each Feed owns its own pusher, built from its own copy of the push config.
    Feed(std::string name, std::string url, std::shared_ptr<LivePushConfig> config)
        : name_(std::move(name)), url_(std::move(url)), pusher_(LiveVideoFactory::makePusher(std::move(config))) {}

    // The listener is a weak pointer, so the pusher does not keep the Feed alive. weak_from_this
    // is only non-empty because every Feed is made with make_shared.
    void start() {
        pusher_->setListener(weak_from_this());
        pusher_->startPush(url_);
    }
    // stopped_ is set before stopPush, so a retry that is already posted finds it and does not
    // push again.
    void stop() {
        stopped_ = true;
        pusher_->stopPush();
    }
    bool hasStarted() const { return started_; }
    const std::string& name() const { return name_; }

    // PushStarted marks the feed started and runs onStarted. Only ConnectionClosed and PushFailed
    // schedule a retry, and every other code is ignored. started_ stays true after a failure, so
    // readiness is never withdrawn.
    void onPushEvent(int code, const LiveParams& params) override {
        if (code == PushEvent::PushStarted) {
            started_ = true;
            std::cerr << "quenvox-stream: pushing " << name_ << "\n";
            if (onStarted) onStarted();
            return;
        }
        if (code != PushEvent::ConnectionClosed && code != PushEvent::PushFailed) return;
        auto message = params.find(LiveParam::Message);
        std::cerr << "quenvox-stream: push of " << name_ << " ended ("
                  << (message == params.end() ? "" : message->second) << "), retrying\n";
        // The retry holds only a weak pointer. It does nothing if the Feed is gone (run clears
        // feeds after the loop) or stopped, and otherwise pushes the same URL again.
        foundation::RunLoop::main().postAfter(kRestartDelay, [weak = weak_from_this()] {
            auto self = weak.lock();
            if (self && !self->stopped_) self->pusher_->startPush(self->url_);
        });
    }
    void onNetStatus(const LiveParams&) override {}

    // run sets this to announceWhenReady. It runs on every PushStarted, including after each
    // restart.
    std::function<void()> onStarted;

private:
    std::string name_;
    std::string url_;
    std::shared_ptr<LivePusher> pusher_;
    bool started_ = false;
    bool stopped_ = false;
};

// Plays one stream back for --check.
class Probe : public LivePlayListener {
public:
    // Set on the first Playing event and never reset. The check tick reads it.
    bool playing = false;
    void onPlayEvent(int code, const LiveParams&) override {
        if (code == PlayEvent::Playing) playing = true;
    }
    void onNetStatus(const LiveParams&) override {}
};

}  // namespace

// Owned through state_; the lambdas of run capture it by reference. players and probes are only
// filled by the check, and status stays 0 unless the check times out.
struct StreamProgram::State {
    Options options;
    std::unique_ptr<MediaServer> server;
    std::string baseUrl;
    std::vector<std::shared_ptr<Feed>> feeds;
    std::vector<std::shared_ptr<LivePlayer>> players;
    std::vector<std::shared_ptr<Probe>> probes;
    // The check's tick, posted again until every stream plays or time runs out. Held here,
    // not by its own closure, so nothing keeps it alive past the program.
    std::function<void()> checkTick;
    // The ready line goes out once, although onStarted fires on every PushStarted.
    bool announced = false;
    int status = 0;
};

const char* StreamProgram::usage() {
    return "usage: quenvox-stream (--serve [--port N] | --url rtmp://HOST:PORT/APP) [--streams a,b,...]\n"
           "                      [--size WxH] [--fps N] [--run-for SECONDS] [--check]\n";
}

// Flags without a value set a bool, and the rest consume the next argument, so a repeated flag
// overwrites the earlier one and a repeated --streams replaces the list. Empty names are skipped:
// "--streams a,,b" gives {a, b}, while "--streams ," gives an empty list, which is allowed unless
// --check is set. Without --streams the list is {"demo"}.
bool StreamProgram::parse(const std::vector<std::string>& args, Options& options, std::string& error) {
    const auto fail = [&error](std::string message) {
        error = std::move(message);
        return false;
    };
    bool streamsGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--serve") {
            options.serve = true;
            continue;
        }
        if (arg == "--check") {
            options.check = true;
            continue;
        }
        const bool takesValue = arg == "--port" || arg == "--url" || arg == "--streams" || arg == "--size" ||
                                arg == "--fps" || arg == "--run-for";
        if (!takesValue) return fail("unknown argument " + arg);
        // A value flag as the last argument, such as a trailing "--fps", fails here instead of
        // reading past the end.
        if (i + 1 >= args.size()) return fail(arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--port") {
            if (!parseInt(value, 0, 65535, options.port)) return fail("--port needs a port number");
        } else if (arg == "--url") {
            if (LiveUrl::parse(value) != LiveUrl::Scheme::Rtmp) return fail("--url needs an rtmp address");
            // The query is dropped and trailing slashes are trimmed, so appending "/" + name later
            // never doubles a slash.
            options.baseUrl = LiveUrl::withoutQuery(value);
            while (!options.baseUrl.empty() && options.baseUrl.back() == '/') options.baseUrl.pop_back();
        } else if (arg == "--streams") {
            streamsGiven = true;
            options.streams.clear();
            std::stringstream list(value);
            std::string name;
            while (std::getline(list, name, ',')) {
                if (name.empty()) continue;
                if (!MediaServer::isValidStreamName(name)) return fail("unusable stream name " + name);
                options.streams.push_back(name);
            }
        } else if (arg == "--size") {
            // Splits at the first 'x': "360x640" gives 360 by 640, while "360" and "x640" fail.
            const size_t x = value.find('x');
            if (x == std::string::npos || !parseInt(value.substr(0, x), 16, 1920, options.width) ||
                !parseInt(value.substr(x + 1), 16, 1920, options.height)) {
                return fail("--size needs WIDTHxHEIGHT (16 to 1920 each)");
            }
        } else if (arg == "--fps") {
            if (!parseInt(value, 1, 60, options.fps)) return fail("--fps needs 1 to 60");
        } else if (arg == "--run-for") {
            char* end = nullptr;
            // Rejects empty text, trailing characters, infinity, NaN and values at or below 0.
            // "1.5" runs for one and a half seconds.
            options.runFor = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !std::isfinite(options.runFor) || options.runFor <= 0) {
                return fail("--run-for needs a number of seconds above 0");
            }
        }
    }
    // True when both --serve and --url were given (true == true) or neither was (false == false).
    if (options.serve == !options.baseUrl.empty()) return fail("give either --serve or --url");
    if (!streamsGiven) options.streams = {"demo"};
    if (options.check && options.streams.empty()) return fail("--check needs at least one stream");
    return true;
}

StreamProgram::StreamProgram(Options options) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
}

StreamProgram::~StreamProgram() = default;

// Returns 1 before the loop if the module or server fails. Otherwise it returns status once the
// loop stops through a signal, --run-for or the check.
int StreamProgram::run() {
    State& s = *state_;
    auto& loop = foundation::RunLoop::main();
    if (!LiveMediaModule::shared().load()) {
        std::cerr << "quenvox-stream: " << LiveMediaModule::shared().error() << "\n";
        return 1;
    }
    if (s.options.serve) {
        MediaServer::Options serverOptions;
        serverOptions.port = s.options.port;
        s.server = std::make_unique<MediaServer>(serverOptions);
        if (!s.server->start()) {
            std::cerr << "quenvox-stream: " << s.server->error() << "\n";
            return 1;
        }
        s.baseUrl = s.server->baseUrl();
    } else {
        s.baseUrl = s.options.baseUrl;
    }

    // One player and probe per stream. They are kept in State so they live until stopPlay after
    // the loop. The deadline is fixed when the check starts, not when the program starts.
    const auto startCheck = [&s, &loop] {
        for (const auto& name : s.options.streams) {
            auto probe = std::make_shared<Probe>();
            auto player = LiveVideoFactory::makePlayer();
            player->setListener(probe);
            player->startPlay(s.baseUrl + "/" + name, LivePlayType::Rtmp);
            s.players.push_back(player);
            s.probes.push_back(probe);
        }
        const double deadline = loop.now() + kCheckTimeout;
        // Stored in State and re-posted through a lambda that captures only &s, so the tick never
        // owns itself.
        s.checkTick = [&s, &loop, deadline] {
            bool all = true;
            for (const auto& probe : s.probes) all = all && probe->playing;
            // With two streams where one plays at 3 s and the other never does, the tick keeps
            // polling until 30 s, then sets status 1 and stops the loop.
            if (all || loop.now() >= deadline) {
                if (!all) std::cerr << "quenvox-stream: a stream showed no picture in time\n";
                s.status = all ? 0 : 1;
                loop.stop();
                return;
            }
            loop.postAfter(0.1, [&s] { s.checkTick(); });
        };
        loop.post([&s] { s.checkTick(); });
    };
    // Holds its own copy of startCheck. It returns early until every feed hasStarted, so only the
    // last feed to start triggers the line.
    const auto announceWhenReady = [&s, startCheck] {
        if (s.announced) return;
        for (const auto& feed : s.feeds) {
            if (!feed->hasStarted()) return;
        }
        s.announced = true;
        std::cout << "ready " << s.baseUrl << std::endl;
        if (s.options.check) startCheck();
    };

    auto config = std::make_shared<LivePushConfig>();
    config->videoWidth = s.options.width;
    config->videoHeight = s.options.height;
    config->fps = s.options.fps;
    for (const auto& name : s.options.streams) {
        auto feed = std::make_shared<Feed>(name, s.baseUrl + "/" + name, std::make_shared<LivePushConfig>(*config));
        feed->onStarted = announceWhenReady;
        s.feeds.push_back(feed);
    }
    // Feeds start only after all of them are in s.feeds, so an early onStarted already sees the
    // full list.
    for (const auto& feed : s.feeds) feed->start();
    // With an empty stream list no feed ever calls onStarted, and this post still prints the ready
    // line.
    loop.post(announceWhenReady);  // no streams: ready at once
    if (s.options.runFor > 0) loop.postAfter(s.options.runFor, [&loop] { loop.stop(); });

    loop.run();

    // Players stop before the feeds. feed->stop sets stopped_, and clearing drops the last
    // references, so pending retries find nothing to restart. The wait of up to 5 s for workers
    // comes before the server stops, so pushes end while it is still running.
    for (const auto& player : s.players) player->stopPlay();
    for (const auto& feed : s.feeds) feed->stop();
    s.players.clear();
    s.feeds.clear();
    if (!LiveWorkers::waitUntilIdle(5.0)) std::cerr << "quenvox-stream: a worker did not end in time\n";
    if (s.server) s.server->stop();
    return s.status;
}

}  // namespace stream
