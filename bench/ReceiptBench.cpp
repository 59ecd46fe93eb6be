// What the purchase flow does with the application receipt on the main loop, for receipts of 10,
// 100 and 1,000 purchases: the file's bytes to one line of Base64, the verification body around
// it, and the check of the store's reply (its parse, the checks, and the reply written back as
// the upload's `jsonStr`). The store's reply is the local verification service's own answer to
// the receipt. Each reports its bytes per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "foundation/Base64.h"
#include "store/AppReceipt.h"
#include "store/ReceiptVerificationService.h"
#include "wallet/ReceiptVerifier.h"

namespace {

// A receipt of `purchases` entries, the checked product first, as the store writes the file.
std::string receiptBytes(int purchases) {
    store::AppReceipt receipt;
    receipt.bundleIdentifier = "net.quenvox.live";
    for (int i = 0; i < purchases; ++i) {
        receipt.entries.push_back({"3F2A9C4E-0000-4000-8000-" + std::to_string(100000000000 + i),
                                   i == 0 ? "QVP_980" : "QVP_61", 1, 1767225600000 - i * 60000});
    }
    return receipt.encode(store::AppReceipt::signingKey());
}

void BM_ReceiptAsBase64(benchmark::State& state) {
    const std::string bytes = receiptBytes(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(wallet::ReceiptVerifier::receiptText(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_VerificationBody(benchmark::State& state) {
    const std::string text = wallet::ReceiptVerifier::receiptText(receiptBytes(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(wallet::ReceiptVerifier::requestBody(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_CheckOfTheStoresReply(benchmark::State& state) {
    const std::string body =
        wallet::ReceiptVerifier::requestBody(wallet::ReceiptVerifier::receiptText(receiptBytes(static_cast<int>(state.range(0)))));
    const std::string reply = store::ReceiptVerificationService().handle(body).body;
    for (auto _ : state) {
        const auto check = wallet::ReceiptVerifier::check(reply, "QVP_980", "net.quenvox.live");
        if (!check.passed) state.SkipWithError("the reply did not pass");
        benchmark::DoNotOptimize(check.jsonStr);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply.size()));
}

}  // namespace

BENCHMARK(BM_ReceiptAsBase64)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_VerificationBody)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_CheckOfTheStoresReply)->Arg(10)->Arg(100)->Arg(1000);
