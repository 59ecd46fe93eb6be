/*
 * Builds a multipart/form-data body from text fields and file parts, in the order they were added.
 * Each part is a delimiter line, a Content-Disposition line with the quoted name (and the file
 * name for files), a Content-Type line for files, a blank line, the raw data and a CRLF. A closing
 * delimiter ends the body. With a random boundary, encode() draws new ones until no part's data
 * contains it; a fixed boundary is used as given.
 */
#include "net/MultipartFormData.h"

#include <random>
#include <utility>

namespace net {

namespace {

std::string randomBoundary() {
    static constexpr char kAlphabet[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Seeded once per thread, so encodes on different threads never share generator state.
    thread_local std::mt19937_64 engine{std::random_device{}()};
    // sizeof counts the terminating NUL: 63 bytes, so indexes 0 to 61 cover the 62 symbols.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
    std::string boundary = "QuenvoxFormBoundary";
    for (int i = 0; i < 24; ++i) boundary.push_back(kAlphabet[pick(engine)]);
    return boundary;
}

// Quotes a name or file name for Content-Disposition the way browsers do:
// a double quote, CR or LF cannot end the parameter or the header line.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out += "%22";
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            out += "%0A";
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

// Drops CR and LF from the caller's content type, so it cannot end the Content-Type line and start
// another header.
std::string headerSafe(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\r' && c != '\n') out.push_back(c);
    }
    return out;
}

}  // namespace

MultipartFormData::MultipartFormData() : boundary_(randomBoundary()) {}

MultipartFormData::MultipartFormData(std::string boundary)
    : boundary_(std::move(boundary)), fixedBoundary_(true) {}

void MultipartFormData::addField(std::string name, std::string value) {
    parts_.push_back(Part{std::move(name), {}, {}, std::move(value), false});
}

void MultipartFormData::addFile(std::string name, std::string fileName, std::string contentType,
                                std::string data) {
    parts_.push_back(
        Part{std::move(name), std::move(fileName), std::move(contentType), std::move(data), true});
}

// Only part data is searched; names and file names go through quoted(), which escapes CR and LF,
// so a delimiter cannot begin a line there.
bool MultipartFormData::collides(const std::string& boundary) const {
    const std::string delimiter = "--" + boundary;
    for (const auto& part : parts_) {
        if (part.data.find(delimiter) != std::string::npos) return true;
    }
    return false;
}

MultipartFormData::Encoded MultipartFormData::encode() const {
    std::string boundary = boundary_;
    while (!fixedBoundary_ && collides(boundary)) boundary = randomBoundary();

    Encoded encoded;
    encoded.contentType = "multipart/form-data; boundary=" + boundary;
    std::string& body = encoded.body;
    for (const auto& part : parts_) {
        body += "--" + boundary + "\r\n";
        body += "Content-Disposition: form-data; name=" + quoted(part.name);
        if (part.isFile) body += "; filename=" + quoted(part.fileName);
        body += "\r\n";
        if (part.isFile) {
            const std::string type =
                part.contentType.empty() ? "application/octet-stream" : part.contentType;
            body += "Content-Type: " + headerSafe(type) + "\r\n";
        }
        body += "\r\n";
        body += part.data;
        body += "\r\n";
    }
    // The closing delimiter is the boundary with a trailing "--".
    body += "--" + boundary + "--\r\n";
    return encoded;
}

}  // namespace net
