#pragma once

namespace widgets {

// An area picker's data source: kept for hosts that set one, never asked (the areas come from
// the package's data file).
class QJAreaPickerDatasource {
public:
    virtual ~QJAreaPickerDatasource() = default;
};

}  // namespace widgets
