/*
 * Tests the exact decimal price type and the product catalogue built on it. Price::parse accepts
 * only plain digits with an optional one- or two-digit fraction and keeps the amount as an integer
 * count of minor units. It prints a canonical text without trailing fraction zeros, and that text
 * parses back to an equal price. ProductCatalogue::parse turns a versioned JSON list into products
 * and refuses the whole list if any entry is bad. shared() holds the catalogue read from the
 * bundle resources and reset() reloads it, so a test that changes the resource root must call
 * reset() afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "store/Price.h"
#include "store/ProductCatalogue.h"

using store::Price;
using store::Product;
using store::ProductCatalogue;

TEST(PriceTest, ParsesPlainDecimalTextsExactly) {
    // minorUnits is nullopt for texts that parse must refuse; canonical is then not checked.
    struct Case {
        const char* text;
        std::optional<std::int64_t> minorUnits;
        const char* canonical;
    };
    // Worked: "6.5" is 6 whole units and 50 hundredths, so 650 minor units, and prints as "6.5"
    // with the fraction's trailing zero dropped. The largest accepted text has 15 whole digits, so
    // 16 whole digits is refused.
    const std::vector<Case> cases = {
        {"6", 600, "6"},
        {"648", 64800, "648"},
        {"6.00", 600, "6"},
        {"6.5", 650, "6.5"},
        {"6.50", 650, "6.5"},
        {"0.99", 99, "0.99"},
        {"0.05", 5, "0.05"},
        {"0", 0, "0"},
        {"999999999999999.99", 99999999999999999, "999999999999999.99"},
        {"", std::nullopt, ""},
        {"-6", std::nullopt, ""},
        {"+6", std::nullopt, ""},
        {"6.", std::nullopt, ""},
        {".5", std::nullopt, ""},
        {"6.999", std::nullopt, ""},
        {"6e2", std::nullopt, ""},
        {" 6", std::nullopt, ""},
        {"6 ", std::nullopt, ""},
        {"6,5", std::nullopt, ""},
        {"1.2.3", std::nullopt, ""},
        {"1000000000000000", std::nullopt, ""},  // 16 whole digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto price = Price::parse(c.text);
        // ASSERT ends the test here, so *c.minorUnits below is never read from an empty optional.
        ASSERT_EQ(price.has_value(), c.minorUnits.has_value());
        if (!price) continue;
        EXPECT_EQ(price->minorUnits(), *c.minorUnits);
        EXPECT_EQ(price->text(), c.canonical);
        EXPECT_EQ(Price::parse(price->text()), price);  // the text reads back as the same price
    }
}

TEST(PriceTest, ComparesByValueNotByTextAndNeverDriftsLikeAFloat) {
    // As texts "9.9" would sort after "10".
    EXPECT_LT(*Price::parse("9.9"), *Price::parse("10"));
    EXPECT_EQ(*Price::parse("6"), *Price::parse("6.00"));

    // A stable sort by price keeps equal prices in the order they came.
    std::vector<Product> products = {
        {"b", "B", *Price::parse("98"), ""},   {"a", "A", *Price::parse("9.9"), ""},
        {"c", "C", *Price::parse("98.00"), ""}, {"d", "D", *Price::parse("10"), ""},
    };
    // Ordering uses Price's operator<: 9.9 (990) < 10 (1000) < 98 (9800) == 98.00. b came before c
    // and stays first, giving adbc.
    std::stable_sort(products.begin(), products.end(),
                     [](const Product& x, const Product& y) { return x.price < y.price; });
    std::string order;
    for (const auto& p : products) order += p.productIdentifier;
    EXPECT_EQ(order, "adbc");
    // fromMinorUnits brings a negative count up to zero.
    EXPECT_EQ(Price::fromMinorUnits(-5).minorUnits(), 0);
}

TEST(ProductCatalogueTest, ShippedCatalogueSellsTheFiveProductsAtTheirPrices) {
    // Reset first so a catalogue or resource root left by another test does not leak into the
    // shared instance.
    ProductCatalogue::shared().reset();
    const auto& products = ProductCatalogue::shared().products();
    std::vector<std::string> summary;
    for (const auto& p : products) {
        summary.push_back(p.productIdentifier + " " + p.localizedTitle + " " + p.price.text() + " " +
                          p.priceLocale);
    }
    // Products come in the catalogue's order, ascending by price here. Each price text is
    // canonical, so "6" rather than "6.00", and every product carries the same locale.
    EXPECT_EQ(summary, (std::vector<std::string>{
                           "QVP_61 60Q码Quenvox值 6 zh_CN@currency=CNY",
                           "QVP_600 600Q码Quenvox值 60 zh_CN@currency=CNY",
                           "QVP_980 980Q码Quenvox值 98 zh_CN@currency=CNY",
                           "QVP_1680 1680Q码Quenvox值 168 zh_CN@currency=CNY",
                           "QVP_6480 6480Q码Quenvox值 648 zh_CN@currency=CNY",
                       }));
}

TEST(ProductCatalogueTest, RefusesCataloguesItCannotTrust) {
    const std::string good = R"({"version":1,"products":[{"identifier":"a","title":"A","price":"1.5"}]})";
    const auto parsed = ProductCatalogue::parse(good);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 1u);
    // "1.5" is 1 whole unit and 50 hundredths, so 150.
    EXPECT_EQ((*parsed)[0].price.minorUnits(), 150);
    // The JSON gives no locale, so parse fills in this default.
    EXPECT_EQ((*parsed)[0].priceLocale, "zh_CN@currency=CNY");

    // Each text breaks one rule. A single bad entry, including a duplicate identifier, makes parse
    // return nothing rather than a partial list.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"not JSON", "{"},
        {"unknown version", R"({"version":2,"products":[]})"},
        {"no list", R"({"version":1})"},
        {"price as a float", R"({"version":1,"products":[{"identifier":"a","title":"A","price":1.5}]})"},
        {"price with three decimals",
         R"({"version":1,"products":[{"identifier":"a","title":"A","price":"1.505"}]})"},
        {"no title", R"({"version":1,"products":[{"identifier":"a","price":"1"}]})"},
        {"empty identifier", R"({"version":1,"products":[{"identifier":"","title":"A","price":"1"}]})"},
        {"listed twice", R"({"version":1,"products":[{"identifier":"a","title":"A","price":"1"},)"
                         R"({"identifier":"a","title":"B","price":"2"}]})"},
    };
    for (const auto& [name, text] : bad) {
        EXPECT_FALSE(ProductCatalogue::parse(text)) << name;
    }
}

TEST(ProductCatalogueTest, AMissingCatalogueSellsNothing) {
    // A directory that does not exist leaves no catalogue file to read.
    foundation::Bundle::main().setResourceRoot("/nonexistent-quenvox-resources");
    ProductCatalogue::shared().reset();
    EXPECT_TRUE(ProductCatalogue::shared().products().empty());
    // An empty catalogue still answers a lookup, reporting every asked identifier as invalid.
    EXPECT_EQ(ProductCatalogue::shared().lookup({"QVP_61"}).invalidProductIdentifiers,
              std::vector<std::string>{"QVP_61"});
    // Restoring the root and resetting again brings back the five shipped products for later
    // tests.
    foundation::Bundle::main().setResourceRoot("");
    ProductCatalogue::shared().reset();
    EXPECT_EQ(ProductCatalogue::shared().products().size(), 5u);
}
