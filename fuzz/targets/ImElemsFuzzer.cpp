// IM elements as stored and carried between client and service: decoded, encoded again and
// decoded once more, which must give as many elements.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "im/Elem.h"
#include "im/ElemCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto elems = im::ElemCodec::decode(text);
    for (const auto& elem : elems) QV_FUZZ_CHECK(elem != nullptr);
    const std::string encoded = im::ElemCodec::encode(elems);
    QV_FUZZ_CHECK(im::ElemCodec::decode(encoded).size() == elems.size());
    return 0;
}
