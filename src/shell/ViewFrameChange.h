#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "ui/Geometry.h"
#include "ui/LayoutRegistry.h"
#include "ui/TypeName.h"
#include "ui/View.h"

namespace ui {
class ViewController;
}

namespace shell {

// Frame shortcuts and small hierarchy helpers every view of the app uses.
//
// Each getter reads the view's frame (or centre); each setter changes only that one value and
// keeps the rest of the frame. right = x + width and bottom = y + height; setting them moves
// the view and keeps its size. Main thread only.
class ViewFrameChange {
public:
    ViewFrameChange() = delete;

    static double x(const ui::View& view) { return view.frame().origin.x; }
    static void setX(ui::View& view, double x);
    static double y(const ui::View& view) { return view.frame().origin.y; }
    static void setY(ui::View& view, double y);
    static double width(const ui::View& view) { return view.frame().size.width; }
    static void setWidth(ui::View& view, double width);
    static double height(const ui::View& view) { return view.frame().size.height; }
    static void setHeight(ui::View& view, double height);
    static ui::Size size(const ui::View& view) { return view.frame().size; }
    static void setSize(ui::View& view, ui::Size size);
    static ui::Point origin(const ui::View& view) { return view.frame().origin; }
    static void setOrigin(ui::View& view, ui::Point origin);

    static double centerX(const ui::View& view) { return view.center().x; }
    static void setCenterX(ui::View& view, double centerX);
    static double centerY(const ui::View& view) { return view.center().y; }
    static void setCenterY(ui::View& view, double centerY);

    static double right(const ui::View& view) { return x(view) + width(view); }
    static void setRight(ui::View& view, double right);
    static double bottom(const ui::View& view) { return y(view) + height(view); }
    static void setBottom(ui::View& view, double bottom);

    // True when a direct subview is exactly a T (a subclass of T does not count).
    template <class T>
    static bool containsSubViewOfClassType(const ui::View& view) {
        for (const auto& sub : view.subviews()) {
            if (!sub) continue;
            const ui::View& shown = *sub;
            if (typeid(shown) == typeid(T)) return true;
        }
        return false;
    }

    // Removes every direct subview.
    static void removeAllSubViews(ui::View& view);

    // Removes the direct subviews that are a T or a subclass of T.
    template <class T>
    static void removeSubviewsWithSubviewClass(ui::View& view) {
        // Copy first: removing edits the list being walked.
        const std::vector<std::shared_ptr<ui::View>> subviews = view.subviews();
        for (const auto& sub : subviews) {
            if (sub && sub->isKindOf<T>()) sub->removeFromSuperview();
        }
    }

    // The interface layout named like T (its class name without namespace), built from the
    // layout registry without owner; answers the layout's last top-level object when it is a
    // T, else null (an unknown layout is logged by the registry and gives null).
    template <class T>
    static std::shared_ptr<T> viewFromXib() {
        return ui::LayoutRegistry::shared().load<T>(nib<T>());
    }
    // The name of T's interface layout in the registry.
    template <class T>
    static std::string nib() {
        return ui::TypeName::of(typeid(T));
    }

    // The screen that shows the view: walking up from its superview, the first view
    // controller that is the next responder of one of those views; null when there is none.
    static std::shared_ptr<ui::ViewController> belongViewController(const ui::View& view);

    // The superview's height - y - height (a view without superview counts a height of 0).
    static double bottomFromSuperView(const ui::View& view);
    // A rectangle of that size centred in the view's own size.
    static ui::Rect midFrameWithHeight(const ui::View& view, double height, double width);
    // Adds a whole-layer transition of `type` ("fade", "push", ...) lasting `duration`
    // seconds, eased in and out.
    static void simpleTransitionWithDuration(ui::View& view, double duration,
                                             const std::string& type);
};

}  // namespace shell
