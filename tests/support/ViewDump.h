#pragma once

#include <string>

namespace ui {
class Layer;
class View;
}  // namespace ui

namespace ui::testing {

// A view tree as indented text for golden files: one line per view (class,
// then its key properties, then the text a user reads), subviews indented by
// two spaces in front-to-back order as they are stacked. Stand-alone layers
// (lines, shapes, gradients) appear in their stacking place as "- Class ...".
// Views report their own properties (View::appendDebugProperties), so secret
// content stays out as long as each class leaves it out.
class ViewDump {
public:
    struct Options {
        bool includeLayers = true;
        bool includeHidden = true;  // hidden views are listed with hidden=1; false skips their subtree
    };

    static std::string dump(const View& root);
    static std::string dump(const View& root, const Options& options);
    static std::string dumpLayer(const Layer& layer);
};

}  // namespace ui::testing
