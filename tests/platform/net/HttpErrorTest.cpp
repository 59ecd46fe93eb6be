#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "net/HttpError.h"

namespace net {
namespace {

// What a failed exchange tells the user, in the device's language (Simplified Chinese) as the
// phone platform words it; the transport library's English stays in `detail` for the log.
TEST(HttpErrorTest, DescriptionsAreThePlatformsChineseTexts) {
    using Code = HttpError::Code;
    struct Case {
        Code code;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {Code::Cancelled, "已取消"},
             {Code::TimedOut, "请求超时。"},
             {Code::CannotFindHost, "未能找到使用指定主机名的服务器。"},
             {Code::CannotConnect, "未能连接到服务器。"},
             {Code::ConnectionLost, "网络连接已中断。"},
             {Code::SecureConnectionFailed, "发生了SSL错误，无法建立与该服务器的安全连接。"},
             {Code::UnsupportedUrl, "不支持的URL"},
             {Code::Other, "未知错误"}}) {
        const HttpError error = HttpError::make(c.code, "Failed to connect to 127.0.0.1 port 1");
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.description, c.text) << static_cast<int>(c.code);
        EXPECT_EQ(error.detail, "Failed to connect to 127.0.0.1 port 1");
        EXPECT_TRUE(error.isError());
    }
    EXPECT_EQ(HttpError::cancelled().description, "已取消");
    EXPECT_TRUE(HttpError::cancelled().isCancelled());
    EXPECT_EQ(HttpError::none().description, "");
    EXPECT_FALSE(HttpError::none().isError());
}

}  // namespace
}  // namespace net
