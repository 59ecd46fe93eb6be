#include "store/ProductsRequest.h"

#include "foundation/RunLoop.h"
#include "store/ProductCatalogue.h"

namespace store {

ProductsRequest::ProductsRequest(std::set<std::string> productIdentifiers)
    : identifiers_(std::move(productIdentifiers)) {}

void ProductsRequest::start() {
    if (phase_ != Phase::Idle) return;
    phase_ = Phase::Running;
    auto self = sharedSelf<ProductsRequest>();
    auto answer = [self] { self->answer(); };
    const double delay = ProductCatalogue::shared().responseDelay();
    if (delay > 0) {
        delayedCall_ = foundation::RunLoop::main().postAfter(delay, std::move(answer));
    } else {
        foundation::RunLoop::main().post(std::move(answer));
    }
}

void ProductsRequest::cancel() {
    if (phase_ != Phase::Running) return;
    phase_ = Phase::Cancelled;
    // Lets a held-back answer go now rather than keep the request alive until it is due.
    if (delayedCall_ != 0) foundation::RunLoop::main().cancel(delayedCall_);
}

void ProductsRequest::answer() {
    if (phase_ != Phase::Running) return;
    auto& catalogue = ProductCatalogue::shared();
    if (const auto failure = catalogue.requestFailure()) {
        phase_ = Phase::Done;
        if (auto delegate = delegate_.lock()) delegate->requestDidFailWithError(*this, *failure);
        return;
    }
    const ProductsResponse response = catalogue.lookup(identifiers_);
    if (auto delegate = delegate_.lock()) delegate->productsRequestDidReceiveResponse(*this, response);
    // The delegate may have cancelled the request, or gone, while it handled the answer.
    if (phase_ != Phase::Running) return;
    phase_ = Phase::Done;
    if (auto delegate = delegate_.lock()) delegate->requestDidFinish(*this);
}

}  // namespace store
