#pragma once

#include <string>
#include <vector>

namespace net {

// Builds a multipart/form-data body: text fields and file parts, in the
// order added.
class MultipartFormData {
public:
    struct Encoded {
        // "multipart/form-data; boundary=..."
        std::string contentType;
        std::string body;
    };

    // A random boundary, replaced at encoding time if a part happens to
    // contain it.
    MultipartFormData();
    // A fixed boundary (tests); used as given.
    explicit MultipartFormData(std::string boundary);

    void addField(std::string name, std::string value);
    void addFile(std::string name, std::string fileName, std::string contentType, std::string data);

    Encoded encode() const;

private:
    struct Part {
        std::string name;
        std::string fileName;
        std::string contentType;
        std::string data;
        bool isFile = false;
    };

    bool collides(const std::string& boundary) const;

    std::string boundary_;
    bool fixedBoundary_ = false;
    std::vector<Part> parts_;
};

}  // namespace net
