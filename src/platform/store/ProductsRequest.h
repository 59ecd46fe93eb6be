#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "foundation/Object.h"
#include "store/ProductsRequestDelegate.h"

namespace store {

// Asks the store for the products of a set of identifiers.
//
// start() sends it; the answer reaches the delegate on a later turn of the main loop (see
// ProductsRequestDelegate), from the catalogue as it is then. A started request keeps itself
// alive until it has answered, so its maker need not hold it. The delegate is held weakly: one
// freed before the answer hears nothing. After cancel() nothing more is called. A request
// answers once; starting it again does nothing.
//
// Main thread only.
class ProductsRequest : public foundation::Object {
public:
    static std::shared_ptr<ProductsRequest> make(std::set<std::string> productIdentifiers) {
        return foundation::Object::create<ProductsRequest>(std::move(productIdentifiers));
    }
    explicit ProductsRequest(std::set<std::string> productIdentifiers);

    const std::set<std::string>& productIdentifiers() const { return identifiers_; }
    void setDelegate(std::weak_ptr<ProductsRequestDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    std::shared_ptr<ProductsRequestDelegate> delegate() const { return delegate_.lock(); }

    void start();
    void cancel();
    // Started and neither answered nor cancelled.
    bool isRunning() const { return phase_ == Phase::Running; }

private:
    enum class Phase { Idle, Running, Done, Cancelled };

    void answer();

    std::set<std::string> identifiers_;
    std::weak_ptr<ProductsRequestDelegate> delegate_;
    Phase phase_ = Phase::Idle;
    std::uint64_t delayedCall_ = 0;
};

}  // namespace store
