/*
 * Checks Url::parse and the percent-encoding helpers against literal URLs. parse returns nullopt
 * for malformed text; otherwise the accessors give the scheme and host lowercased, the port as an
 * optional number, and the path, query and fragment as written, with queryValue decoding one query
 * value. A table covers authority-less, relative, IPv6 and file URLs together with refusals. The
 * last test checks that queryString's encoding reads back unchanged through parse and queryValue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Url.h"

namespace foundation {
namespace {

TEST(UrlTest, ParsesTheParts) {
    const auto url =
        Url::parse("HTTPS://user@API.Example.com:8443/v1/list?page=2&name=%E4%B8%AD#top");
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->user(), "user");
    EXPECT_EQ(url->host(), "api.example.com");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->path(), "/v1/list");
    EXPECT_EQ(url->query(), "page=2&name=%E4%B8%AD");
    EXPECT_EQ(url->fragment(), "top");
    EXPECT_EQ(url->queryValue("name"), "中");
    EXPECT_EQ(url->queryValue("page"), "2");
    EXPECT_EQ(url->queryValue("missing"), std::nullopt);

    // queryValue leaves '+' as a plus, not a space, and a key with no '=' is an item whose value
    // is nullopt.
    const auto pay = Url::parse("safepay://safepay/?ResultStatus=9000&memo=a+b&flag");
    ASSERT_TRUE(pay.has_value());
    EXPECT_EQ(pay->scheme(), "safepay");
    EXPECT_EQ(pay->host(), "safepay");
    EXPECT_EQ(pay->port(), std::nullopt);
    EXPECT_EQ(pay->queryValue("memo"), "a+b");
    const auto items = pay->queryItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].first, "flag");
    EXPECT_EQ(items[2].second, std::nullopt);
}

TEST(UrlTest, ShapesAndRefusals) {
    struct Case {
        const char* text;
        bool valid;
        const char* scheme;
        const char* host;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080", true, "http", "127.0.0.1", ""},
        {"http://[::1]:80/x", true, "http", "::1", "/x"},
        {"tel:4008001234", true, "tel", "", "4008001234"},
        {"/relative/path?q=1", true, "", "", "/relative/path"},
        {"file:///tmp/a.gif", true, "file", "", "/tmp/a.gif"},
        {"http://host:99999/", false, "", "", ""},
        {"http://host:8a/", false, "", "", ""},
        {"http://[::1/", false, "", "", ""},
        {"http://a b/", false, "", "", ""},
        {"1http://x/", false, "", "", ""},
        {"http://x/\n", false, "", "", ""},
    };
    for (const Case& c : cases) {
        const auto url = Url::parse(c.text);
        ASSERT_EQ(url.has_value(), c.valid) << c.text;
        if (!url) continue;
        EXPECT_EQ(url->scheme(), c.scheme) << c.text;
        EXPECT_EQ(url->host(), c.host) << c.text;
        EXPECT_EQ(url->path(), c.path) << c.text;
    }
    // An empty host still counts as an authority after "//", unlike the authority-less tel: form.
    EXPECT_TRUE(Url::parse("file:///tmp/a.gif")->hasAuthority());
    EXPECT_FALSE(Url::parse("tel:1")->hasAuthority());
}

TEST(UrlTest, PercentEncoding) {
    EXPECT_EQ(Url::percentEncode("a b&c=中/~"), "a%20b%26c%3D%E4%B8%AD%2F~");
    // The second argument lists characters to leave unescaped, so '/' survives here while the line
    // above encodes it; '~' stays unescaped in both.
    EXPECT_EQ(Url::percentEncode("a/b", "/"), "a/b");
    EXPECT_EQ(Url::percentDecode("a%20b%26c%3d%E4%B8%AD"), "a b&c=中");
    // A '%' without two hex digits after it makes the whole decode fail instead of keeping the
    // text literally.
    EXPECT_EQ(Url::percentDecode("100%"), std::nullopt);
    EXPECT_EQ(Url::percentDecode("%zz"), std::nullopt);
    EXPECT_EQ(Url::queryString({{"k", "v 1"}, {"名", "&"}}), "k=v%201&%E5%90%8D=%26");
    // queryString escapes '&' and '=' inside a value, so "1&b=2" reads back as the single value of
    // a, and b does not exist.
    const auto url = Url::parse("x://h/?" + Url::queryString({{"a", "1&b=2"}}));
    EXPECT_EQ(url->queryValue("a"), "1&b=2");
    EXPECT_EQ(url->queryValue("b"), std::nullopt);
}

}  // namespace
}  // namespace foundation
