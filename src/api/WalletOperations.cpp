/*
 * Sends each wallet request through the WebClient this object is part of, and picks for each
 * operation a reply rule from OperationRules that decides which block hears a reply. Operations
 * without parameters send a null pointer, which requestBody turns into an empty JSON object. Paged
 * lists go through requestPage, which sends only the page number and the page size. A refusal
 * reaches `success` when the rule is wrapped in Rules::always, and goes to `failure` with the
 * server's `msg` when it is wrapped in Rules::msg. Transport failures always go through
 * Rules::transportFailure.
 */
#include "api/WalletOperations.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "api/OperationRules.h"
#include "api/WebClient.h"
#include "models/api/BaseRequest.h"
#include "models/live/GiftRecord.h"
#include "models/wallet/ALiPayResponseModel.h"
#include "models/wallet/BankInfo.h"
#include "models/wallet/BindingBankCardRequestModel.h"
#include "models/wallet/CashAccAmts.h"
#include "models/wallet/ConsumeRecord.h"
#include "models/wallet/FindDealPswRequestModel.h"
#include "models/wallet/ModifyDealPswRequestModel.h"
#include "models/wallet/MyBankCardInfoModel.h"
#include "models/wallet/MyWalletInfo.h"
#include "models/wallet/MyWithDrawLimit.h"
#include "models/wallet/RechargeRecord.h"
#include "models/wallet/WeChatPayResponseModel.h"
#include "models/wallet/WithDrawRecord.h"

namespace api {

namespace {

using Rules = OperationRules;

}  // namespace

// The cast is valid only because WebClient derives from this class, so every WalletOperations
// object is the base of a WebClient.
WebClient& WalletOperations::client() {
    return static_cast<WebClient&>(*this);
}

Task WalletOperations::getMyWalletInfo(WalletInfoBlock success, FailureBlock failure) {
    // Rules::always lets refusals reach the lambda too, so the caller sees the envelope's
    // `success` and `msg` next to the mapped summary.
    return client().requestBody(
        "/confined/getMyWalletInfo", nullptr,
        Rules::always([success = std::move(success)](const Task& task, const ResponseContainerModel& reply) {
            // dataAs maps `data` into the model and gives nullopt when there was no `data` to map.
            Rules::call(success, task, Rules::dataAs<wallet::MyWalletInfo>(reply), reply.success, reply.msg);
        }),
        Rules::transportFailure(failure));
}

Task WalletOperations::getCashAccAmts(WalletRecordBlock<wallet::CashAccAmts> success,
                                      FailureBlock failure) {
    // Unlike getMyWithDrawLimit, this record is wrapped in Rules::msg, so a refusal goes to
    // `failure` and never reaches `success` as nullopt.
    return client().requestBody("/confined/getCashAccAmts", nullptr,
                                Rules::msg(failure, Rules::record(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::getMyConsumeRecord(std::int64_t pageNumber,
                                          WalletAnsweredPageBlock<wallet::ConsumeRecord> success,
                                          FailureBlock failure) {
    // requestPage writes the body by hand as {"p":page,"size":kPageSize}; for page 2 it sends
    // {"p":2,"size":20}, with no other keys.
    return client().requestPage("/confined/getMyConsumeRecord", pageNumber,
                                Rules::always(Rules::answeredPage(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::getMyRechargeRecord(std::int64_t pageNumber,
                                           WalletAnsweredPageBlock<wallet::RechargeRecord> success,
                                           FailureBlock failure) {
    // The path is "/confined/chargeDetail", not a name built from the method's name.
    return client().requestPage("/confined/chargeDetail", pageNumber,
                                Rules::always(Rules::answeredPage(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::getMyWithDrawRecord(std::int64_t pageNumber, WithDrawPageBlock success,
                                           FailureBlock failure) {
    return client().requestPage("/confined/withdrawRecords", pageNumber,
                                Rules::always(Rules::answeredPage(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::getReceiveGiftList(WalletAnsweredListBlock<live::GiftRecord> success,
                                          FailureBlock failure) {
    // This list is unpaged: the body is "{}" and the rule is answeredList rather than
    // answeredPage, so no hasNextPage is handed over.
    return client().requestBody("/confined/getRevGiftList", nullptr,
                                Rules::always(Rules::answeredList(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::iapOrderInfo(std::optional<std::string> jsonStr,
                                    std::optional<std::string> base64, WalletNothingBlock success,
                                    FailureBlock failure) {
    // Both strings arrive by value, so they are moved into the object rather than copied; an
    // absent value leaves its key out instead of sending null.
    foundation::OrderedJson params = foundation::OrderedJson::object();
    if (jsonStr) params["jsonStr"] = std::move(*jsonStr);
    if (base64) params["base64"] = std::move(*base64);
    // Success here carries nothing; only a refusal, through Rules::msg, tells the caller why the
    // purchase report was not accepted.
    return client().requestBody("/confined/iapOrderInfo", &params,
                                Rules::msg(failure, Rules::nothing(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::withdrawCash(std::optional<std::string> amount,
                                    std::optional<std::string> dealPwd, WalletNothingBlock success,
                                    FailureBlock failure) {
    // The amount and the trade password are sent as the caller gives them, and neither is checked
    // here.
    foundation::OrderedJson params = foundation::OrderedJson::object();
    if (amount) params["amount"] = std::move(*amount);
    if (dealPwd) params["dealPwd"] = std::move(*dealPwd);
    return client().requestBody("/confined/withdrawCash", &params,
                                Rules::msg(failure, Rules::nothing(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::getMineBankCard(WalletAnsweredRecordBlock<wallet::MyBankCardInfoModel> success,
                                       FailureBlock failure) {
    return client().requestBody(
        "/confined/myBankCard", nullptr,
        Rules::always([success = std::move(success)](const Task& task, const ResponseContainerModel& reply) {
            // Without Rules::always, a refusal would look the same as "no card bound", since both
            // give nullopt.
            Rules::call(success, task, Rules::dataAs<wallet::MyBankCardInfoModel>(reply), reply.success,
                        reply.msg);
        }),
        Rules::transportFailure(failure));
}

Task WalletOperations::getBankList(WalletAnsweredListBlock<wallet::BankInfo> success, FailureBlock failure) {
    return client().requestBody("/confined/bankList", nullptr,
                                Rules::always(Rules::answeredList(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::bindingBankCard(const wallet::BindingBankCardRequestModel& request,
                                       WalletFlagBlock success, FailureBlock failure) {
    // requestBody turns the parameters into body text before it returns, so pointing it at this
    // local is enough.
    const auto params = parameterDictionary(request);
    // passFlag hands over the envelope's `success` itself, so a refusal reaches `success` as false
    // and never reaches `failure`.
    return client().requestBody("/confined/bindingBankCard", &params,
                                Rules::flag(Rules::passFlag(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::removeBankCard(WalletFlagBlock success, FailureBlock failure) {
    return client().requestBody("/confined/removeBankCard", nullptr,
                                Rules::flag(Rules::passFlag(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::isFirstModifyDealPwd(WalletAnsweredFlagBlock success, FailureBlock failure) {
    return client().requestBody(
        "/confined/isFirstModifyDealPwd", nullptr,
        Rules::always([success = std::move(success)](const Task& task,
                                                     const ResponseContainerModel& envelope) {
            // The answer is inverted: "isFirst" true means no trade password is set yet, which
            // gives false. A missing or false "isFirst" gives true.
            Rules::call(success, task, !Rules::dataBool(envelope, "isFirst"), envelope.success,
                        envelope.msg);
        }),
        Rules::transportFailure(failure));
}

Task WalletOperations::modifyDealPsw(const wallet::ModifyDealPswRequestModel& request,
                                     WalletDoneBlock success, FailureBlock failure) {
    const auto params = parameterDictionary(request);
    // The path is "/confined/resetDealPsw"; Rules::yes hands true to `success` only when the
    // server accepts, and a refusal's `msg` goes to `failure`.
    return client().requestBody("/confined/resetDealPsw", &params,
                                Rules::msg(failure, Rules::yes(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::findDealPsw(const wallet::FindDealPswRequestModel& request,
                                   WalletDoneBlock success, FailureBlock failure) {
    const auto params = parameterDictionary(request);
    return client().requestBody("/confined/findDealPsw", &params,
                                Rules::msg(failure, Rules::yes(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::getMyWithDrawLimit(WalletRecordBlock<wallet::MyWithDrawLimit> success,
                                          FailureBlock failure) {
    // Rules::always with record hands over whatever `data` maps to, even on a refusal, and without
    // the flag; the caller cannot tell a refusal from empty limits.
    return client().requestBody("/confined/getMyWithDrawLimit", nullptr,
                                Rules::always(Rules::record(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::setDealPsw(const foundation::OrderedJson& parameters,
                                  WalletFlagBlock success, FailureBlock failure) {
    // The caller's dictionary is sent unchanged, with no request model behind it.
    return client().requestBody("/confined/setDealPsw", &parameters,
                                Rules::flag(Rules::passFlag(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::wechatpay(const foundation::OrderedJson& parameters,
                                 WalletRecordBlock<wallet::WeChatPayResponseModel> success,
                                 FailureBlock failure) {
    // The returned order is handed over as it was mapped, and a refusal's `msg` goes to `failure`.
    return client().requestBody("/confined/wechatpay", &parameters,
                                Rules::msg(failure, Rules::record(std::move(success))),
                                Rules::transportFailure(failure));
}

Task WalletOperations::alipay(const foundation::OrderedJson& parameters,
                              WalletRecordBlock<wallet::ALiPayResponseModel> success,
                              FailureBlock failure) {
    // This follows the same rule as wechatpay; only the path and the response model differ.
    return client().requestBody("/confined/alipay", &parameters,
                                Rules::msg(failure, Rules::record(std::move(success))),
                                Rules::transportFailure(failure));
}

}  // namespace api
