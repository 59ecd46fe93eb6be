#pragma once

// The server's wallet and payment operations, as methods of WebClient (which derives from this
// class): balances, spending, recharge and withdrawal records, received gifts, store purchase
// reports, cash withdrawal, the bank card and the trade password. None changes any state of
// the client.
//
// Every operation returns the started task. Operations that hand over a record or a list run
// their success block for a refusal too (with nullopt, an empty list, false for hasNextPage);
// the others pass the server's `msg` to the failure block, except those that hand over the
// envelope's `success` flag itself. Transport failures reach the failure block with the
// transport's description (nullopt for a cancelled request); an HTTP 401 reply reaches neither
// block. An empty block is never called.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/ApiTypes.h"
#include "foundation/Json.h"

namespace live {
struct GiftRecord;
}  // namespace live

namespace wallet {
struct ALiPayResponseModel;
struct BankInfo;
struct BindingBankCardRequestModel;
struct CashAccAmts;
struct ConsumeRecord;
struct FindDealPswRequestModel;
struct ModifyDealPswRequestModel;
struct MyBankCardInfoModel;
struct MyWalletInfo;
struct MyWithDrawLimit;
struct RechargeRecord;
struct WeChatPayResponseModel;
struct WithDrawRecord;
}  // namespace wallet

namespace api {

class WebClient;

class WalletOperations {
public:
    // One record mapped from `data` (nullopt when there was none).
    template <class Model>
    using WalletRecordBlock = std::function<void(const Task&, const std::optional<Model>&)>;
    // The same, with the envelope's `success` and `msg` after it, so that the caller can tell a
    // refusal from "no record".
    template <class Model>
    using WalletAnsweredRecordBlock = std::function<void(const Task&, const std::optional<Model>&, bool accepted,
                                                         const std::optional<std::string>& msg)>;
    // One page of a record list and whether another page follows.
    template <class Model>
    using WalletPageBlock =
        std::function<void(const Task&, const std::vector<Model>&, bool hasNextPage)>;
    // The same with the envelope's `success` and `msg` after it, so that the caller can tell a
    // refusal from an empty page.
    template <class Model>
    using WalletAnsweredPageBlock = std::function<void(const Task&, const std::vector<Model>&, bool hasNextPage,
                                                       bool accepted, const std::optional<std::string>& msg)>;
    // An unpaged list.
    template <class Model>
    using WalletListBlock = std::function<void(const Task&, const std::vector<Model>&)>;
    // The same with the envelope's `success` and `msg` after it.
    template <class Model>
    using WalletAnsweredListBlock = std::function<void(const Task&, const std::vector<Model>&, bool accepted,
                                                       const std::optional<std::string>& msg)>;
    // The task and true: the server carried the operation out.
    using WalletDoneBlock = std::function<void(const Task&, bool done)>;
    // The task and a yes/no answer (the envelope's `success`, or a value the row names).
    using WalletFlagBlock = std::function<void(const Task&, bool flag)>;
    // A value the row names, with the envelope's `success` and `msg` after it.
    using WalletAnsweredFlagBlock =
        std::function<void(const Task&, bool flag, bool accepted, const std::optional<std::string>& msg)>;
    // No arguments.
    using WalletNothingBlock = std::function<void()>;

    // "/confined/getMyWalletInfo": every reply reaches `success` with the summary from `data`
    // (nullopt without one), the envelope's `success` and its `msg`, so the caller can tell a
    // refusal from an empty summary; only a failed request reaches `failure`.
    using WalletInfoBlock = std::function<void(const Task&, const std::optional<wallet::MyWalletInfo>&,
                                               bool accepted, const std::optional<std::string>& msg)>;
    Task getMyWalletInfo(WalletInfoBlock success, FailureBlock failure);
    // "/confined/getCashAccAmts": the cash figures. Refusal: the server's `msg`.
    Task getCashAccAmts(WalletRecordBlock<wallet::CashAccAmts> success, FailureBlock failure);

    // Record lists, one page of 20 ("p" = page, "size" = 20): every reply reaches `success`
    // with the page (empty and false without one), the envelope's `success` and its `msg`, so
    // the caller can tell a refusal from an empty page; only a failed request reaches `failure`.
    // "/confined/getMyConsumeRecord".
    Task getMyConsumeRecord(std::int64_t page, WalletAnsweredPageBlock<wallet::ConsumeRecord> success,
                            FailureBlock failure);
    // "/confined/chargeDetail".
    Task getMyRechargeRecord(std::int64_t page, WalletAnsweredPageBlock<wallet::RechargeRecord> success,
                             FailureBlock failure);
    // "/confined/withdrawRecords".
    using WithDrawPageBlock = WalletAnsweredPageBlock<wallet::WithDrawRecord>;
    Task getMyWithDrawRecord(std::int64_t page, WithDrawPageBlock success, FailureBlock failure);
    // "/confined/getRevGiftList": every received gift in one list (no paging); every reply
    // reaches `success` with the list, the envelope's `success` and its `msg` (as the record
    // lists do); only a failed request reaches `failure`.
    Task getReceiveGiftList(WalletAnsweredListBlock<live::GiftRecord> success, FailureBlock failure);

    // "/confined/iapOrderInfo" with {"jsonStr", "base64"} (absent values left out): reports a
    // completed store purchase. Refusal: the server's `msg`.
    Task iapOrderInfo(std::optional<std::string> jsonStr, std::optional<std::string> base64,
                      WalletNothingBlock success, FailureBlock failure);
    // "/confined/withdrawCash" with {"amount", "dealPwd"} as given (absent values left out).
    // Refusal: the server's `msg`.
    Task withdrawCash(std::optional<std::string> amount, std::optional<std::string> dealPwd,
                      WalletNothingBlock success, FailureBlock failure);

    // "/confined/myBankCard": every reply reaches `success` with the bound card (nullopt: no
    // card), the envelope's `success` and its `msg`, so that a refusal is not read as "no card";
    // only a failed request reaches `failure`.
    Task getMineBankCard(WalletAnsweredRecordBlock<wallet::MyBankCardInfoModel> success,
                         FailureBlock failure);
    // "/confined/bankList": every reply reaches `success` with the banks under "dataList"
    // (empty without them), the envelope's `success` and its `msg`, so that a refusal is not
    // read as an empty list; only a failed request reaches `failure`.
    Task getBankList(WalletAnsweredListBlock<wallet::BankInfo> success, FailureBlock failure);
    // "/confined/bindingBankCard": the envelope's `success`; the caller decides what false means.
    Task bindingBankCard(const wallet::BindingBankCardRequestModel& request,
                         WalletFlagBlock success, FailureBlock failure);
    // "/confined/removeBankCard": the envelope's `success`.
    Task removeBankCard(WalletFlagBlock success, FailureBlock failure);

    // "/confined/isFirstModifyDealPwd": whether the user has a trade password, true unless the
    // server says "isFirst" is true; every reply reaches `success` with it, the envelope's
    // `success` and its `msg`, so that a refusal is not read as an answer; only a failed
    // request reaches `failure`.
    Task isFirstModifyDealPwd(WalletAnsweredFlagBlock success, FailureBlock failure);
    // "/confined/resetDealPsw": sets the trade password the first time, or changes it.
    // Refusal: the server's `msg`.
    Task modifyDealPsw(const wallet::ModifyDealPswRequestModel& request, WalletDoneBlock success,
                       FailureBlock failure);
    // "/confined/findDealPsw": recovers the trade password with an SMS code. Refusal: the
    // server's `msg`.
    Task findDealPsw(const wallet::FindDealPswRequestModel& request, WalletDoneBlock success,
                     FailureBlock failure);

    // "/confined/getMyWithDrawLimit": the withdrawal limits, whatever `success` says.
    Task getMyWithDrawLimit(WalletRecordBlock<wallet::MyWithDrawLimit> success,
                            FailureBlock failure);
    // "/confined/setDealPsw" with the parameters given: the envelope's `success`.
    Task setDealPsw(const foundation::OrderedJson& parameters, WalletFlagBlock success,
                    FailureBlock failure);
    // "/confined/wechatpay" with the parameters given: the order. Refusal: the server's `msg`.
    Task wechatpay(const foundation::OrderedJson& parameters,
                   WalletRecordBlock<wallet::WeChatPayResponseModel> success, FailureBlock failure);
    // "/confined/alipay" with the parameters given: the order. Refusal: the server's `msg`.
    Task alipay(const foundation::OrderedJson& parameters,
                WalletRecordBlock<wallet::ALiPayResponseModel> success, FailureBlock failure);

protected:
    WalletOperations() = default;
    ~WalletOperations() = default;

private:
    WebClient& client();
};

}  // namespace api
