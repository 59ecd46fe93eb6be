/*
 * Builds the indented dump by recursion. dumpView writes one line per view from its own debug
 * properties plus its quoted displayed text, then walks its layer's sublayers. It recurses into
 * those owned by direct subviews and into view-less layer trees through dumpLayerTree.
 */
#include "automation/ViewDump.h"

#include "ui/DebugFormat.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/View.h"

namespace automation {

using namespace ui;

namespace {

std::string line(const std::string& name, const DebugProperties& props) {
    std::string out = name;
    for (const auto& [key, value] : props) out += " " + key + "=" + value;
    return out;
}

void dumpLayerTree(const Layer& layer, int depth, std::string& out) {
    DebugProperties props;
    layer.appendDebugProperties(props);
    // Two spaces per level, then "- " to set layer lines apart from view lines.
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + "- " + line(layer.className(), props) + "\n";
    for (const auto& sub : layer.sublayers()) dumpLayerTree(*sub, depth + 1, out);
}

void dumpView(const View& view, int depth, const ViewDump::Options& options, std::string& out) {
    // Returning here also leaves out the whole subtree of a hidden view.
    if (view.isHidden() && !options.includeHidden) return;
    if (options.skipEmptyLabels && view.subviews().empty() && view.isKindOf<Label>() && view.displayedText().empty()) {
        return;
    }
    DebugProperties props;
    view.appendDebugProperties(props);
    const std::string text = view.displayedText();
    if (!text.empty()) props.emplace_back("text", ViewDump::quoted(text));
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + line(view.className(), props) + "\n";
    // Walk the layer's sublayers to keep subviews and stand-alone layers in
    // their real stacking order.
    for (const auto& sub : view.layer()->sublayers()) {
        // A sublayer whose delegate is a View belongs to that view; it is listed here only when
        // that view's superview is this view.
        if (auto* owner = dynamic_cast<View*>(sub->delegate())) {
            if (owner->superview().get() == &view) dumpView(*owner, depth + 1, options, out);
        } else if (options.includeLayers) {
            dumpLayerTree(*sub, depth + 1, out);
        }
    }
}

}  // namespace

std::string ViewDump::dump(ViewRef<const View> root) { return dump(root, Options{}); }

std::string ViewDump::dump(ViewRef<const View> root, const Options& options) {
    std::string out;
    if (root) dumpView(*root, 0, options, out);
    return out;
}

std::string ViewDump::quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Only newlines and double quotes are escaped; every other byte is copied as is.
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"') {
            out += "\\\"";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string ViewDump::dumpLayer(const Layer& layer) {
    std::string out;
    dumpLayerTree(layer, 0, out);
    return out;
}

}  // namespace automation
