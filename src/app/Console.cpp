#include "app/Console.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <thread>
#include <vector>

#include "app/ConsoleMessages.h"
#include "automation/CommandParser.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "live/LiveVideoView.h"
#include "shell/AppImageLoader.h"
#include "ui/View.h"
#include "webimage/WebImageLoader.h"

namespace app {

using LineRead = Console::LineRead;

namespace {

// A file descriptor read as a stream, whose read ends (as the end of the input) once another
// thread signals `wakeFd`: a thread blocked on a terminal or a pipe that sends nothing can be
// ended and joined.
class WakeableInput : public std::streambuf {
public:
    WakeableInput(int fd, int wakeFd) : fd_(fd), wakeFd_(wakeFd) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        for (;;) {
            pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return traits_type::eof();
            }
            if (fds[1].revents != 0) return traits_type::eof();  // closing
            if (fds[0].revents == 0) continue;
            const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got <= 0) return traits_type::eof();
            setg(buffer_, buffer_, buffer_ + got);
            return traits_type::to_int_type(*gptr());
        }
    }

private:
    int fd_;
    int wakeFd_;
    char buffer_[64 * 1024];
};

}  // namespace

std::unique_ptr<Console> Console::start(
    const std::optional<std::string>& scriptPath, std::string& error) {
    std::vector<std::string> script;
    if (scriptPath) {
        std::ifstream in(*scriptPath);
        if (!in) {
            error = "cannot read the script " + *scriptPath;
            return nullptr;
        }
        std::string line;
        for (LineRead read; (read = readLine(in, line)) != LineRead::End;) {
            if (read == LineRead::TooLong) {
                error = "cannot read the script " + *scriptPath + ": line " + std::to_string(script.size() + 1) +
                        " is longer than " + std::to_string(kMaxLineBytes >> 20) + " MB";
                return nullptr;
            }
            script.push_back(line);
        }
    }
    auto session =
        automation::CommandSession::make(std::cout, [] { foundation::RunLoop::main().stop(); });
    std::string folder;
    if (scriptPath) {
        const auto slash = scriptPath->rfind('/');
        folder = slash == std::string::npos ? "." : slash == 0 ? "/" : scriptPath->substr(0, slash);
    }
    session->addScript(std::move(script), folder);
    // `receive` goes through the in-process IM service, as messages from the network do.
    automation::CommandRunner::setReceiver(&ConsoleMessages::deliver);
    // The demo tests lengthen the waits for a state on a loaded machine; a person's run keeps
    // the seconds the script names.
    automation::CommandRunner::setWaitScale(foundation::Settings::shared().getDouble("console.waitScale", 1));
    // `wait images`: a video view that has shown no frame yet (a room's stream still
    // connecting), or a view whose last web picture has not come yet while pictures load.
    automation::CommandRunner::setImageProbe([](const ui::View& view) {
        if (auto* video = dynamic_cast<const livevideo::LiveVideoView*>(&view)) return !video->currentFrame();
        auto loader = shell::AppImageLoader::existing();
        if (!loader || loader->loadingCount() == 0) return false;
        const std::string url = loader->lastUrl(&view);
        return !url.empty() && !loader->cachedImage(url);
    });

    const int wakeFd = ::eventfd(0, EFD_CLOEXEC);
    if (wakeFd < 0) {
        error = "cannot make the console's wake-up event";
        return nullptr;
    }
    return std::unique_ptr<Console>(new Console(std::move(session), wakeFd));
}

Console::Console(std::shared_ptr<automation::CommandSession> session, int wakeFd)
    : session_(std::move(session)), wakeFd_(wakeFd) {
    // Blocking reads stay off the main loop; each line reaches the session on the loop.
    reader_ = std::thread([this] { readInput(); });
}

Console::~Console() {
    closing_ = true;
    const std::uint64_t one = 1;
    while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    reader_.join();
    ::close(wakeFd_);
}

void Console::readInput() {
    auto& loop = foundation::RunLoop::main();
    const std::weak_ptr<automation::CommandSession> weak = session_;
    WakeableInput buffer(STDIN_FILENO, wakeFd_);
    std::istream in(&buffer);
    std::string line;
    for (LineRead read; (read = readLine(in, line)) != LineRead::End;) {
        if (read == LineRead::TooLong) {
            loop.post([weak] {
                if (auto session = weak.lock()) session->addRefusedLine(tooLongAnswer());
            });
            continue;
        }
        loop.post([weak, line = std::move(line)] {
            if (auto session = weak.lock()) session->addLine(line);
        });
        line = {};
    }
    // Closing is no end of the input: the session is going already.
    if (closing_) return;
    loop.post([weak] {
        if (auto session = weak.lock()) session->endInput();
    });
}

Console::LineRead Console::readLine(std::istream& in, std::string& line, std::size_t maxBytes) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good()) return LineRead::End;
    bool tooLong = false;
    bool any = false;
    for (;;) {
        const auto c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            if (!any) return LineRead::End;
            break;
        }
        any = true;
        if (c == '\n') break;
        if (tooLong) continue;
        if (line.size() == maxBytes) {
            // The line grows no further: what follows, up to its line break, is dropped.
            tooLong = true;
            std::string().swap(line);
            continue;
        }
        line.push_back(static_cast<char>(c));
    }
    return tooLong ? LineRead::TooLong : LineRead::Line;
}

std::string Console::tooLongAnswer() {
    return "the line is longer than " + std::to_string(kMaxLineBytes >> 20) + " MB (skipped; the next line is read)";
}

std::string Console::help() {
    return "usage: quenvox [--script FILE] [--push FILE]\n"
           "       quenvox --screenshot FILE.png [--after SECONDS]\n"
           "       quenvox --first-frame\n"
           "\n"
           "Without options the app runs with its console: commands come from --script FILE,\n"
           "then from standard input, one per line, each answered \"ok\" or \"error: ...\" on\n"
           "standard output. In a script the first failure ends the app with status 1; the end\n"
           "of the input ends it.\n"
           "\n"
           "Options:\n"
           "  --script FILE               runs the commands in FILE before standard input\n"
           "  --screenshot FILE.png       runs SECONDS, saves the key window as a PNG and ends\n"
           "  --after SECONDS             how long --screenshot waits first (default 1)\n"
           "  --first-frame               draws the first frame once and ends (launch timing)\n"
           "  --push FILE|JSON            starts the app as a tap on that push notification\n"
           "                              would (the payload handed over at launch)\n"
           "  --help                      this text\n"
           "\n"
           "Commands:\n" +
           automation::CommandParser::summary();
}

}  // namespace app
