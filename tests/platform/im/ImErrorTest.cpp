#include <gtest/gtest.h>

#include <initializer_list>

#include "im/ImError.h"

namespace {

// What the user reads when a messaging call fails (a failed send, a refused black-list entry):
// Simplified Chinese, the device's language. Codes the layer does not know have no text here:
// theirs comes from whoever reported them.
TEST(ImErrorTest, DescriptionsAreChinese) {
    using im::ImError;
    struct Case {
        int code;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case>{
             {ImError::kNotLoggedIn, "未登录"},
             {ImError::kInvalidParam, "参数错误"},
             {ImError::kLoginRejected, "登录验证失败"},
             {ImError::kPeerBlocked, "对方在你的黑名单中，无法发送消息"},
             {ImError::kNoSuchGroup, "群组不存在"},
             {ImError::kNotGroupMember, "你不是该群组的成员"},
             {ImError::kStoreFailure, "本地消息存储失败"},
             {ImError::kNoTransport, "消息服务不可用"},
             {ImError::kDetached, "会话已失效"},
             {ImError::kSilenced, "你已被禁言"},
             {ImError::kNotFound, "该用户不在黑名单中"},
             {ImError::kCancelled, "已取消"},
             {0, ""},
             {6014, ""}}) {
        EXPECT_EQ(ImError::descriptionFor(c.code), c.text) << c.code;
    }
}

}  // namespace
