#include <gtest/gtest.h>

#include <curl/curl.h>

#include <string>

// The network layer's calls reach libcurl through the forwarding entry points: each kind of
// option value arrives intact, and results come back unchanged.
TEST(CurlLibraryTest, EntryPointsForwardEveryKindOfValueAndTheResults) {
    EXPECT_EQ(curl_global_init(CURL_GLOBAL_DEFAULT), CURLE_OK);
    CURL* easy = curl_easy_init();
    ASSERT_NE(easy, nullptr);

    int marker = 0;
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_PRIVATE, &marker), CURLE_OK);                    // pointer
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 1500L), CURLE_OK);                   // long
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{12}), CURLE_OK);  // 64-bit size
    curl_write_callback write = [](char*, size_t size, size_t count, void*) { return size * count; };
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, write), CURLE_OK);  // function
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "gopher-over-pigeon"), CURLE_UNSUPPORTED_PROTOCOL);

    void* back = nullptr;
    EXPECT_EQ(curl_easy_getinfo(easy, CURLINFO_PRIVATE, &back), CURLE_OK);
    EXPECT_EQ(back, &marker);
    long status = -1;
    EXPECT_EQ(curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status), CURLE_OK);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(std::string(curl_easy_strerror(CURLE_OK)), "No error");

    curl_slist* headers = curl_slist_append(nullptr, "X-One: 1");
    headers = curl_slist_append(headers, "X-Two: 2");
    ASSERT_NE(headers, nullptr);
    EXPECT_EQ(std::string(headers->next->data), "X-Two: 2");
    curl_slist_free_all(headers);

    CURLM* multi = curl_multi_init();
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L), CURLM_OK);
    EXPECT_EQ(curl_multi_add_handle(multi, easy), CURLM_OK);
    EXPECT_EQ(curl_multi_add_handle(multi, easy), CURLM_ADDED_ALREADY);
    EXPECT_EQ(curl_multi_remove_handle(multi, easy), CURLM_OK);
    EXPECT_EQ(curl_multi_wakeup(multi), CURLM_OK);
    EXPECT_EQ(curl_multi_cleanup(multi), CURLM_OK);
    curl_easy_cleanup(easy);
}
