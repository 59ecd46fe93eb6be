#pragma once

#include <functional>
#include <map>
#include <string>

namespace widgets {

// What an alert grid's labels can call: the owner's closed table from operation names to
// callables. An alert calls only what the table holds; a name the table does not hold calls
// nothing. The alert holds its target weakly.
class RLKAlertTarget {
public:
    using Actions = std::map<std::string, std::function<void()>>;

    virtual ~RLKAlertTarget() = default;

    virtual const Actions& alertActions() const = 0;
};

}  // namespace widgets
