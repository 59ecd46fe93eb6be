#include "store/ProductCatalogue.h"

#include <nlohmann/json.hpp>

#include "foundation/Bundle.h"
#include "foundation/FileUtil.h"
#include "foundation/Json.h"
#include "foundation/Log.h"

namespace store {

namespace {
constexpr int kVersion = 1;

std::optional<std::string> nonEmptyText(const foundation::Json& object, const char* key) {
    const foundation::Json& value = foundation::jsonMember(object, key);
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return std::nullopt;
    return value.get<std::string>();
}
}  // namespace

ProductCatalogue& ProductCatalogue::shared() {
    static ProductCatalogue instance;
    return instance;
}

std::optional<std::vector<Product>> ProductCatalogue::parse(std::string_view jsonText) {
    foundation::Json root;
    if (!foundation::parseJsonObject(jsonText, root)) return std::nullopt;
    if (foundation::jsonMember(root, "version") != kVersion) return std::nullopt;
    const foundation::Json& list = foundation::jsonMember(root, "products");
    if (!list.is_array()) return std::nullopt;
    std::vector<Product> products;
    std::set<std::string> seen;
    for (const auto& item : list) {
        auto identifier = nonEmptyText(item, "identifier");
        auto title = nonEmptyText(item, "title");
        auto priceText = nonEmptyText(item, "price");
        auto price = priceText ? Price::parse(*priceText) : std::nullopt;
        if (!identifier || !title || !price || !seen.insert(*identifier).second) {
            return std::nullopt;
        }
        products.push_back(
            {*identifier, *title, *price, nonEmptyText(item, "locale").value_or("zh_CN@currency=CNY")});
    }
    return products;
}

void ProductCatalogue::loadIfNeeded() {
    if (loaded_) return;
    loaded_ = true;
    products_.clear();
    const auto path = foundation::Bundle::main().pathForResource("products", "json", "store");
    const auto text = path ? foundation::FileUtil::readFile(*path) : std::nullopt;
    auto parsed = text ? parse(*text) : std::nullopt;
    if (!parsed) {
        QV_LOG("store: no readable product catalogue (store/products.json); selling nothing");
        return;
    }
    products_ = std::move(*parsed);
}

const std::vector<Product>& ProductCatalogue::products() {
    loadIfNeeded();
    return products_;
}

std::optional<Product> ProductCatalogue::product(std::string_view identifier) {
    for (const auto& product : products()) {
        if (product.productIdentifier == identifier) return product;
    }
    return std::nullopt;
}

ProductsResponse ProductCatalogue::lookup(const std::set<std::string>& identifiers) {
    ProductsResponse response;
    std::set<std::string> unknown = identifiers;
    for (const auto& product : products()) {
        if (unknown.erase(product.productIdentifier) > 0) response.products.push_back(product);
    }
    response.invalidProductIdentifiers.assign(unknown.begin(), unknown.end());
    return response;
}

void ProductCatalogue::setProducts(std::vector<Product> products) {
    loaded_ = true;
    products_ = std::move(products);
}

void ProductCatalogue::reset() {
    loaded_ = false;
    failure_.reset();
    delay_ = 0;
}

}  // namespace store
