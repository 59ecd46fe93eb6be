/*
 * Tests ProductsRequest, which answers a set of product identifiers from the shared catalogue
 * through a delegate. A request is made, given a delegate and started. It answers on a later turn
 * of the loop driven by runUntilIdle() or advance(), never inside start(), with a response listing
 * known products in catalogue order and unknown identifiers, then a finish. The request keeps
 * itself alive until it has answered but does not keep its delegate alive, and cancel() stops any
 * later callback. The catalogue's response delay and injected failure let the tests hold back or
 * fail an answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "store/ProductsRequest.h"

using store::ProductCatalogue;
using store::ProductsRequest;
using store::ProductsResponse;
using store::StoreError;
using store::StoreErrorCode;

namespace {

// Records each callback as one text so a test can compare the whole sequence; unknown identifiers
// are marked with a leading "!".
class Delegate : public store::ProductsRequestDelegate {
public:
    void productsRequestDidReceiveResponse(ProductsRequest& request,
                                           const ProductsResponse& response) override {
        std::string ids;
        for (const auto& p : response.products) ids += p.productIdentifier + " ";
        for (const auto& id : response.invalidProductIdentifiers) ids += "!" + id + " ";
        events.push_back("response " + ids);
        // Lets a case cancel from inside the response to check that no finish follows.
        if (cancelOnResponse) request.cancel();
    }
    void requestDidFailWithError(ProductsRequest&, const StoreError& error) override {
        events.push_back("fail " + error.text);
    }
    void requestDidFinish(ProductsRequest&) override { events.push_back("finish"); }

    bool cancelOnResponse = false;
    std::vector<std::string> events;
};

class ProductsRequestTest : public StoreTest {
protected:
    // Replaced for each case in the cancel test, since some cases free it.
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();

    // Starts a request nobody keeps: it must keep itself alive until it answers.
    std::weak_ptr<ProductsRequest> startUnheld(std::set<std::string> ids) {
        auto request = ProductsRequest::make(std::move(ids));
        request->setDelegate(delegate);
        request->start();
        // Only a weak_ptr leaves the helper, so the request's own hold is all that keeps it alive,
        // and the test can see when it lets go.
        return request;
    }
};

}  // namespace

TEST_F(ProductsRequestTest, AnswersKnownProductsInStoreOrderOnALaterTurnAndListsUnknownOnes) {
    auto request = startUnheld({"QVP_6480", "QVP_61", "NOT_SOLD", "QVP_980", "ALSO_UNKNOWN"});
    EXPECT_TRUE(delegate->events.empty());  // never inside start()
    EXPECT_FALSE(request.expired());
    runUntilIdle();
    // Known products follow catalogue order 61, 980, 6480; unknown ones follow the sorted set, so
    // ALSO_UNKNOWN comes before NOT_SOLD.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{
                                    "response QVP_61 QVP_980 QVP_6480 !ALSO_UNKNOWN !NOT_SOLD ",
                                    "finish"}));
    EXPECT_TRUE(request.expired());  // let go once answered
}

TEST_F(ProductsRequestTest, NothingReachesTheDelegateAfterCancelOrOnceItIsFreed) {
    // Each case sets a response delay and one way of stopping the answer, and lists the events
    // expected to reach the delegate.
    struct Case {
        const char* name;
        double delay;
        bool cancelBeforeAnswer;
        bool freeDelegate;
        bool cancelInResponse;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {.name = "cancel before the answer", .delay = 0, .cancelBeforeAnswer = true, .freeDelegate = false,
         .cancelInResponse = false, .events = {}},
        {.name = "cancel before a held-back answer", .delay = 5, .cancelBeforeAnswer = true, .freeDelegate = false,
         .cancelInResponse = false, .events = {}},
        {.name = "delegate freed before the answer", .delay = 0, .cancelBeforeAnswer = false, .freeDelegate = true,
         .cancelInResponse = false, .events = {}},
        {.name = "cancel while handling the response", .delay = 0, .cancelBeforeAnswer = false, .freeDelegate = false,
         .cancelInResponse = true, .events = {"response QVP_61 "}},
        {.name = "held-back answer arrives after its delay", .delay = 5, .cancelBeforeAnswer = false,
         .freeDelegate = false, .cancelInResponse = false, .events = {"response QVP_61 ", "finish"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate = std::make_shared<Delegate>();
        delegate->cancelOnResponse = c.cancelInResponse;
        std::weak_ptr<Delegate> watch = delegate;
        // The delay stays set on the shared catalogue, so each case sets its own rather than
        // inherit the last one.
        ProductCatalogue::shared().setResponseDelay(c.delay);
        auto request = ProductsRequest::make({"QVP_61"});
        request->setDelegate(delegate);
        request->start();
        if (c.cancelBeforeAnswer) request->cancel();
        std::vector<std::string> heard;
        if (c.freeDelegate) delegate.reset();
        // For a held-back answer, nothing may have arrived halfway through the delay.
        if (c.delay > 0) {
            advance(c.delay / 2);
            if (auto d = watch.lock()) {
                EXPECT_TRUE(d->events.empty()) << "answered before its delay";
            }
        }
        // After the half step this goes past the delay; with no delay it still runs the pending
        // turn that answers.
        advance(c.delay);
        if (auto d = watch.lock()) heard = d->events;
        EXPECT_EQ(heard, c.events);
        EXPECT_FALSE(request->isRunning());
        request->start();  // a request answers once
        // Waiting past a further delay shows the second start() added no events.
        advance(c.delay + 1);
        if (auto d = watch.lock()) {
            EXPECT_EQ(d->events, c.events);
        }
    }
}

TEST_F(ProductsRequestTest, AFailingStoreReportsItsErrorAndNoFinish) {
    // The failure stays set on the shared catalogue until it is cleared below.
    ProductCatalogue::shared().setRequestFailure(StoreError::make(StoreErrorCode::RequestFailed));
    startUnheld({"QVP_61"});
    runUntilIdle();
    // A failure reports the error's text and, unlike a response, no finish.
    EXPECT_EQ(delegate->events, std::vector<std::string>{"fail 无法连接到商店"});

    ProductCatalogue::shared().setRequestFailure(std::nullopt);
    // With no products the request still succeeds and lists the identifier as invalid.
    ProductCatalogue::shared().setProducts({});
    delegate->events.clear();
    startUnheld({"QVP_61"});
    runUntilIdle();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"response !QVP_61 ", "finish"}));
}
