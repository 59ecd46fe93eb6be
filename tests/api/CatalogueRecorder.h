#pragma once

// Records what the blocks of one operation call received: how often each ran, the success
// block's arguments as a line of text (see CatalogueValueText), the task it was handed, and the
// failure block's text and code. The blocks refer to the recorder: it must stay in place (and
// alive) until they have run.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "api/ApiTypes.h"
#include "api/CatalogueValueText.h"

class CatalogueRecorder {
public:
    explicit CatalogueRecorder(CatalogueValueText text = {});
    CatalogueRecorder(const CatalogueRecorder&) = delete;
    CatalogueRecorder& operator=(const CatalogueRecorder&) = delete;

    // The task the call returned; task arguments are compared with it. Set by whoever starts
    // the call, before the loop runs.
    api::Task returned;

    int successes = 0;
    int failures = 0;
    std::string received;
    // The last task the success block was handed, and whether it was handed one at all.
    api::Task task;
    bool tookTask = false;
    std::optional<std::string> failureText;
    // Only the failure blocks that take a code set it.
    std::optional<std::int64_t> failureCode;

    bool done() const { return successes + failures > 0; }

    // Counts a success and records its arguments.
    template <class... Values>
    void got(const Values&... values) {
        ++successes;
        (noteTask(values), ...);
        received = text_.of(returned, values...);
    }

    // A success block of any shape.
    auto success() {
        return [this](const auto&... values) { got(values...); };
    }
    // A success block that must be handed the task first.
    auto successWithTask() {
        return [this](const api::Task& task, const auto&... values) { got(task, values...); };
    }
    api::FailureBlock failure();
    // A failure block that is handed a code before the text.
    std::function<void(std::int64_t, const std::optional<std::string>&)> failureWithCode();

private:
    template <class Value>
    void noteTask(const Value& value) {
        if constexpr (std::is_same_v<Value, api::Task>) {
            task = value;
            tookTask = true;
        }
    }

    CatalogueValueText text_;
};
