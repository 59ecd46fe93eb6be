/*
 * Builds the recorder's failure blocks; both count a failure and keep the text, and the coded one
 * also keeps the code, each overwriting what an earlier call left.
 */
#include "api/CatalogueRecorder.h"

#include <utility>

CatalogueRecorder::CatalogueRecorder(CatalogueValueText text) : text_(std::move(text)) {}

api::FailureBlock CatalogueRecorder::failure() {
    // Captures this, so the recorder must stay alive until the block has run.
    return [this](const std::optional<std::string>& text) {
        ++failures;
        failureText = text;
    };
}

std::function<void(std::int64_t, const std::optional<std::string>&)>
CatalogueRecorder::failureWithCode() {
    return [this](std::int64_t code, const std::optional<std::string>& text) {
        ++failures;
        failureCode = code;
        failureText = text;
    };
}
