#pragma once

#include <memory>
#include <string>

#include "im/Elem.h"

namespace im {

// Application-defined payload bytes with a short description; never shown as a text line.
class CustomElem : public Elem {
public:
    static std::shared_ptr<CustomElem> make(std::string data, std::string desc = {});

    ElemType type() const override { return ElemType::Custom; }
    std::string data() const { return data_; }
    std::string desc() const { return desc_; }
    void setData(std::string data) { data_ = std::move(data); }
    void setDesc(std::string desc) { desc_ = std::move(desc); }

private:
    std::string data_;
    std::string desc_;
};

}  // namespace im
