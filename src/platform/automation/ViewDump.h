#pragma once

#include <string>

#include "automation/ViewRef.h"

namespace ui {
class Layer;
class View;
}  // namespace ui

namespace automation {

// A view tree as indented text for golden files: one line per view (class,
// then its key properties, then the text a user reads), subviews indented by
// two spaces in back-to-front order as they are stacked (the first line
// under a view is the one drawn first, furthest back). Stand-alone layers
// (lines, shapes, gradients) appear in their stacking place as
// "- Class ...". Views report their own properties
// (View::appendDebugProperties), so secret content stays out as long as each
// class leaves it out. A table's cells are listed in row order.
class ViewDump {
public:
    struct Options {
        bool includeLayers = true;
        bool includeHidden = true;  // hidden views are listed with hidden=1; false skips their subtree
        // Leave out labels with no text and no subviews (a custom cell's unused
        // text label, a bar's empty title), which say nothing about a screen.
        bool skipEmptyLabels = false;
    };

    static std::string dump(ViewRef<const ui::View> root);
    static std::string dump(ViewRef<const ui::View> root, const Options& options);
    static std::string dumpLayer(const ui::Layer& layer);
    // A text as the dump writes it: in double quotes, with quotes and line
    // breaks escaped.
    static std::string quoted(const std::string& text);
};

}  // namespace automation
