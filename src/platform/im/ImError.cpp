#include "im/ImError.h"

namespace im {

namespace {

struct Description {
    int code;
    const char* text;
};
// What the user reads when a call of the messaging layer fails; the specifics go to the log.
constexpr Description kDescriptions[] = {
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
};

}  // namespace

std::string ImError::descriptionFor(int code) {
    for (const auto& d : kDescriptions) {
        if (d.code == code) return d.text;
    }
    return {};
}

}  // namespace im
