#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ObservationToken.h"
#include "ui/TextFieldDelegate.h"
#include "ui/View.h"
#include "widgets/CorePasswordBtn.h"
#include "widgets/CorePasswordTF.h"

namespace widgets {

// The boxed entry of the six-digit trade password: a row of equal boxes that
// fill with a dot per typed digit, over a hidden field (the first, bottom-most
// subview) that takes the input. When the last box fills, the completion block
// gets the whole text and the keyboard hides.
//
// Input: an insertion is accepted only when it is all ASCII digits and fits in
// the room the entry has left (the text it leaves is at most passwordLength
// long); anything else is refused whole. Deletions always pass. So the block
// always receives exactly passwordLength digits. The boxes refresh after every
// user edit (the field's text-did-change notification) and on clearPassword.
class CorePasswordView : public ui::View, public ui::TextFieldDelegate {
    QV_VIEW_CLASS(CorePasswordView, ui::View)
public:
    using CompleteBlock = std::function<void(const std::string& password)>;

    static constexpr int64_t kDefaultPasswordLength = 6;
    // What a box shows for a typed character (U+00B7 middle dot).
    static constexpr const char* kDot = "\xC2\xB7";

    static std::shared_ptr<CorePasswordView> make(const ui::Rect& frame = {}) {
        return foundation::Object::create<CorePasswordView>(frame);
    }
    explicit CorePasswordView(const ui::Rect& frame = {});

    int64_t passwordLength() const { return passwordLength_; }
    // Adds the missing boxes or removes the boxes past the first n (in subview
    // order); the next layout pass places them. A negative length counts as 0.
    void setPasswordLength(int64_t n);

    // The typed text, read from the hidden field.
    std::string password() const;
    void setPasswordCompeleteBlock(CompleteBlock block) { completeBlock_ = std::move(block); }

    // The field takes the focus (the number pad shows); a touch on the view does the same.
    void beginInput();
    // The field resigns (the keyboard hides).
    void endInput();
    // Empties the entry and blanks every box; the block is not called.
    void clearPassword();

    const std::shared_ptr<CorePasswordTF>& tf() const { return tf_; }
    // The boxes in display order, as the last layout pass found them.
    const std::vector<std::shared_ptr<CorePasswordBtn>>& btns() const { return btns_; }

    // View
    void layoutSubviews() override;
    void touchesBegan(const ui::TouchSet& touches) override;

    // TextFieldDelegate
    bool textFieldShouldChangeCharacters(ui::TextField& field, foundation::Utf16Range range,
                                         std::string_view replacement) override;

protected:
    void didCreate() override;
    void teardown() override;

private:
    std::vector<std::shared_ptr<CorePasswordBtn>> boxes() const;
    void refreshBoxes();
    void textDidChange();

    int64_t passwordLength_ = 0;
    CompleteBlock completeBlock_;
    std::shared_ptr<CorePasswordTF> tf_;
    std::vector<std::shared_ptr<CorePasswordBtn>> btns_;
    foundation::ObservationToken textObservation_;
};

}  // namespace widgets
