/*
 * Checks MultipartFormData::encode, which joins the added fields and files, in order, into a body
 * framed by --boundary lines and a closing --boundary--, and reports the matching Content-Type.
 * The tests pin the exact wire layout and the escaping of quotes and CR/LF in header values. They
 * also check that a new boundary is used when a part's content contains the one chosen at
 * construction.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/MultipartFormData.h"

namespace {

using net::MultipartFormData;

TEST(MultipartFormDataTest, EncodesFieldsAndFilesInOrder) {
    MultipartFormData form("XyZ");
    form.addField("key", "a/b.jpg");
    // An empty content type falls back to application/octet-stream. The payload with a NUL byte
    // shows the body is carried byte for byte.
    form.addFile("file", "b.jpg", "", std::string("\x00\x01", 2));
    const auto encoded = form.encode();
    EXPECT_EQ(encoded.contentType, "multipart/form-data; boundary=XyZ");
    const std::string expected =
        std::string(
            "--XyZ\r\n"
            "Content-Disposition: form-data; name=\"key\"\r\n\r\n"
            "a/b.jpg\r\n"
            "--XyZ\r\n"
            "Content-Disposition: form-data; name=\"file\"; filename=\"b.jpg\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n") +
        std::string("\x00\x01", 2) + "\r\n--XyZ--\r\n";
    EXPECT_EQ(encoded.body, expected);
}

TEST(MultipartFormDataTest, NamesCannotBreakOutOfTheirHeaderLine) {
    MultipartFormData form("B");
    form.addFile("f\"x", "evil\"\r\nX-Bad: 1", "image/jpeg\r\nX-Bad: 2", "d");
    const auto body = form.encode().body;
    // Quote, CR and LF in names are percent-escaped as %22, %0D and %0A. The content type's CR/LF
    // must not start a header line either.
    EXPECT_NE(body.find("name=\"f%22x\"; filename=\"evil%22%0D%0AX-Bad: 1\""), std::string::npos);
    EXPECT_EQ(body.find("\r\nX-Bad"), std::string::npos);
}

TEST(MultipartFormDataTest, RandomBoundaryNeverAppearsInsideAPart) {
    MultipartFormData probe;
    const std::string boundary =
        probe.encode().contentType.substr(std::string("multipart/form-data; boundary=").size());
    ASSERT_FALSE(boundary.empty());

    // A part that happens to contain the boundary chosen at construction.
    MultipartFormData form = probe;
    form.addField("trap", "--" + boundary);
    const auto encoded = form.encode();
    const std::string used =
        encoded.contentType.substr(std::string("multipart/form-data; boundary=").size());
    EXPECT_NE(used, boundary);
    EXPECT_NE(encoded.body.find("--" + boundary), std::string::npos);  // the content is intact
    // The closing delimiter --used--\r\n is used.size() + 6 characters long, so it must start
    // exactly at size − used.size() − 6, the very end of the body.
    EXPECT_EQ(encoded.body.rfind("--" + used + "--\r\n"), encoded.body.size() - used.size() - 6);
}

}  // namespace
