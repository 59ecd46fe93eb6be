#include "app/Console.h"

#include <fstream>
#include <iostream>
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

std::shared_ptr<automation::CommandSession> Console::start(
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

    // Blocking reads stay off the main loop; each line reaches the session on
    // the loop. The thread is left to the end of the process, which may come
    // while it waits for a line. Reading no longer flushes the answers from
    // this thread: the session flushes each one itself.
    std::cin.tie(nullptr);
    std::thread([weak = std::weak_ptr<automation::CommandSession>(session)] {
        auto& loop = foundation::RunLoop::main();
        std::string line;
        for (LineRead read; (read = readLine(std::cin, line)) != LineRead::End;) {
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
        loop.post([weak] {
            if (auto session = weak.lock()) session->endInput();
        });
    }).detach();
    return session;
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
