#include "live/MediaServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/FileUtil.h"
#include "foundation/Format.h"
#include "foundation/Settings.h"

namespace livevideo {

namespace {

constexpr const char* kDefaultNginx = "/usr/sbin/nginx";
constexpr const char* kDefaultModule = "/usr/lib/nginx/modules/ngx_rtmp_module.so";

std::string settingOr(const std::string& given, const char* key, const char* fallback) {
    if (!given.empty()) return given;
    std::string value = foundation::Settings::shared().get(key);
    return value.empty() ? fallback : value;
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket connected to 127.0.0.1:port, or -1.
int connectedSocket(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address = loopback(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    close(fd);
    return -1;
}

// Binds 127.0.0.1:port (0: the kernel's choice) the way the server will and lets go again:
// the port bound, or 0 when it is taken.
int bindablePort(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = loopback(port);
    socklen_t length = sizeof address;
    int bound = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        bound = ntohs(address.sin_port);
    }
    close(fd);
    return bound;
}

std::string configuration(const std::string& module, const std::string& folder, int port) {
    return foundation::Format::format(
        "load_module \"%@\";\n"
        "daemon off;\n"
        "master_process off;\n"
        "pid \"%@/nginx.pid\";\n"
        "error_log \"%@/error.log\" warn;\n"
        "events { worker_connections 256; }\n"
        "rtmp {\n"
        "  access_log off;\n"
        "  server {\n"
        "    listen 127.0.0.1:%d;\n"
        "    chunk_size 4096;\n"
        "    application live {\n"
        "      live on;\n"
        "      record off;\n"
        "      idle_streams off;\n"
        "      wait_key on;\n"
        "      wait_video on;\n"
        "    }\n"
        "  }\n"
        "}\n",
        module, folder, folder, port);
}

// Waits a little without spinning: the server gives no signal when it is ready.
void pause(int milliseconds) {
    poll(nullptr, 0, milliseconds);
}

}  // namespace

MediaServer::MediaServer() : MediaServer(Options{}) {}

MediaServer::MediaServer(Options options) : options_(std::move(options)) {}

MediaServer::~MediaServer() {
    stop();
}

std::string MediaServer::baseUrl() const {
    return "rtmp://127.0.0.1:" + std::to_string(port_) + "/live";
}

std::string MediaServer::streamUrl(std::string_view name) const {
    return baseUrl() + "/" + std::string(name);
}

std::string MediaServer::errorLog() const {
    if (folder_.empty()) return "";
    return foundation::FileUtil::readFile(folder_ + "/error.log").value_or("");
}

bool MediaServer::takesConnections(int port) {
    const int fd = connectedSocket(port);
    if (fd >= 0) close(fd);
    return fd >= 0;
}

bool MediaServer::answersRtmp(int port, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const int fd = connectedSocket(port);
    if (fd < 0) return false;
    // The client's greeting: the version byte (3) and a 1536-byte block (time, zeros, filler).
    // An RTMP server answers with its version byte and a block of its own.
    constexpr size_t kAnswer = 1 + 1536;
    std::vector<std::uint8_t> greeting(kAnswer, 0);
    greeting[0] = 3;
    std::vector<std::uint8_t> answer(kAnswer);
    size_t received = 0;
    if (send(fd, greeting.data(), greeting.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(greeting.size())) {
        while (received < kAnswer) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd p{fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) != 1) break;
            const ssize_t got = recv(fd, answer.data() + received, kAnswer - received, 0);
            if (got <= 0) break;
            received += static_cast<size_t>(got);
        }
    }
    close(fd);
    return received == kAnswer && answer[0] == 3;
}

bool MediaServer::isValidStreamName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

bool MediaServer::start() {
    if (isRunning()) return true;
    error_.clear();
    const std::string nginx = settingOr(options_.nginxPath, "live.nginx", kDefaultNginx);
    const std::string module = settingOr(options_.modulePath, "live.rtmpModule", kDefaultModule);
    if (access(nginx.c_str(), X_OK) != 0) {
        error_ = "no nginx at " + nginx + " (scripts/setup installs nginx-light)";
        return false;
    }
    if (!foundation::FileUtil::isRegularFile(module)) {
        error_ = "no RTMP module at " + module + " (scripts/setup installs libnginx-mod-rtmp)";
        return false;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quenvox-media-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        error_ = "cannot make a folder for the media server";
        return false;
    }
    folder_ = pattern;

    // A port picked here may be taken by someone else before the server binds it: try again.
    const int attempts = options_.port > 0 ? 1 : 3;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // The server must be the one that answers on the port, so it must be free beforehand.
        const int port = bindablePort(options_.port > 0 ? options_.port : 0);
        if (port <= 0) {
            error_ = options_.port > 0 ? foundation::Format::format("port %d is in use", options_.port) : "no free port";
            break;
        }
        if (!foundation::FileUtil::writeFile(folder_ + "/nginx.conf", configuration(module, folder_, port))) {
            error_ = "cannot write the media server's configuration";
            break;
        }
        if (!launch()) break;
        if (waitUntilReady(port)) {
            port_ = port;
            error_.clear();  // an earlier attempt's
            return true;
        }
    }
    if (error_.empty()) error_ = "the media server did not start";
    const std::string log = errorLog();
    if (!log.empty()) error_ += "; its log: " + log;
    foundation::FileUtil::removeItem(folder_);
    folder_.clear();
    return false;
}

bool MediaServer::launch() {
    const std::string nginx = settingOr(options_.nginxPath, "live.nginx", kDefaultNginx);
    const std::string prefix = folder_ + "/";
    const std::string errorLogPath = folder_ + "/error.log";
    const std::string configPath = folder_ + "/nginx.conf";
    std::vector<std::string> args = {nginx, "-e", errorLogPath, "-c", configPath, "-p", prefix};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string outputPath = folder_ + "/output.log";
    const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = getpid();

    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls until exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        if (nothing >= 0) dup2(nothing, STDIN_FILENO);
        if (output >= 0) {
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
        }
        // The test or program may hold sockets without close-on-exec: none goes to the server.
        close_range(3, ~0U, 0);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (output >= 0) close(output);
    if (nothing >= 0) close(nothing);
    if (child < 0) {
        error_ = "cannot start the media server";
        return false;
    }
    pid_ = child;
    return true;
}

bool MediaServer::childExited() {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    error_ = WIFEXITED(status) ? foundation::Format::format("the media server exited with status %d", WEXITSTATUS(status))
                               : std::string("the media server was killed");
    return true;
}

bool MediaServer::waitUntilReady(int port) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(options_.startTimeout);
    while (Clock::now() < deadline) {
        if (childExited()) return false;
        // Something taking connections is not proof enough: another program may have taken
        // the port after it was picked, and the server then fails to bind it. Only an RTMP
        // answer, from a server still running once it came, is.
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (answersRtmp(port, std::min(left, 1.0))) return !childExited();
        pause(20);
    }
    error_ = "the media server did not answer in time";
    reap(0);
    return false;
}

void MediaServer::reap(double graceSeconds) {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(graceSeconds);
    for (;;) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            break;
        }
        pause(10);
    }
    pid_ = -1;
}

void MediaServer::stop() {
    reap(5.0);
    port_ = 0;
    if (!folder_.empty()) foundation::FileUtil::removeItem(folder_);
    folder_.clear();
}

}  // namespace livevideo
