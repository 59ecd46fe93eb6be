#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"

// The network layer's calls reach libcurl through the forwarding entry points: each kind of
// option value arrives intact, and results come back unchanged. A value is shown to arrive
// intact by one libcurl takes and one it refuses: a forward that garbled or dropped the value
// would turn the refusal into a success, or the other way round.
TEST(CurlLibraryTest, EntryPointsForwardEveryKindOfValueAndTheResults) {
    EXPECT_EQ(curl_global_init(CURL_GLOBAL_DEFAULT), CURLE_OK);
    CURL* easy = curl_easy_init();
    ASSERT_NE(easy, nullptr);

    // long
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1000L), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, -1L), CURLE_BAD_FUNCTION_ARGUMENT);
    // 64-bit size
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t{1} << 40), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t{-1}),
              CURLE_BAD_FUNCTION_ARGUMENT);
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{12}), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{-2}),
              CURLE_BAD_FUNCTION_ARGUMENT);
    // text
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "gopher-over-pigeon"),
              CURLE_UNSUPPORTED_PROTOCOL);
    // pointer, read back
    int marker = 0;
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_PRIVATE, &marker), CURLE_OK);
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

    // A function and its data, called by a transfer of a local file through the multi entry
    // points; the size limit set above still holds.
    qvtest::TempDir dir("quenvox-curl");
    const std::string file = dir.write("body.txt", "forwarded intact");
    std::string received;
    curl_write_callback write = [](char* data, size_t size, size_t count, void* out) {
        static_cast<std::string*>(out)->append(data, size * count);
        return size * count;
    };
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, write), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "file"), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_URL, ("file://" + file).c_str()), CURLE_OK);

    CURLM* multi = curl_multi_init();
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L), CURLM_OK);
    EXPECT_EQ(curl_multi_add_handle(multi, easy), CURLM_OK);
    EXPECT_EQ(curl_multi_add_handle(multi, easy), CURLM_ADDED_ALREADY);
    int running = 1;
    for (int round = 0; running > 0 && round < 1000; ++round) {
        ASSERT_EQ(curl_multi_perform(multi, &running), CURLM_OK);
        if (running == 0) break;
        ASSERT_EQ(curl_multi_poll(multi, nullptr, 0, 100, nullptr), CURLM_OK);
    }
    int left = 0;
    CURLMsg* done = curl_multi_info_read(multi, &left);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->msg, CURLMSG_DONE);
    EXPECT_EQ(done->data.result, CURLE_OK);
    EXPECT_EQ(received, "forwarded intact");

    EXPECT_EQ(curl_multi_remove_handle(multi, easy), CURLM_OK);
    EXPECT_EQ(curl_multi_wakeup(multi), CURLM_OK);
    EXPECT_EQ(curl_multi_cleanup(multi), CURLM_OK);
    curl_easy_cleanup(easy);
}
