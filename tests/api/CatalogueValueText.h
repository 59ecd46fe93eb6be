#pragma once

// Writes what a success block received as one line of text, so that a table row can state it:
// models as their JSON text (keys in declaration order), lists as "[a,b]", flags, numbers and
// texts as the style says, absent values as the style's word, the parts joined by the style's
// separator. A task argument is "task" when it is the task the call returned, "another task"
// or "no task" otherwise; a style may also leave tasks out of the line.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "api/ApiTypes.h"
#include "foundation/JsonValue.h"
#include "foundation/ModelMapper.h"

class CatalogueValueText {
public:
    struct Style {
        std::string separator = " | ";
        std::string yes = "true";
        std::string no = "false";
        std::string absent = "nil";
        // Texts in double quotes (as they are, nothing escaped).
        bool quoteTexts = false;
        // Task arguments are part of the line; when not, only the other arguments are.
        bool showTasks = true;
        // The line of a block that received nothing (or only a task that is not shown).
        std::string noArguments = "called";
    };

    CatalogueValueText() = default;
    explicit CatalogueValueText(Style style);

    // The line for a block that received `values`; `returned` is the task the call returned.
    template <class... Values>
    std::string of(const api::Task& returned, const Values&... values) const {
        std::vector<std::string> parts;
        (addPart(parts, returned, values), ...);
        return joined(parts);
    }

    // One value on its own (not a task).
    template <class Value>
    std::string value(const Value& v) const {
        static_assert(!std::is_same_v<Value, api::Task>, "a task is written by of()");
        if constexpr (std::is_same_v<Value, bool>) {
            return flag(v);
        } else if constexpr (std::is_integral_v<Value>) {
            return number(static_cast<std::int64_t>(v));
        } else if constexpr (std::is_floating_point_v<Value>) {
            return number(static_cast<double>(v));
        } else if constexpr (std::is_same_v<Value, std::string>) {
            return text(v);
        } else if constexpr (std::is_same_v<Value, foundation::JsonValue>) {
            return json(v);
        } else if constexpr (requires { v.has_value(); }) {
            return v ? value(*v) : style_.absent;
        } else if constexpr (requires {
                                 v.size();
                                 v[0];
                             }) {
            std::string out = "[";
            for (std::size_t i = 0; i < v.size(); ++i) out += (i > 0 ? "," : "") + value(v[i]);
            return out + "]";
        } else {
            return foundation::ModelMapper::toJsonText(v);
        }
    }

private:
    template <class Value>
    void addPart(std::vector<std::string>& parts, const api::Task& returned, const Value& v) const {
        if constexpr (std::is_same_v<Value, api::Task>) {
            if (style_.showTasks) parts.push_back(task(returned, v));
        } else {
            parts.push_back(value(v));
        }
    }

    std::string flag(bool v) const;
    std::string number(std::int64_t v) const;
    std::string number(double v) const;
    std::string text(const std::string& v) const;
    std::string json(const foundation::JsonValue& v) const;
    std::string task(const api::Task& returned, const api::Task& received) const;
    std::string joined(const std::vector<std::string>& parts) const;

    Style style_;
};
