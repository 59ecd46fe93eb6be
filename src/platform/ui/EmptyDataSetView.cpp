/*
 * Lays a placeholder over a table or collection view and shows it only while the list is empty.
 * attach adds it as a subview and registers a reload hook. On each reload the hook counts rows;
 * when there are none, it asks the source for a title and image, fills the list's bounds and
 * brings the placeholder to the front.
 */
#include "ui/EmptyDataSetView.h"

#include <algorithm>

#include "ui/CollectionView.h"
#include "ui/TableView.h"

namespace ui {

namespace {

// Rows or items in the list as of its last reload; -1 for other scroll views.
long itemCount(ScrollView& list) {
    long total = 0;
    if (auto* table = dynamic_cast<TableView*>(&list)) {
        for (long s = 0; s < table->numberOfSections(); ++s) total += table->numberOfRowsInSection(s);
        return total;
    }
    if (auto* collection = dynamic_cast<CollectionView*>(&list)) {
        for (long s = 0; s < collection->numberOfSections(); ++s) total += collection->numberOfItemsInSection(s);
        return total;
    }
    return -1;
}

}  // namespace

std::shared_ptr<EmptyDataSetView> EmptyDataSetView::attach(const std::shared_ptr<ScrollView>& list,
                                                           std::weak_ptr<EmptyDataSetSource> source) {
    auto view = foundation::Object::create<EmptyDataSetView>(std::move(source));
    // Without a list, the view is returned unattached and with no hook.
    if (!list) return view;
    view->list_ = list;
    list->addSubview(view);
    std::weak_ptr<EmptyDataSetView> weak = view;
    // The hook holds the view weakly, so the list does not keep it alive; the destructor removes
    // the hook by this id.
    view->hookId_ = list->addHook([weak](ScrollView& s, ScrollView::HookEvent e) {
        if (e != ScrollView::HookEvent::DidReload) return;
        if (auto self = weak.lock()) self->listDidReload(s);
    });
    return view;
}

EmptyDataSetView::EmptyDataSetView(std::weak_ptr<EmptyDataSetSource> source) : source_(std::move(source)) {
    imageView_ = ImageView::make();
    addSubview(imageView_);
    titleLabel_ = Label::make();
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    addSubview(titleLabel_);
    // Starts hidden until a reload finds the list empty.
    setHidden(true);
}

EmptyDataSetView::~EmptyDataSetView() {
    if (auto list = list_.lock()) list->removeHook(hookId_);
}

void EmptyDataSetView::setTouchAllowed(bool allowed) {
    touchAllowed_ = allowed;
    setUserInteractionEnabled(allowed);
}

void EmptyDataSetView::listDidReload(ScrollView& list) {
    // Any nonzero count hides the placeholder, including -1, so scroll views that are neither
    // tables nor collections never show it.
    if (itemCount(list) != 0) {
        setHidden(true);
        return;
    }
    auto source = source_.lock();
    ++titleRequests_;
    // If the source is gone, the title and image are cleared.
    titleLabel_->setAttributedText(source ? source->titleForEmptyDataSet(list) : std::nullopt);
    imageView_->setImage(source ? source->imageForEmptyDataSet(list) : nullptr);
    const Rect b = list.bounds();
    setFrame({0, 0, b.size.width, b.size.height});
    list.bringSubviewToFront(this);
    setHidden(false);
    setNeedsLayout();
}

void EmptyDataSetView::layoutSubviews() {
    View::layoutSubviews();
    const Size size = bounds().size;
    const Size imageSize = imageView_->image() ? imageView_->image()->size() : Size{};
    const double titleHeight = titleLabel_->attributedText() ? 40 : 0;
    const double spacing = imageSize.height > 0 && titleHeight > 0 ? 11 : 0;
    // Image, gap and title are centred as one block: a 400-high view with a 100-high image and a
    // title gives top = (400 − 100 − 11 − 40) / 2 = 124.5, with the title at 235.5.
    const double top = std::max(0.0, (size.height - imageSize.height - spacing - titleHeight) / 2);
    imageView_->setFrame({(size.width - imageSize.width) / 2, top, imageSize.width, imageSize.height});
    // The title keeps a 15-point margin on each side.
    titleLabel_->setFrame({15, top + imageSize.height + spacing, std::max(0.0, size.width - 30), titleHeight});
}

void EmptyDataSetView::touchesEnded(const TouchSet& touches) {
    View::touchesEnded(touches);
    if (touchAllowed_ && !isHidden() && didTap_) {
        // The callback is copied so it stays valid even if the call changes didTap_.
        auto callback = didTap_;
        callback();
    }
}

}  // namespace ui
