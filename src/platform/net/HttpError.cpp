#include "net/HttpError.h"

#include <utility>

namespace net {

namespace {

// The device speaks Simplified Chinese: these are the phone platform's own words for each
// failure, as its users know them from every other app.
struct Description {
    HttpError::Code code;
    const char* text;
};
constexpr Description kDescriptions[] = {
    {HttpError::Code::Cancelled, "已取消"},
    {HttpError::Code::TimedOut, "请求超时。"},
    {HttpError::Code::CannotFindHost, "未能找到使用指定主机名的服务器。"},
    {HttpError::Code::CannotConnect, "未能连接到服务器。"},
    {HttpError::Code::ConnectionLost, "网络连接已中断。"},
    {HttpError::Code::SecureConnectionFailed, "发生了SSL错误，无法建立与该服务器的安全连接。"},
    {HttpError::Code::UnsupportedUrl, "不支持的URL"},
    {HttpError::Code::Other, "未知错误"},
};

}  // namespace

std::string HttpError::descriptionFor(Code code) {
    for (const auto& d : kDescriptions) {
        if (d.code == code) return d.text;
    }
    return {};
}

HttpError HttpError::cancelled() {
    return make(Code::Cancelled);
}

HttpError HttpError::make(Code code, std::string detail) {
    HttpError e;
    e.code = code;
    e.description = descriptionFor(code);
    e.detail = std::move(detail);
    return e;
}

}  // namespace net
