#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/Product.h"
#include "store/ProductsResponse.h"
#include "store/StoreError.h"

namespace store {

// The products the store sells and how it answers products requests.
//
// The catalogue is data: "store/products.json" under the bundle's resources, read at first use
// ({"version": 1, "products": [{"identifier", "title", "price", "locale"}, ...]}, prices as
// decimal texts). A missing or unreadable file leaves the catalogue empty, with a debug line.
// Tests replace the products, make requests fail or hold their answers back.
//
// Main thread only.
class ProductCatalogue {
public:
    static ProductCatalogue& shared();

    // The products of a catalogue text, in its order; nullopt when the text is not a
    // catalogue of a known version or any product is incomplete (no identifier, no title, a
    // price that is not a plain decimal text) or listed twice.
    static std::optional<std::vector<Product>> parse(std::string_view jsonText);

    const std::vector<Product>& products();
    std::optional<Product> product(std::string_view identifier);
    // The known products of `identifiers` in catalogue order, and the unknown identifiers.
    ProductsResponse lookup(const std::set<std::string>& identifiers);

    // ---- tests ----
    void setProducts(std::vector<Product> products);
    // Requests answer with this failure while it is set.
    void setRequestFailure(std::optional<StoreError> failure) { failure_ = std::move(failure); }
    const std::optional<StoreError>& requestFailure() const { return failure_; }
    // Requests answer this many seconds (of the main loop's clock) after they start; 0: on the
    // next turn.
    void setResponseDelay(double seconds) { delay_ = seconds; }
    double responseDelay() const { return delay_; }
    // Reads the resource file again and clears the failure and the delay.
    void reset();

private:
    void loadIfNeeded();

    bool loaded_ = false;
    std::vector<Product> products_;
    std::optional<StoreError> failure_;
    double delay_ = 0;
};

}  // namespace store
