#pragma once

#include <memory>
#include <optional>

#include "ui/AttributedString.h"
#include "ui/Image.h"

namespace ui {

class ScrollView;

// What an empty-list placeholder shows; both answers are optional.
class EmptyDataSetSource {
public:
    virtual ~EmptyDataSetSource() = default;
    virtual std::optional<AttributedString> titleForEmptyDataSet(ScrollView&) { return std::nullopt; }
    virtual std::shared_ptr<Image> imageForEmptyDataSet(ScrollView&) { return nullptr; }
};

}  // namespace ui
