#pragma once

#include "store/ProductsResponse.h"
#include "store/StoreError.h"

namespace store {

class ProductsRequest;

// The answer of a products request. A request that succeeds calls
// productsRequestDidReceiveResponse and then requestDidFinish; one that fails calls only
// requestDidFailWithError. Nothing is called after the request was cancelled.
class ProductsRequestDelegate {
public:
    virtual ~ProductsRequestDelegate() = default;

    virtual void productsRequestDidReceiveResponse(ProductsRequest& request,
                                                   const ProductsResponse& response) = 0;
    virtual void requestDidFailWithError(ProductsRequest& request, const StoreError& error) {
        (void)request;
        (void)error;
    }
    virtual void requestDidFinish(ProductsRequest& request) { (void)request; }
};

}  // namespace store
