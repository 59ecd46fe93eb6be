/*
 * Maps each store error code to its fixed user-facing text, and make pairs a code with that text.
 */
#include "store/StoreError.h"

namespace store {

StoreError StoreError::make(StoreErrorCode code) {
    return {code, standardText(code)};
}

std::string StoreError::standardText(StoreErrorCode code) {
    switch (code) {
        case StoreErrorCode::RequestFailed:
            return "无法连接到商店";
        case StoreErrorCode::PaymentCancelled:
            return "购买已取消";
        case StoreErrorCode::PaymentInvalid:
            return "购买请求无效";
        case StoreErrorCode::ProductNotAvailable:
            return "此商品暂不可用";
        case StoreErrorCode::PaymentDeclined:
            return "购买请求未获批准";
        case StoreErrorCode::PaymentInterrupted:
            return "购买未完成";
        case StoreErrorCode::StorageFailed:
            return "无法保存购买记录";
        // Unknown breaks out to the generic text, and so does any value outside the listed cases,
        // such as a code cast from a number read back from a file.
        case StoreErrorCode::Unknown:
            break;
    }
    return "发生未知错误";
}

}  // namespace store
